// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The guided plan's schedule reader on arbitrary UnitStr.dat bytes, with and without advancing,
// on a book whose difficult-word section is empty or not. A reading only ever drops entries from
// the front of the schedule, changes no shar.dat record but BookDone, leaves no other file behind,
// and a second reading without advancing finds the same unit.
#include "FuzzSupport.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "schedule/UnitSchedule.h"

#include <QDir>

using namespace xinghe;
using namespace xinghe::fuzz;

namespace {

const QByteArray SharBytes(2 * UnitCount(1), '\0');

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const uint8_t flags = input.byte();
    const auto unitCount = static_cast<qint16>(static_cast<int8_t>(input.byte()));
    const QByteArray plain = input.rest();
    const bool advance = (flags & 1) != 0;
    const bool hardWords = (flags & 2) != 0;

    const QString dir = ScratchPath(QStringLiteral("schedule"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString schedulePath = dir + QLatin1Char('/') + ScheduleFileName;
    PutFile(dir + QLatin1Char('/') + SharFileName, SharBytes);
    const QString bookPath = dir + QStringLiteral("/d1.dat");
    PutFile(bookPath,
            ScrambledFile::scramble(hardWords ? QByteArray("a?*&b?*&!*&c?*&d?*&") : QByteArray("a?*&b?*&!*&")));
    if ((flags & 4) == 0) {
        PutFile(schedulePath, ScrambledFile::scramble(plain));
    }
    const bool existed = (flags & 4) == 0;
    const ScheduleContext context{dir, bookPath, unitCount};

    // The parser alone: the unit count only narrows what it accepts.
    const auto form = ParseSchedule(plain, std::nullopt);
    const auto entries = ParseSchedule(plain, unitCount);
    Check(form.ok() || !entries.ok(), "a schedule refused in form is accepted with a unit count");
    if (entries.ok()) {
        Check(*entries == *form, "the unit count changed the entries");
        for (const qint16 entry : *entries) {
            Check(entry >= 1 && entry <= unitCount + 1, "an entry outside the book accepted");
        }
    }
    if (form.ok()) {
        QByteArray joined;
        for (const qint16 entry : *form) {
            joined += (joined.isEmpty() ? "" : ",") + QByteArray::number(entry);
        }
        Check(!form->isEmpty(), "an empty schedule accepted in form");
        Check(plain.size() >= joined.size(), "the entries are longer than the text");
    } else {
        const qint64 offset = form.error().offset;
        Check(offset >= 0 && offset <= plain.size(), "a refusal offset outside the text");
    }

    const auto reading = UpdateSchedule(context, advance ? ScheduleMove::Next : ScheduleMove::Stay, (flags & 8) != 0);
    const QByteArray after = ScrambledFile::scramble(FileBytes(schedulePath));
    const QByteArray shar = FileBytes(dir + QLatin1Char('/') + SharFileName);
    Check(shar.size() == SharBytes.size(), "shar.dat changed its length");
    for (qsizetype i = 0; i < shar.size(); ++i) {
        if (i / 2 + 1 != BookDone) {
            Check(shar[i] == '\0', "a shar.dat record other than BookDone changed");
        }
    }
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        Check(name == ScheduleFileName || name == SharFileName || name == QStringLiteral("d1.dat"),
              "a reading left other files behind", names.join(u' '));
    }

    if (!reading.ok()) {
        Check(after == (existed ? plain : QByteArray()), "a refused reading changed the schedule");
        return 0;
    }
    if (existed) {
        Check(plain.endsWith(after), "a reading did more than drop entries from the front");
        Check(after == plain || plain.at(plain.size() - after.size() - 1) == ',', "a reading cut an entry apart");
    } else {
        Check(after.isEmpty() && reading->unit == 0, "a missing schedule is not made empty and used up");
    }
    const auto again = UpdateSchedule(context, ScheduleMove::Stay, reading->newUnit);
    // A last entry of one digit leaves a one-byte file, which the next reading finds used up.
    const qint16 expected = existed && after.size() < 2 ? 0 : reading->unit;
    Check(again.ok() && again->unit == expected, "a second reading finds another unit");
    Check(ScrambledFile::scramble(FileBytes(schedulePath)) == after, "a second reading changed the schedule");
    return 0;
}
