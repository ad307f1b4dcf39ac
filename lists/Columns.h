// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WordList.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace xinghe::lists {

enum class ColumnRole { None, English, Meaning, Phonetic, PartOfSpeech };

// What a header cell names: word/english/单词/英文…, meaning/translation/释义/中文…,
// phonetic/音标…, part of speech/词性…; case and surrounding spaces do not matter.
ColumnRole HeaderRole(QStringView name);

bool HasChinese(QStringView text);

/** Where the English word, the meaning, a part of speech and a phonetic are; -1 where there is none. */
struct Columns {
    int english = -1;
    int meaning = -1;
    int partOfSpeech = -1;
    int phonetic = -1; // only a column a header names so: phonetic spellings vary too much to tell
};

/**
 * Fills in the columns `known` leaves open from the cells of sample rows: the English column is
 * the one whose cells most often hold Latin letters and no Chinese (phonetic spellings and parts
 * of speech do not count), the meaning column the one whose cells most often hold Chinese, a
 * part-of-speech column one whose cells are mostly abbreviations like "n." or "vt.". Only
 * `allowed` columns are looked at. No English or no meaning column is an error; the error for the
 * meaning column ends in `nameTheMeaning`, which says how the command line names one.
 */
ListResult<Columns> GuessColumns(const QList<QStringList>& rows, const QList<int>& allowed, Columns known,
                                 const QString& nameTheMeaning);

// A column named on the command line: a number from 1 up to `count`, or an error.
ListResult<int> ColumnNumber(const QString& text, int count, const QString& what);

// The command line's column choices (ImportOptions::english and meaning), checked against a
// table of `count` columns, set in `columns`.
std::optional<ListError> ApplyOverrides(const ImportOptions& options, int count, Columns& columns);

/**
 * The columns of a table with one header role a column (ColumnRole::None for an unnamed one):
 * the first column of each role, then the command line's choices, then GuessColumns over `rows`
 * for the rest, among the unnamed columns and those chosen. A phonetic column chosen as the word's
 * or the meaning's is no phonetic column. Columns in `ignored` are not looked at.
 */
ListResult<Columns> FindColumns(const QList<ColumnRole>& roles, const QList<QStringList>& rows,
                                const ImportOptions& options, const QSet<int>& ignored = {});

// The cell of a row in `column`, or an empty string where the row has no such cell.
QString Cell(const QStringList& cells, int column);

// "n." and "中国, 瓷器" make "n. 中国, 瓷器".
QString WithPartOfSpeech(const QString& partOfSpeech, const QString& meaning);

} // namespace xinghe::lists
