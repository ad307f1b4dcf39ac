// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reading of the record a line at a time, shared by the full reading and the summing; inside
// the library.

#include "HistoryLine.h"

#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <functional>

namespace xinghe::historyline {

/**
 * Calls `onLine(const Line&)` for every whole line that reads as an event, in file order; counts
 * the damaged ones and tells whether the last line was cut short. The header (wherever it is) and
 * empty lines are skipped without being counted.
 */
template <typename OnLine> void forEachLine(QByteArrayView bytes, OnLine&& onLine, int& damaged, bool& cutShort) {
    damaged = 0;
    cutShort = false;
    const char* const end = bytes.data() + bytes.size();
    const char* at = bytes.data();
    Line line;
    while (at < end) {
        const char* feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (feed == nullptr) {
            cutShort = true;
            return;
        }
        const QByteArrayView text(at, feed - at);
        at = feed + 1;
        if (text.isEmpty() || text == "\r" || isHeader(text)) {
            continue;
        }
        if (parse(text, line)) {
            onLine(line);
        } else {
            ++damaged;
        }
    }
}

// The bytes without a byte order mark in front (a spreadsheet may save one).
QByteArrayView withoutBom(QByteArrayView bytes);

/**
 * forEachLine over history.tsv in `dataDir`, read a piece at a time: the record is never held
 * whole. A missing file has no lines; a file that cannot be read is an error.
 */
Status scanFile(const QString& dataDir, const std::function<void(const Line&)>& onLine, int& damaged, bool& cutShort);

} // namespace xinghe::historyline
