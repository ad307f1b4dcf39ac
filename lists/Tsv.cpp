// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The book tool's own layout: "english<TAB>meaning" a line, "\n" in a meaning for a line break,
// optionally a third column with the word's phonetic ("english<TAB>meaning<TAB>phonetic"). Strict:
// the first bad line is the error; a phonetic phonetic.tsv cannot hold is left out and remarked.
#include "Columns.h"
#include "Readers.h"

namespace xinghe::lists {

namespace {

// Whether the layout's columns are chosen the other way round (meaning first): with two columns,
// a choice of either one names the other.
ListResult<bool> TsvColumnsSwapped(const ImportOptions& options) {
    Columns columns;
    if (auto error = ApplyOverrides(options, 2, columns)) {
        return *error;
    }
    if (columns.english < 0 && columns.meaning < 0) {
        return false;
    }
    return columns.english == 1 || columns.meaning == 0;
}

} // namespace

ListResult<RawList> ReadTsv(const DecodedText& text, const ImportOptions& options) {
    const auto swapped = TsvColumnsSwapped(options);
    if (!swapped.ok()) {
        return swapped.error();
    }
    RawList list;
    list.encoding = text.encoding;
    list.groups.append(Group{});
    Group& group = list.groups.first();
    for (const TextLine& line : SplitLines(text.utf8)) {
        const QByteArrayView raw = line.utf8;
        if (raw.isEmpty()) {
            continue;
        }
        const qsizetype tab = raw.indexOf('\t');
        if (tab < 0) {
            return list.refusal(line.number, QStringLiteral("没有制表符，应为“英文<TAB>中文”"));
        }
        qsizetype end = raw.indexOf('\t', tab + 1);
        const bool hasPhonetic = end >= 0;
        if (!hasPhonetic) {
            end = raw.size();
        } else if (raw.indexOf('\t', end + 1) >= 0) {
            return list.refusal(line.number,
                                QStringLiteral("有不止两个制表符，应为“英文<TAB>中文”或“英文<TAB>中文<TAB>音标”"));
        }
        Entry entry{Utf8Text(raw.first(tab)), Utf8Text(raw.sliced(tab + 1, end - tab - 1)), line.number, QString()};
        if (*swapped) {
            std::swap(entry.english, entry.meaning);
        }
        if (entry.meaning.contains(QLatin1Char('\\'))) {
            entry.meaning.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
        if (entry.english.isEmpty()) {
            return list.refusal(line.number, QStringLiteral("英文单词为空"));
        }
        // The learner's input is trimmed and the stored word is not: such a word could never be typed right.
        if (entry.english.trimmed() != entry.english) {
            return list.refusal(line.number,
                                QStringLiteral("英文单词“%1”前后有空白，学习时无法输入正确").arg(entry.english));
        }
        if (auto error = list.unstorable(entry.english, entry.meaning, line.number)) {
            return *error;
        }
        if (entry.meaning.contains(QLatin1Char('\r'))) {
            entry.meaning.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        if (hasPhonetic) {
            entry.phonetic = list.phoneticOf(entry.english, Utf8Text(raw.sliced(end + 1)), line.number);
        }
        group.entries.append(std::move(entry));
    }
    return list;
}

} // namespace xinghe::lists
