// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataError.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace xinghe {

// A data folder's files by name, as a check reads them: a file's whole bytes as stored, or why
// they cannot be read.
using FolderFiles = std::function<Result<QByteArray>(const QString& fileName)>;

// The folder exists and is a folder; otherwise an error naming it by its whole path.
Status CheckIsFolder(const QString& dir);

/**
 * Checks, without creating or changing anything, that a data folder can be started on, by
 * either rule:
 * - leniently, the program's start-up check: the folder, books.dat (read leniently) with at
 *   least one title, a shar.dat holding a unit count for every book, and the word book of the
 *   current book (book 1 when BookNo is outside the list) decoding whole. The first problem is
 *   the only one.
 * - strictly, the book tool's check: books.dat read strictly, BookNo and UnitNo inside the book
 *   list and the current book, every book's unit count 1 ... 32765, every word book decoding and
 *   holding exactly its unit count of unit separators, units and the difficult-word section made
 *   of whole entries and holding at most 50 of them, help.txt decoding, and phonetic.tsv, when
 *   present, read strictly (FolderFiles gives a missing file as MissingFileReason). Every
 *   problem found.
 * A folder the strict rule accepts, the lenient rule accepts too. No problem: an empty list.
 */
QList<DataError> CheckDataFolder(const QString& dataDir, Strictness strictness);
// The same checks on the files of a folder, as `files` gives them (the folder itself exists).
QList<DataError> CheckFolderFiles(const FolderFiles& files, Strictness strictness);

} // namespace xinghe
