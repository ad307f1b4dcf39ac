// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemosyne's tab-separated lists: question and answer, or foreign word, pronunciation, meaning
// and notes; the fields are HTML.
#include "Columns.h"
#include "Html.h"
#include "Readers.h"

#include <QSet>

#include <utility>

namespace xinghe::lists {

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
    Columns pair{0, 1, -1};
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
    };
    QList<Card> cards;
    cards.reserve(lines.size());
    for (const Line& line : lines) {
        const bool isPair = line.fields.size() == 2;
        Columns columns = isPair ? pair : Columns{0, 2, -1};
        if (chosen.english >= 0) {
            columns.english = chosen.english;
        }
        if (chosen.meaning >= 0) {
            columns.meaning = chosen.meaning;
        }
        cards.append(Card{line.number, isPair, HtmlToText(Cell(line.fields, columns.english)),
                          HtmlToText(Cell(line.fields, columns.meaning))});
    }
    // Mnemosyne exports cards, not facts: a "front-to-back and back-to-front" pair comes as the
    // word's card and the meaning's ("word<TAB>meaning", "meaning<TAB>word"), in either order.
    // The meaning's card is left out where the word's card holds that meaning; a question and
    // answer with Chinese on the English side and no such partner is no word.
    QSet<std::pair<QString, QString>> words;
    for (const Card& card : cards) {
        if (!HasChinese(card.english)) {
            words.insert({card.english.trimmed(), MeaningText(card.meaning)});
        }
    }
    for (const Card& card : cards) {
        if (card.pair && HasChinese(card.english)) {
            const QString meaning = MeaningText(card.english);
            const QString word = card.meaning.trimmed();
            if (!words.contains({word, meaning})) {
                return list.refusal(
                    card.number, QStringLiteral("英文单词“%1”含有汉字，也不是另一行“%2”的反向卡片").arg(meaning, word));
            }
            ++list.reverseCards;
            continue;
        }
        if (auto error = list.add(list.groups.first(), card.english, card.meaning, card.number)) {
            return *error;
        }
    }
    return list;
}

} // namespace xinghe::lists
