// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitSchedule.h"

#include "RepeatOrder.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <limits>
#include <system_error>

namespace xinghe {

namespace {

DataError damaged(const QString& reason, qint64 offset = -1) {
    return {ScheduleFileName, reason, offset};
}

DataError badUnitCount(qint16 unitCount) {
    return {SharFileName, QStringLiteral("书的单元数是 %1，无法排出学习计划").arg(unitCount)};
}

QString schedulePath(const QString& dataDir) {
    return QDir(dataDir).filePath(ScheduleFileName);
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

Result<QList<qint16>> ParseSchedule(QByteArrayView plain, std::optional<qint16> unitCount) {
    QList<qint16> values;
    int value = 0;
    qsizetype digits = 0;
    for (qsizetype i = 0; i <= plain.size(); ++i) {
        const char c = i < plain.size() ? plain[i] : ',';
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > std::numeric_limits<qint16>::max()) {
                return damaged(QStringLiteral("学习计划中的单元号过大"), i);
            }
            ++digits;
        } else if (c == ',') {
            if (digits == 0) {
                return damaged(QStringLiteral("学习计划中有空的单元号"), i);
            }
            // 1 ... unitCount are the units, unitCount + 1 the difficult-word section.
            if (unitCount && (value < 1 || value > *unitCount + 1)) {
                return damaged(QStringLiteral("学习计划中的单元号 %1 不在 1 到 %2 之间（书的单元数是 %3）")
                                   .arg(value)
                                   .arg(*unitCount + 1)
                                   .arg(*unitCount),
                               i - digits);
            }
            values.append(static_cast<qint16>(value));
            value = 0;
            digits = 0;
        } else {
            return damaged(QStringLiteral("学习计划只能含有数字和逗号"), i);
        }
    }
    return values;
}

bool ScheduleExists(const QString& dataDir) {
    std::error_code error; // a folder that cannot be looked into holds no schedule
    return std::filesystem::exists(fsPath(schedulePath(dataDir)), error);
}

Status DeleteSchedule(const QString& dataDir) {
    std::error_code error;
    std::filesystem::remove(fsPath(schedulePath(dataDir)), error);
    if (error) {
        return DataError{ScheduleFileName, QStringLiteral("无法删除：%1").arg(QString::fromStdString(error.message()))};
    }
    return {};
}

Status CreateSchedule(const ScheduleContext& context) {
    if (context.unitCount < 0 || context.unitCount > MaxScheduledUnits) {
        return badUnitCount(context.unitCount);
    }
    // The numbers cover units 1 ... unitCount and the difficult-word section, unitCount + 1.
    // Unit 1 first, then the units in their repetition order, as decimal numbers after commas.
    QByteArray text("1");
    for (const int index : RepeatOrder(context.unitCount + 1)) {
        text += ',' + QByteArray::number(index + 1);
    }
    return ScrambledFile::writeAtomic(schedulePath(context.dataDir), text);
}

Result<ScheduleReading> UpdateSchedule(const ScheduleContext& context, ScheduleMove move, bool newUnit) {
    const QString path = schedulePath(context.dataDir);
    ScheduleReading reading;
    // A negative count is a damaged UnitCount record; reading on could drop schedule entries.
    if (context.unitCount < 0) {
        return badUnitCount(context.unitCount);
    }

    // A missing schedule is created empty and, like any file of fewer than two bytes, is used up.
    if (!QFileInfo::exists(path)) {
        if (Status made = ScrambledFile::writeAtomic(path, {}); !made) {
            return made.error();
        }
    }
    Result<QByteArray> stored = ScrambledFile::read(path);
    if (!stored) {
        return stored.error();
    }
    if (stored->size() < 2) {
        if (Status done = WriteShar(context.dataDir, BookDone, 1); !done) {
            return done.error();
        }
        reading.unit = 0;
        reading.newUnit = newUnit;
        return reading;
    }

    QByteArray text = stored.value();
    // Every entry is checked before anything is written.
    Result<QList<qint16>> parsed = ParseSchedule(text, context.unitCount);
    if (!parsed) {
        return parsed.error();
    }
    QList<qint16> entries = std::move(parsed).value();

    // The first entry is the current unit. Dropping it cuts the text up to its first comma; the
    // last entry is never dropped. Entries of an empty difficult-word section are passed over
    // while further entries follow - also with Stay, which would otherwise find the same entry
    // again and again. The file is written once, after everything has been read.
    bool drop = move == ScheduleMove::Next;
    bool last = false;
    qint16 current = 0; // the current entry, as the file numbers it
    for (;;) {
        if (drop && entries.size() > 1) {
            entries.removeFirst();
            text.remove(0, text.indexOf(',') + 1);
        }
        current = entries.first();
        if (entries.size() == 1) {
            // The last entry is taken even when it is an empty difficult-word section.
            last = true;
            break;
        }
        if (!reading.bookTail) {
            Result<QString> book = ReadBookText(context.bookPath);
            if (!book) {
                return book.error();
            }
            reading.bookTail = book->right(4);
        }
        if (current > context.unitCount && HardSectionEmpty(*reading.bookTail)) {
            drop = true;
            continue;
        }
        break;
    }

    if (text.size() != stored->size()) {
        if (Status written = ScrambledFile::writeAtomic(path, text); !written) {
            return written.error();
        }
    }
    if (last) {
        if (Status done = WriteShar(context.dataDir, BookDone, 1); !done) {
            return done.error();
        }
    }
    reading.unit = UnitFromStored(current, context.unitCount);
    reading.newUnit = entries.count(current) == 4;
    return reading;
}

bool BookFinished(qint16 bookDone, const QString& bookTail) {
    return bookDone == 1 && HardSectionEmpty(bookTail);
}

} // namespace xinghe
