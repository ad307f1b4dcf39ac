// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemosyne's tab-separated lists: question and answer, or foreign word, pronunciation, meaning
// and notes, as Mnemosyne imports them; and its export, a card a line, "question<TAB>answer", the
// fields of a side joined by <br>. The fields are HTML.
#include "Columns.h"
#include "Html.h"
#include "Readers.h"

#include <QHash>

namespace xinghe::lists {

namespace {

// The lines of a side as a list holds them (MeaningText): none for an empty side.
QStringList LinesOf(QStringView text) {
    const QString lines = MeaningText(text);
    return lines.isEmpty() ? QStringList() : lines.split(QLatin1Char('\n'));
}

} // namespace

std::optional<PairedCard> PairedCards(QStringView word, QStringView wordAnswer, QStringView question,
                                      QStringView answer) {
    const QStringList lines = LinesOf(answer);
    if (lines.isEmpty() || lines.first() != word.trimmed()) {
        return std::nullopt;
    }
    const QStringList beside = lines.mid(1);
    const QStringList meaning = LinesOf(question);
    const QStringList whole = LinesOf(wordAnswer);
    if (meaning.isEmpty() || whole.size() != meaning.size() + beside.size()) {
        return std::nullopt;
    }
    // The meaning's place in the word's answer: what stands before it and after it is the rest
    // of the reverse card's answer, in that order.
    for (qsizetype at = 0; at <= beside.size(); ++at) {
        if (whole.mid(at, meaning.size()) == meaning && whole.first(at) + whole.sliced(at + meaning.size()) == beside) {
            return PairedCard{meaning.join(QLatin1Char('\n')), whole.first(at).join(QLatin1Char('\n'))};
        }
    }
    return std::nullopt;
}

ListResult<RawList> ReadMnemosyne(const DecodedText& text, const ImportOptions& options) {
    struct Line {
        int number;
        QStringList fields;
    };
    RawList list;
    list.encoding = text.encoding;
    list.groups.append(Group{});
    QList<Line> lines;
    for (const TextLine& line : SplitLines(text.utf8)) {
        if (line.utf8.trimmed().isEmpty()) {
            continue;
        }
        const QStringList fields = Utf8Text(line.utf8).split(QLatin1Char('\t'));
        if (fields.size() < 2 || fields.size() > 4) {
            return list.refusal(
                line.number,
                QStringLiteral("有 %1 个字段，Mnemosyne 词表每行应有 2 到 4 个（用制表符分开）").arg(fields.size()));
        }
        lines.append(Line{line.number, fields});
    }
    Columns chosen;
    if (auto error = ApplyOverrides(options, 4, chosen)) {
        return *error;
    }
    // Two fields are a question and an answer, either way round; the side with the Chinese is
    // the meaning.
    QList<QStringList> pairs;
    for (const Line& line : lines) {
        if (line.fields.size() == 2) {
            pairs.append(line.fields);
        }
    }
    Columns pair{0, 1, -1, -1};
    if (!pairs.isEmpty() && chosen.english < 0 && chosen.meaning < 0) {
        if (auto guessed = GuessColumns(pairs, {0, 1}, {}, {}); guessed.ok()) {
            pair = *guessed;
        }
    }
    struct Card {
        int number;
        bool pair; // two fields: a question and an answer
        QString english;
        QString meaning;
        QString phonetic;
        bool reverse = false; // the card of a word's meaning, left out
    };
    QList<Card> cards;
    cards.reserve(lines.size());
    for (const Line& line : lines) {
        const bool isPair = line.fields.size() == 2;
        // Three or four fields: foreign word, pronunciation, meaning, notes.
        Columns columns = isPair ? pair : Columns{0, 2, -1, 1};
        if (chosen.english >= 0) {
            columns.english = chosen.english;
        }
        if (chosen.meaning >= 0) {
            columns.meaning = chosen.meaning;
        }
        if (columns.phonetic == columns.english || columns.phonetic == columns.meaning) {
            columns.phonetic = -1;
        }
        cards.append(Card{line.number, isPair, HtmlToText(Cell(line.fields, columns.english)),
                          HtmlToText(Cell(line.fields, columns.meaning)),
                          HtmlToText(Cell(line.fields, columns.phonetic))});
    }
    // Mnemosyne exports cards, not facts: a word's card and its meaning's card come in either
    // order (PairedCards). The meaning's card is left out where it pairs with a word's card; the
    // pair tells a vocabulary card's meaning and pronunciation apart. A question and answer with
    // Chinese on the English side and no such partner is no word.
    QHash<QString, QList<qsizetype>> wordCards;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (!HasChinese(cards.at(i).english)) {
            wordCards[cards.at(i).english.trimmed()].append(i);
        }
    }
    QHash<qsizetype, PairedCard> split; // word cards by index: what their meaning's card tells
    for (Card& card : cards) {
        if (!card.pair || !HasChinese(card.english)) {
            continue;
        }
        const QString word = LinesOf(card.meaning).value(0);
        bool paired = false;
        for (const qsizetype i : wordCards.value(word)) {
            const Card& wordCard = cards.at(i);
            if (auto found = PairedCards(wordCard.english, wordCard.meaning, card.english, card.meaning)) {
                // A word of three or four fields has its pronunciation in a field of its own.
                if (wordCard.pair && !split.contains(i)) {
                    split.insert(i, *found);
                }
                paired = true;
                break;
            }
        }
        if (!paired) {
            return list.refusal(card.number, QStringLiteral("英文单词“%1”含有汉字，也不是另一行“%2”的反向卡片")
                                                 .arg(MeaningText(card.english), word));
        }
        card.reverse = true;
        ++list.reverseCards;
    }
    for (qsizetype i = 0; i < cards.size(); ++i) {
        Card& card = cards[i];
        if (card.reverse) {
            continue;
        }
        if (const auto found = split.constFind(i); found != split.cend()) {
            card.meaning = found->meaning;
            card.phonetic = found->phonetic;
        }
        if (auto error = list.add(list.groups.first(), card.english, card.meaning, card.number, card.phonetic)) {
            return *error;
        }
    }
    return list;
}

} // namespace xinghe::lists
