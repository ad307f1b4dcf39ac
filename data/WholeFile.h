// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace xinghe {

// A file's own name, without its folder: how an error names a file of the data folder.
QString FileNameOf(const QString& path);

// The reason of the error for a missing file, which tells it from one that cannot be read.
inline const QString MissingFileReason = QStringLiteral("文件不存在");

/**
 * Opens an existing file; a missing one is an error ("文件不存在") and is never created, so is
 * one that cannot be opened (a folder in its place, no permission). `name` names the file in
 * the error; empty, the file's own name does.
 */
Status OpenExistingFile(QFile& file, QIODevice::OpenMode mode, const QString& name = {});

/**
 * The whole of a file's bytes, read at once: the one reader of whole files for every data file,
 * the help text and the book tool's word lists. Missing or unreadable, it is an error naming the
 * file as `name` (empty: the file's own name).
 */
Result<QByteArray> ReadWholeFile(const QString& path, const QString& name = {});

} // namespace xinghe
