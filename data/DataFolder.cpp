// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"

#include "CodePage.h"
#include "HelpFile.h"
#include "PhoneticFile.h"
#include "RecordFile.h"
#include "WholeFile.h"
#include "WordBook.h"

#include <QDir>
#include <QFileInfo>

namespace xinghe {

namespace {

QString unitName(int unit, int units) {
    return unit > units ? HardSectionName : QStringLiteral("第 %1 单元").arg(unit);
}

// A word book holds exactly its unit count of unit separators, and every unit and the
// difficult-word section are runs of whole entries, at most 50 of them.
QList<DataError> bookProblems(const QString& text, int units, int bookNo) {
    const QString fileName = WordBookFileName(bookNo);
    const QStringList parts = text.chopped(1).split(UnitSeparator); // without the key character
    const int separators = int(parts.size()) - 1;
    if (separators != units) {
        return {DataError{fileName, QStringLiteral("有 %1 个单元分隔符，而 shar.dat 中的单元数（第 %2 条记录）是 %3")
                                        .arg(separators)
                                        .arg(UnitCount(bookNo))
                                        .arg(units)}};
    }
    QList<DataError> problems;
    for (int unit = 1; unit <= parts.size(); ++unit) {
        // Whole entries split into an odd count of pieces, the last one empty.
        const QStringList pieces = parts.at(unit - 1).split(EntrySeparator);
        const QString where = unitName(unit, units);
        if (pieces.size() % 2 == 0 || !pieces.last().isEmpty()) {
            problems.append(DataError{fileName, where + QStringLiteral("有不完整的词条")});
        }
        const int entries = int(pieces.size() / 2);
        const int limit = unit > units ? MaxHardEntries : MaxUnitEntries;
        if (entries > limit) {
            problems.append(
                DataError{fileName, where + QStringLiteral("有 %1 个词条，只用得到前 %2 个").arg(entries).arg(limit)});
        }
    }
    return problems;
}

// The current book and unit lie inside the book list and the current book.
std::optional<DataError> placeProblem(QByteArrayView shar, int books) {
    const qint16 bookNo = SharValue(shar, BookNo).value_or(0);
    if (bookNo < 1 || bookNo > books) {
        return DataError{
            SharFileName,
            QStringLiteral("当前书号（第 %1 条记录）是 %2，应在 1 到 %3 之间").arg(int(BookNo)).arg(bookNo).arg(books)};
    }
    const qint16 unitNo = SharValue(shar, UnitNo).value_or(0);
    const auto units = BookUnitCount(shar, bookNo);
    if (units && (unitNo < 1 || unitNo > *units + 1)) {
        return DataError{SharFileName, QStringLiteral("当前单元（第 %1 条记录）是 %2，应在 1 到 %3 之间")
                                           .arg(int(UnitNo))
                                           .arg(unitNo)
                                           .arg(*units + 1)};
    }
    return std::nullopt;
}

} // namespace

QList<DataError> CheckFolderFiles(const FolderFiles& files, Strictness strictness) {
    // Every step only reads: a missing file is reported, never created.
    const bool strict = strictness == Strictness::Strict;
    QList<DataError> problems;

    QStringList titles;
    if (const auto books = files(BooksFileName); !books) {
        problems.append(books.error());
    } else if (const auto list = ParseBookList(*books, strictness); !list) {
        problems.append(list.error());
    } else {
        problems += list->problems;
        titles = list->titles;
        if (titles.isEmpty() && list->problems.isEmpty()) {
            problems.append(DataError{BooksFileName, QStringLiteral("没有列出任何书名")});
        }
    }
    if (!strict && !problems.isEmpty()) {
        return problems;
    }
    const auto bookCount = static_cast<int>(titles.size());

    // shar.dat holds records 1 ... 10 + n: the settings and one unit count for each book.
    const auto shar = files(SharFileName);
    Status sharHolds = shar ? SharHoldsBooks(shar->size(), bookCount) : Status(shar.error());
    if (!sharHolds) {
        problems.append(sharHolds.error());
        if (!strict) {
            return problems;
        }
    }

    if (!strict) {
        // The book the window starts on; a number outside the list starts on book 1. Only checked:
        // the window reads no more of it than the unit it shows.
        const qint16 bookNo = SharValue(*shar, BookNo).value_or(1);
        const int current = (bookNo >= 1 && bookNo <= bookCount) ? bookNo : 1;
        const QString bookFile = WordBookFileName(current);
        const auto stored = files(bookFile);
        Status decodes =
            stored ? CodePage936::validate(ScrambledFile::scramble(*stored), bookFile) : Status(stored.error());
        if (!decodes) {
            problems.append(decodes.error());
        }
        return problems;
    }

    if (sharHolds && bookCount > 0) {
        if (const auto place = placeProblem(*shar, bookCount)) {
            problems.append(*place);
        }
    }
    for (int bookNo = 1; bookNo <= bookCount; ++bookNo) {
        const QString bookFile = WordBookFileName(bookNo);
        const auto stored = files(bookFile);
        if (!stored) {
            problems.append(stored.error());
            continue;
        }
        const auto text = DecodeBookText(ScrambledFile::scramble(*stored), bookFile);
        if (!text) {
            problems.append(text.error());
        } else if (shar) {
            if (const auto units = BookUnitCount(*shar, bookNo); !units) {
                problems.append(units.error());
            } else {
                problems += bookProblems(*text, *units, bookNo);
            }
        }
    }
    if (const auto help = files(HelpFileName); !help) {
        problems.append(help.error());
    } else if (Status decodes = CodePage936::validate(*help, HelpFileName); !decodes) {
        problems.append(decodes.error());
    }
    // The phonetics are optional: a folder without them shows none.
    if (const auto phonetics = files(PhoneticFileName); phonetics) {
        problems += ParsePhoneticFile(*phonetics, Strictness::Strict).problems;
    } else if (phonetics.error().reason != MissingFileReason) {
        problems.append(phonetics.error());
    }
    return problems;
}

Status CheckIsFolder(const QString& dir) {
    const QFileInfo folder(dir);
    if (!folder.isDir()) {
        // The whole path: a folder's last name alone says little about where it was looked for.
        return DataError{QDir::cleanPath(folder.absoluteFilePath()),
                         folder.exists() ? QStringLiteral("不是文件夹") : QStringLiteral("文件夹不存在")};
    }
    return {};
}

QList<DataError> CheckDataFolder(const QString& dataDir, Strictness strictness) {
    if (Status folder = CheckIsFolder(dataDir); !folder) {
        return {folder.error()};
    }
    const QDir dir(dataDir);
    return CheckFolderFiles([&dir](const QString& fileName) { return ReadWholeFile(dir.filePath(fileName), fileName); },
                            strictness);
}

} // namespace xinghe
