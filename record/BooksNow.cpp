// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BooksNow.h"

#include "History.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "schedule/UnitSchedule.h"

#include <QDir>
#include <QFileInfo>

namespace xinghe {

GuidedPlace GuidedPlaceOf(const QList<qint16>& remaining, int unitCount) {
    GuidedPlace place;
    place.entries = 4 * (unitCount + 1);
    if (remaining.isEmpty()) {
        place.entry = place.entries;
        place.finished = true;
        return place;
    }
    // A schedule longer than the book's (it cannot be from this book) starts at its first entry.
    place.entries = std::max<int>(place.entries, static_cast<int>(remaining.size()));
    place.entry = place.entries - static_cast<int>(remaining.size()) + 1;
    place.unit = UnitFromStored(remaining.first(), unitCount);
    if (remaining.size() > 1) {
        place.nextUnit = UnitFromStored(remaining.at(1), unitCount);
    }
    return place;
}

Result<QList<BookNow>> ReadBooksNow(const QString& dataDir) {
    Result<BookList> list = ReadBookList(dataDir);
    if (!list.ok()) {
        return list.error();
    }
    const int currentBook = ReadShar(dataDir, BookNo).valueOr(0);
    QList<BookNow> books;
    for (int b = 1; b <= list->titles.size(); ++b) {
        BookNow book;
        book.bookNo = b;
        book.title = list->titles.at(b - 1);
        book.unitCount = ReadShar(dataDir, UnitCount(b)).valueOr(0);
        const QString bookPath = QDir(dataDir).filePath(WordBookFileName(b));
        // Only the difficult-word section is decoded, not the whole book.
        if (Result<QList<WordEntry>> hard = ReadUnitEntries(bookPath, book.unitCount + 1); hard.ok()) {
            book.hardWords = static_cast<int>(hard->size());
        }
        const QString schedulePath = QDir(dataDir).filePath(ScheduleFileName);
        if (b == currentBook && QFileInfo::exists(schedulePath)) {
            if (Result<QByteArray> plain = ScrambledFile::read(schedulePath); plain.ok()) {
                if (plain->isEmpty()) {
                    book.guided = GuidedPlaceOf({}, book.unitCount);
                } else if (Result<QList<qint16>> entries =
                               ParseSchedule(plain.value(), static_cast<qint16>(book.unitCount));
                           entries.ok()) {
                    book.guided = GuidedPlaceOf(entries.value(), book.unitCount);
                }
            }
        }
        books.append(std::move(book));
    }
    return books;
}

} // namespace xinghe
