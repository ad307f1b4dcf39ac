// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemosyne's tab-separated lists: question and answer, or foreign word, pronunciation, meaning
// and notes; the fields are HTML.
#include "Columns.h"
#include "Html.h"
#include "Readers.h"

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
        if (auto guessed = GuessColumns(pairs, {0, 1}, {}); guessed.ok()) {
            pair = *guessed;
        }
    }
    for (const Line& line : lines) {
        Columns columns = line.fields.size() == 2 ? pair : Columns{0, 2, -1};
        if (chosen.english >= 0) {
            columns.english = chosen.english;
        }
        if (chosen.meaning >= 0) {
            columns.meaning = chosen.meaning;
        }
        const QString english = HtmlToText(Cell(line.fields, columns.english));
        const QString meaning = HtmlToText(Cell(line.fields, columns.meaning));
        if (auto error = list.add(list.groups.first(), english, meaning, line.number)) {
            return *error;
        }
    }
    return list;
}

} // namespace xinghe::lists
