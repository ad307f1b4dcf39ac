// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces the readers and writers of the formats share; not for callers of the library.

#include "TextEncoding.h"
#include "WordList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace xinghe::lists {

/** A lesson, a deck, a unit tag or a whole plain list: entries before duplicates are merged. */
struct Group {
    QString name;
    bool hard = false;
    QList<Entry> entries;
};

struct RawList {
    QString encoding;
    bool entryPositions = false;
    QList<Group> groups;
    QList<Remark> skipped;

    QString where(int position) const;
    /**
     * Adds an entry read from another program's file: the word trimmed, the meaning's line breaks
     * made '\n' and its lines trimmed, blank lines dropped. A row without a word or without a
     * meaning is skipped with a remark, an empty one silently; text a word book cannot hold is
     * an error.
     */
    std::optional<ListError> add(Group& group, QStringView english, QStringView meaning, int position);
};

// Why `text` cannot be a word book's word or meaning (separators, control characters, half of a
// surrogate pair, a byte order mark in a word), or an empty string when it can. Line breaks are
// allowed only where `lineBreaks` is true (meanings). Code page 936 is the caller's to check.
QString TextProblem(QStringView text, bool lineBreaks);

// "第 12 行" or "第 12 个词条".
QString PositionText(int position, bool entry);

ListResult<RawList> ReadKvtml(const QByteArray& bytes, const ImportOptions& options);
ListResult<QByteArray> WriteKvtml(const ExportBook& book);

// The name of a unit in the writers' output: "第 3 单元", or HardUnitName.
QString ExportUnitName(const ExportUnit& unit);

} // namespace xinghe::lists
