// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitWords.h"

namespace xinghe {

UnitWords StudyWords(QList<WordEntry> entries) {
    // Cutting from the end keeps the first MaxUnitEntries entries in the book's order; a shorter
    // list passes through unchanged.
    if (entries.size() > MaxUnitEntries) {
        entries.resize(MaxUnitEntries);
    }
    return entries;
}

const WordEntry& WordAt(const UnitWords& words, qsizetype index) {
    // One static default entry answers every index outside 0 to size-1, so the returned reference
    // outlives the call.
    static const WordEntry none;
    return index >= 0 && index < words.size() ? words.at(index) : none;
}

QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) {
        ++first;
    }
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) {
        --last;
    }
    return text.mid(first, last - first);
}

} // namespace xinghe
