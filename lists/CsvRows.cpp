// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvRows.h"

#include "Columns.h"
#include "TextEncoding.h"

#include <csv.h>

#include <QHash>

#include <algorithm>
#include <tuple>

namespace xinghe::lists {

namespace {

// libcsv's parser state (struct csv_parser.pstate) while a cell has begun; together with
// `quoted` it tells a quote still open at the end of the text.
constexpr int CellBegun = 2;
// Rows looked at to tell the delimiter.
constexpr int DelimiterSampleRows = 20;

struct Collector {
    QList<CsvRow> rows;
    QStringList cells;
    int rowLine = 0;
    bool rowOpen = false;
    int maxRows = -1;

    bool full() const { return maxRows >= 0 && rows.size() >= maxRows; }
};

void OnCell(void* cell, size_t length, void* data) {
    auto* collector = static_cast<Collector*>(data);
    collector->cells.append(Utf8Text(QByteArrayView(static_cast<const char*>(cell), qsizetype(length))));
}

void OnRowEnd(int, void* data) {
    auto* collector = static_cast<Collector*>(data);
    if (!collector->full()) {
        collector->rows.append(CsvRow{collector->rowLine, collector->cells});
    }
    collector->cells.clear();
    collector->rowOpen = false;
}

bool IsBlank(QByteArrayView line, char delimiter) {
    for (const char c : line) {
        if (c != ' ' && c != '\r' && c != '\n' && !(c == '\t' && delimiter != '\t')) {
            return false;
        }
    }
    return true;
}

} // namespace

ListResult<QList<CsvRow>> ReadCsvRows(QByteArrayView utf8, const CsvOptions& options) {
    csv_parser parser;
    if (csv_init(&parser, 0) != 0) {
        return ListError{QStringLiteral("无法使用 CSV 解析器")};
    }
    csv_set_delim(&parser, static_cast<unsigned char>(options.delimiter));
    Collector collector;
    collector.maxRows = options.maxRows;

    // The text goes to the parser a line at a time, so that each row knows the line it starts
    // on. Old Mac files end their lines with CR alone.
    const char lineEnd = (utf8.contains('\n') || !utf8.contains('\r')) ? '\n' : '\r';
    int line = options.firstLine - 1;
    qsizetype start = 0;
    while (start < utf8.size() && !collector.full()) {
        ++line;
        qsizetype end = utf8.indexOf(lineEnd, start);
        end = end < 0 ? utf8.size() : end + 1;
        const QByteArrayView chunk = utf8.sliced(start, end - start);
        start = end;
        if (!collector.rowOpen && !IsBlank(chunk, options.delimiter)) {
            if (options.skipHashLines && chunk.startsWith('#')) {
                continue;
            }
            collector.rowOpen = true;
            collector.rowLine = line;
        }
        if (csv_parse(&parser, chunk.data(), size_t(chunk.size()), OnCell, OnRowEnd, &collector) !=
            size_t(chunk.size())) {
            csv_free(&parser);
            return ListError{QStringLiteral("第 %1 行：CSV 解析器内存不足").arg(line), line};
        }
    }
    const bool quoteOpen = parser.quoted != 0 && parser.pstate == CellBegun;
    csv_fini(&parser, OnCell, OnRowEnd, &collector);
    csv_free(&parser);
    if (quoteOpen && !collector.full()) {
        return ListError{QStringLiteral("第 %1 行：引号没有结束（从这一行开始的引号一直到文件末尾都没有配对）")
                             .arg(collector.rowLine),
                         collector.rowLine};
    }
    return collector.rows;
}

QList<CsvRow> WithoutBlankRows(QList<CsvRow> rows) {
    QList<CsvRow> kept;
    for (CsvRow& row : rows) {
        const bool blank = std::all_of(row.cells.cbegin(), row.cells.cend(),
                                       [](const QString& cell) { return cell.trimmed().isEmpty(); });
        if (!blank) {
            kept.append(std::move(row));
        }
    }
    return kept;
}

int ColumnCount(const QList<CsvRow>& rows) {
    qsizetype count = 0;
    for (const CsvRow& row : rows) {
        count = qMax(count, row.cells.size());
    }
    return int(count);
}

QList<QStringList> CellsOf(const QList<CsvRow>& rows, qsizetype from) {
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (qsizetype i = from; i < rows.size(); ++i) {
        cells.append(rows.at(i).cells);
    }
    return cells;
}

char DetectDelimiter(QByteArrayView utf8, bool skipHashLines) {
    struct Score {
        bool header = false;     // the first row names two columns or more
        bool consistent = false; // every row has the same count of two cells or more
        int rows = 0;            // rows with the most common count
        int cells = 0;           // that count
        auto key() const { return std::make_tuple(header, consistent, rows, cells); }
    };
    char best = ',';
    Score bestScore;
    for (const char delimiter : {'\t', ',', ';'}) {
        CsvOptions options;
        options.delimiter = delimiter;
        options.skipHashLines = skipHashLines;
        options.maxRows = DelimiterSampleRows;
        auto rows = ReadCsvRows(utf8, options);
        if (!rows.ok() || rows->isEmpty()) {
            continue;
        }
        Score score;
        int names = 0;
        for (const QString& cell : rows->first().cells) {
            names += HeaderRole(cell) != ColumnRole::None ? 1 : 0;
        }
        score.header = names >= 2;
        QHash<qsizetype, int> counts;
        for (const CsvRow& row : *rows) {
            ++counts[row.cells.size()];
        }
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.key() >= 2 && (it.value() > score.rows || (it.value() == score.rows && it.key() > score.cells))) {
                score.rows = it.value();
                score.cells = int(it.key());
            }
        }
        score.consistent = counts.size() == 1 && score.cells >= 2;
        if (score.rows > 0 && score.key() > bestScore.key()) {
            best = delimiter;
            bestScore = score;
        }
    }
    return best;
}

} // namespace xinghe::lists
