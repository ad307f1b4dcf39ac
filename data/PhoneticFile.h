// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

/*
 * The phonetics of the words, phonetic.tsv in the data folder: one file for all books, optional
 * (a folder without it shows no phonetics). Code page 936 has no IPA, so the word books cannot
 * hold them.
 *
 * UTF-8 without byte order mark (a reader skips one), one entry a line, every line ended by a
 * line feed (a reader takes a carriage return before it as part of the line end, and a last line
 * without one as whole), no header:
 *
 *   word<TAB>phonetic          e.g.  abandon<TAB>/əˈbændən/
 *
 * The word is spelled exactly as the word book spells it (case matters); the phonetic is shown as
 * it stands, the bundled ones between slashes. Neither is empty, starts or ends with a space or
 * holds a control character (a tab, a line break among them): nothing is escaped. The lines are
 * sorted by the word's UTF-8 bytes, each word once, so that a reader finds a unit's words by
 * binary search without reading every line.
 *
 * A damaged line is one that is not UTF-8, has no tab or more than one, or whose word or phonetic
 * breaks the rules above (an empty line too): the program skips it, and the book tool's check
 * reports it with its line number, as it reports a word out of order or repeated. The file is
 * written whole through WriteFileAtomic, sorted.
 */

namespace xinghe {

inline const QString PhoneticFileName = QStringLiteral("phonetic.tsv");

struct PhoneticEntry {
    QString word;
    QString phonetic;
    friend bool operator==(const PhoneticEntry&, const PhoneticEntry&) = default;
};

// The strict reading lists this many problems one by one, then one more that counts the rest.
inline constexpr int MaxListedPhoneticProblems = 20;

/** What reading a phonetic file found. */
struct PhoneticFile {
    QList<PhoneticEntry> entries; // every whole line, in file order
    int damagedLines = 0;         // skipped
    // Strictly: each damaged line and each word out of order or repeated, naming its line. None
    // leniently.
    QList<DataError> problems;
};

// Why `entry` cannot be a line of the file; empty when it can.
QString PhoneticEntryProblem(const PhoneticEntry& entry);

PhoneticFile ParsePhoneticFile(QByteArrayView bytes, Strictness strictness);
// phonetic.tsv in `dataDir`; a missing file reads as empty, one that cannot be read is an error.
Result<PhoneticFile> ReadPhoneticFile(const QString& dataDir, Strictness strictness);

// The bytes of a file of these entries: sorted, each word once, the last entry of a word winning.
// Every entry must pass PhoneticEntryProblem.
QByteArray FormatPhoneticFile(const QList<PhoneticEntry>& entries);
// Writes phonetic.tsv in `dataDir` whole; an entry that cannot be a line refuses the write.
Status WritePhoneticFile(const QString& dataDir, const QList<PhoneticEntry>& entries);

enum class PhoneticMerge {
    Replace,      // a word of both gets the added phonetic (a learner's own list)
    KeepExisting, // a word of both keeps the one it has (the bundled phonetics)
};

/** What a merge changed. */
struct PhoneticsMerged {
    int added = 0;
    int replaced = 0;
};

// `added` merged into `old`, sorted as the file holds them; `merged` counts what changed.
QList<PhoneticEntry> MergePhonetics(const QList<PhoneticEntry>& old, const QList<PhoneticEntry>& added,
                                    PhoneticMerge how, PhoneticsMerged* merged = nullptr);

/**
 * Merges `entries` into phonetic.tsv in `dataDir` (made when missing) and writes it whole when
 * anything changed. A file the strict reading finds fault with is refused and left as it is (its
 * damaged lines would be lost), and so is an entry that cannot be a line.
 */
Result<PhoneticsMerged> MergePhoneticFile(const QString& dataDir, const QList<PhoneticEntry>& entries,
                                          PhoneticMerge how);

/**
 * The phonetics of `words` from the bytes of a phonetic file, found by binary search: item i is
 * the phonetic of words[i], empty when the file has none or its line is damaged. Only the lines
 * the search compares are looked at, so a file out of order may hide a word; never another's.
 */
QStringList LookUpPhonetics(QByteArrayView file, const QStringList& words);
// The same from phonetic.tsv in `dataDir`, for a unit's words as it is loaded: a missing file
// gives none, one that cannot be read is an error.
Result<QStringList> ReadPhonetics(const QString& dataDir, const QStringList& words);

} // namespace xinghe
