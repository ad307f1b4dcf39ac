// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataError.h"
#include "study/WordMemories.h"

#include <QByteArrayView>
#include <QString>

namespace xinghe {

/**
 * The memory of every word answered, derived from history.tsv alone: its answers (答题) replayed
 * in file order, each at the local date and time written, and its marks as known (标为熟词,
 * 取消熟词). A damaged line is skipped as every reading of the record skips it.
 */
WordMemories ReplayWordMemories(QByteArrayView bytes);
// history.tsv of the data folder, read a piece at a time; a missing file remembers nothing.
Result<WordMemories> ReadWordMemories(const QString& dataDir);

} // namespace xinghe
