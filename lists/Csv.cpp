// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets saved as CSV by Excel, WPS and the like: comma, semicolon or tab between the cells, a
// header row naming the columns or none, the columns found from the header or the content; a
// phonetic column only where the header names one.
#include "Columns.h"
#include "CsvRows.h"
#include "Readers.h"

namespace xinghe::lists {

ListResult<RawList> ReadCsv(const DecodedText& text, const ImportOptions& options) {
    CsvOptions csv;
    csv.delimiter = DetectDelimiter(text.utf8);
    auto read = ReadCsvRows(text.utf8, csv);
    if (!read.ok()) {
        return read.error();
    }
    const QList<CsvRow> rows = WithoutBlankRows(std::move(read).value());
    RawList list;
    list.encoding = text.encoding;
    list.groups.append(Group{});
    if (rows.isEmpty()) {
        return list;
    }
    bool header = false;
    for (int column = 0; column < rows.first().cells.size(); ++column) {
        if (HeaderRole(rows.first().cells.at(column)) != ColumnRole::None) {
            header = true;
        }
    }
    QList<ColumnRole> roles;
    const int count = ColumnCount(rows);
    for (int column = 0; column < count; ++column) {
        roles.append(header ? HeaderRole(Cell(rows.first().cells, column)) : ColumnRole::None);
    }
    auto columns = FindColumns(roles, CellsOf(rows, header ? 1 : 0), options);
    if (!columns.ok()) {
        return columns.error();
    }
    for (qsizetype i = header ? 1 : 0; i < rows.size(); ++i) {
        const CsvRow& row = rows.at(i);
        const QString meaning =
            WithPartOfSpeech(Cell(row.cells, columns->partOfSpeech), Cell(row.cells, columns->meaning));
        if (auto error = list.add(list.groups.first(), Cell(row.cells, columns->english), meaning, row.line,
                                  Cell(row.cells, columns->phonetic))) {
            return *error;
        }
    }
    return list;
}

} // namespace xinghe::lists
