// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/WordBook.h"

#include <QList>
#include <QString>

namespace xinghe {

// The words of a unit as the learner studies them: the first 50 entries of the unit, in the book's
// order. Activities address them by index from 0; the window shows positions from 1.
using UnitWords = QList<WordEntry>;

// The unit's words from the entries read: at most a unit's 50.
UnitWords StudyWords(QList<WordEntry> entries);

// The word at `index`; an index outside the unit reads as an empty word with an empty meaning, as
// the position after the last word does when a test ends.
const WordEntry& WordAt(const UnitWords& words, qsizetype index);

// The learner's input as it is compared: without leading and trailing spaces (only spaces). The
// stored word is never trimmed, so a word stored with a space cannot be matched.
QString TrimSpaces(const QString& text);

} // namespace xinghe
