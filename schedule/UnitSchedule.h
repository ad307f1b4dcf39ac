#pragma once

#include "data/DataError.h"

#include <QString>

#include <optional>

namespace xinghe {

// The guided plan's schedule of the current book: a scrambled text of unit numbers and commas.
inline const QString ScheduleFileName = QStringLiteral("UnitStr.dat");

struct ScheduleContext {
    QString dataDir;  // the data folder (shar.dat, UnitStr.dat)
    QString bookPath; // the current word book
    qint16 unitCount; // units of the current book; unitCount + 1 is the difficult-word section
};

// Writes "1," followed by MakeRepeatOrder(unitCount + 2) as a new schedule. The caller then
// makes unit 1 current and new (unitNo = 1, newUnit = true).
Status CreateSchedule(const ScheduleContext& context);

/** What a reading of the schedule gives the window to apply. */
struct ScheduleReading {
    qint16 unit = 0;                 // the current unit; 0 for a used-up schedule
    bool newUnit = false;            // met for the first time (kept as passed in when used up)
    std::optional<QString> bookTail; // set when the difficult-word section was tested
    QString numCaption;              // lblNum: "难点" or the unit number
    int numFontSize = 14;            // lblNum: 10 for "难点", else 14
    QString unitCaption;             // lblUnit: "单元学习" or "单元复习"
};

/**
 * Reads the current entry of the schedule; with `advance`, drops it first. Passes over entries
 * of an empty difficult-word section while further entries follow (dropping them from the
 * file), with or without `advance`. A missing file is created empty and reads as used up.
 * Writes BookDone = 1 when the last entry is current or the schedule is used up.
 * `newUnit` is the window's current value, kept when the schedule is used up.
 */
Result<ScheduleReading> ReadSchedule(const ScheduleContext& context, bool advance, bool newUnit);

} // namespace xinghe
