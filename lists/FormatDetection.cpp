// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the format of a list from its content, where the command line does not name it.
#include "Columns.h"
#include "CsvRows.h"
#include "Html.h"
#include "Readers.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace xinghe::lists {

namespace {

// Lines looked at to tell the format of a tab-separated list.
constexpr int FormatSampleRows = 20;

bool StartsLikeXml(QByteArrayView utf8) {
    const QByteArrayView start = utf8.trimmed();
    return start.startsWith("<?xml") || start.startsWith("<kvtml") || start.startsWith("<!DOCTYPE");
}

// Whether the rows hold the card of a word's meaning beside the word's own card, as Mnemosyne
// exports them (WordCards): "meaning<TAB>word" beside "word<TAB>meaning" for a card both ways,
// "meaning<TAB>word<br>pronunciation" beside "word<TAB>pronunciation<br>meaning" for a vocabulary
// card. Mnemosyne exports every card, and these two lines are one word.
bool HoldsReverseCards(const QList<CsvRow>& rows) {
    WordCards wordCards;
    QList<std::pair<QString, QString>> meaningCards;
    for (const CsvRow& row : rows) {
        if (row.cells.size() != 2) {
            continue;
        }
        const QString question = HtmlToText(row.cells.at(0));
        if (HasChinese(question)) {
            meaningCards.append({question, HtmlToText(row.cells.at(1))});
        } else {
            wordCards.add(question, HtmlToText(row.cells.at(1)), 0);
        }
    }
    return std::any_of(meaningCards.cbegin(), meaningCards.cend(), [&wordCards](const auto& card) {
        return wordCards.wordCardOf(card.first, card.second).has_value();
    });
}

} // namespace

Format DetectFormat(const DecodedText& text, const QString& fileName) {
    if (StartsLikeXml(text.utf8)) {
        return Format::Kvtml;
    }
    if (HasAnkiHeader(text.utf8)) {
        return Format::Anki;
    }
    // The file name's suffix, where the content leaves the format open.
    const QString suffix =
        fileName.contains(QLatin1Char('.')) ? fileName.section(QLatin1Char('.'), -1).toLower() : QString();
    if (suffix == QLatin1String("kvtml")) {
        return Format::Kvtml;
    }
    if (suffix == QLatin1String("tsv")) {
        return Format::Tsv;
    }
    if (suffix == QLatin1String("csv") || DetectDelimiter(text.utf8) != '\t') {
        return Format::Csv;
    }
    // Tab-separated: a card and its reverse card are Mnemosyne's export; HTML is an older Anki
    // export without a header; quotes or a header row are a sheet; two fields a line, or three
    // with the Chinese in the second, the book tool's own layout; varying two to four fields
    // Mnemosyne (three: word, pronunciation, meaning).
    CsvOptions sample;
    sample.delimiter = '\t';
    sample.maxRows = FormatSampleRows;
    auto rows = ReadCsvRows(text.utf8, sample);
    if (!rows.ok() || rows->isEmpty()) {
        return Format::Csv;
    }
    if (HoldsReverseCards(*rows)) {
        return Format::Mnemosyne;
    }
    const qsizetype sampleEnd = qMin(text.utf8.size(), qsizetype(64 * 1024));
    const QString head = QString::fromUtf8(QByteArrayView(text.utf8).first(sampleEnd));
    if (LooksLikeHtml(head)) {
        return Format::Anki;
    }
    for (const QString& cell : rows->first().cells) {
        if (HeaderRole(cell) != ColumnRole::None) {
            return Format::Csv;
        }
    }
    if (head.contains(QLatin1String("\t\"")) || head.startsWith(QLatin1Char('"')) ||
        head.contains(QLatin1String("\n\""))) {
        return Format::Csv;
    }
    // The layout's strict rules name a stray line; a list of mostly two fields is the layout.
    QHash<qsizetype, int> counts;
    for (const CsvRow& row : *rows) {
        ++counts[row.cells.size()];
    }
    qsizetype common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(common) || (it.value() == counts.value(common) && it.key() < common)) {
            common = it.key();
        }
    }
    if (common == 2) {
        return Format::Tsv;
    }
    if (common == 3) {
        int second = 0; // lines of three fields with Chinese in the second, the layout's meaning
        int third = 0;  // and in the third, Mnemosyne's
        for (const CsvRow& row : *rows) {
            if (row.cells.size() == 3) {
                second += HasChinese(row.cells.at(1)) ? 1 : 0;
                third += HasChinese(row.cells.at(2)) ? 1 : 0;
            }
        }
        if (second > third) {
            return Format::Tsv;
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() < 2 || it.key() > 4) {
            return Format::Csv;
        }
    }
    return Format::Mnemosyne;
}

} // namespace xinghe::lists
