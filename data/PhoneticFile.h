// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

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
 * sorted by the word's UTF-8 bytes, each word once: the order the program's index of the lines
 * keeps, so that indexing the file needs no sorting (a file out of order is sorted when indexed).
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
 * The lines of a phonetic file's bytes indexed by word, for looking words up: one pass over the
 * lines notes where each starts and its word's first bytes (a file in order needs no sorting).
 */
class PhoneticIndex {
  public:
    PhoneticIndex() = default;
    explicit PhoneticIndex(QByteArray file);

    // Item i is the phonetic of words[i]: that of the first whole line of the word (damaged lines
    // are skipped, as the lenient reading skips them), empty when the file has none.
    QStringList phonetics(const QStringList& words) const;

  private:
    struct IndexedLine {
        quint64 prefix = 0; // the word's first eight bytes, big-endian, padded with zero bytes
        qsizetype start = 0;
    };
    QByteArray m_file;
    std::vector<IndexedLine> m_lines; // by word, the lines of a word in file order
};

// PhoneticIndex(file).phonetics(words), for one look.
QStringList LookUpPhonetics(const QByteArray& file, const QStringList& words);

/**
 * phonetic.tsv of a data folder, kept for the window's unit loads: read when first asked and
 * indexed again only when the file has changed (another file, size or change time), so that a
 * unit's phonetics cost a stat and a search per word. Reading the file every time would cost more
 * than loading the unit: it is larger than any word book.
 */
class PhoneticLookup {
  public:
    explicit PhoneticLookup(const QString& dataDir);

    // LookUpPhonetics on the file as it is now: a missing file gives none, one that cannot be read
    // is an error (and is read again next time).
    Result<QStringList> phonetics(const QStringList& words);

  private:
    /** What tells a changed file: its inode, size and times, to the nanosecond. */
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    QString m_path;
    bool m_kept = false; // m_index holds the file as it was at m_stamp
    Stamp m_stamp;
    PhoneticIndex m_index;
};

} // namespace xinghe
