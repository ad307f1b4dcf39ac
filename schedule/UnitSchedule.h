// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataError.h"
#include "data/RecordFile.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace xinghe {

// The guided plan's schedule of the current book: a scrambled text of unit numbers and commas.
inline const QString ScheduleFileName = QStringLiteral("UnitStr.dat");

struct ScheduleContext {
    QString dataDir;  // the data folder (shar.dat, UnitStr.dat)
    QString bookPath; // the current word book
    int unitCount;    // units of the current book; unitCount + 1 is the difficult-word section
};

// The most units a schedule can cover: its numbers, the difficult-word section (unitCount + 1)
// and the end of the repetition order (unitCount + 2) included, are 16-bit. A book has no more.
inline constexpr qint16 MaxScheduledUnits = MaxBookUnits;

/**
 * The entries of a schedule text (unscrambled): decimal numbers separated by single commas. Each
 * entry must lie in 1 ... unitCount + 1, a unit of the book or its difficult-word section;
 * without a unit count only the form is checked. Anything else is damage, reported with the
 * offset of the first bad byte or entry: a guess at what was meant could send the learner to
 * the wrong unit.
 */
Result<QList<qint16>> ParseSchedule(QByteArrayView plain, std::optional<qint16> unitCount);

// Whether the schedule file exists: a choice of the guided plan reads it, or makes a new one.
bool ScheduleExists(const QString& dataDir);

// Deletes the schedule, as a choice of book does: a schedule belongs to the book it was made
// for. A missing file is no error; one that cannot be deleted is, and is left as it is.
Status DeleteSchedule(const QString& dataDir);

// Writes a new schedule: unit 1, then units 1 ... unitCount + 1 in their repetition order. The caller then
// makes unit 1 current and new (unitNo = 1, newUnit = true).
Status CreateSchedule(const ScheduleContext& context);

/** What a reading of the schedule gives the window to apply. */
struct ScheduleReading {
    int unit = 0;                    // the current unit (or HardSectionUnit); 0 for a used-up schedule
    bool newUnit = false;            // met for the first time (kept as passed in when used up)
    std::optional<QString> bookTail; // set when the difficult-word section was tested
};

// How a schedule update moves: Stay gives the current entry, Next (a passed test) drops it first.
enum class ScheduleMove { Stay, Next };

/**
 * Brings the schedule up to date and gives its current unit. With Next the current entry is
 * dropped first. Entries of an empty difficult-word section are passed over and dropped while
 * further entries follow, with either move. The file is rewritten when entries were dropped, and
 * BookDone = 1 is written when the last entry is current or the schedule is used up. A negative
 * unit count, or a schedule holding an entry outside 1 ... unitCount + 1, is damage: an error, and
 * neither UnitStr.dat nor shar.dat is changed. A missing file is created empty and reads as used
 * up. `newUnit` is the window's current value, kept when the schedule is used up.
 */
Result<ScheduleReading> UpdateSchedule(const ScheduleContext& context, ScheduleMove move, bool newUnit);

/**
 * Whether the guided plan has taken the learner through the whole book, asked once a passed test
 * has made the difficult-word section current: BookDone reads 1 (the schedule reached its last
 * entry) and the section is empty. `bookTail` is the end of the decoded word book.
 */
bool BookFinished(qint16 bookDone, const QString& bookTail);

} // namespace xinghe
