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

void WordCards::add(QStringView word, QStringView answer, qsizetype index) {
    std::pair<QString, QString> key{word.trimmed().toString(), MeaningText(answer)};
    if (!m_cards.contains(key)) {
        m_cards.insert(std::move(key), index);
    }
}

std::optional<WordCards::Pair> WordCards::wordCardOf(QStringView question, QStringView answer) const {
    const QStringList lines = LinesOf(answer);
    const QStringList meaning = LinesOf(question);
    if (lines.isEmpty() || meaning.isEmpty()) {
        return std::nullopt;
    }
    // The word's answer is the rest of this answer with the meaning put in somewhere: the lines
    // before it the pronunciation, those after it the notes.
    const QStringList beside = lines.sliced(1);
    for (qsizetype at = 0; at <= beside.size(); ++at) {
        const QStringList whole = beside.first(at) + meaning + beside.sliced(at);
        const auto found = m_cards.constFind({lines.first(), whole.join(QLatin1Char('\n'))});
        if (found != m_cards.cend()) {
            return Pair{found.value(), meaning.join(QLatin1Char('\n')), beside.first(at).join(QLatin1Char('\n'))};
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
    // order (WordCards). The meaning's card is left out where it pairs with a word's card; the
    // pair tells a vocabulary card's meaning and pronunciation apart. A question and answer with
    // Chinese on the English side and no such partner is no word.
    WordCards wordCards;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (!HasChinese(cards.at(i).english)) {
            wordCards.add(cards.at(i).english, cards.at(i).meaning, i);
        }
    }
    QHash<qsizetype, WordCards::Pair> split; // word cards by index: what their meaning's card tells
    for (Card& card : cards) {
        if (!card.pair || !HasChinese(card.english)) {
            continue;
        }
        const auto found = wordCards.wordCardOf(card.english, card.meaning);
        if (!found) {
            return list.refusal(card.number, QStringLiteral("英文单词“%1”含有汉字，也不是另一行“%2”的反向卡片")
                                                 .arg(MeaningText(card.english), LinesOf(card.meaning).value(0)));
        }
        // A word of three or four fields has its pronunciation in a field of its own.
        if (cards.at(found->index).pair && !split.contains(found->index)) {
            split.insert(found->index, *found);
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
