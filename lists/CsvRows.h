// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WordList.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace xinghe::lists {

struct CsvRow {
    int line = 0; // the line the row starts on, from 1
    QStringList cells;
};

struct CsvOptions {
    char delimiter = ',';
    bool skipHashLines = false; // a line beginning with '#' outside a quoted cell is a comment
    int firstLine = 1;          // the line number of the first byte
    int maxRows = -1;           // stop after this many rows; -1 for all
};

/**
 * Rows of RFC 4180 text (UTF-8) read with libcsv: quoted cells may hold the delimiter, doubled
 * quotes and line breaks; spaces around unquoted cells are trimmed; blank lines are no rows. A
 * quote left open at the end is an error naming the line its row starts on.
 */
ListResult<QList<CsvRow>> ReadCsvRows(QByteArrayView utf8, const CsvOptions& options);

// The rows that hold something: a sheet writes an empty row as ",,,,".
QList<CsvRow> WithoutBlankRows(QList<CsvRow> rows);

// The cell count of the longest row.
int ColumnCount(const QList<CsvRow>& rows);

// The cells of the rows from row `from` on.
QList<QStringList> CellsOf(const QList<CsvRow>& rows, qsizetype from = 0);

// The delimiter of the first rows: tab, comma or semicolon, whichever makes the first row a header
// of two names or more, else splits every row into the same count of two cells or more, else
// splits most rows alike; a comma when none splits a row.
char DetectDelimiter(QByteArrayView utf8, bool skipHashLines = false);

} // namespace xinghe::lists
