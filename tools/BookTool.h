// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataError.h"
#include "data/PhoneticFile.h"
#include "data/WordBook.h"
#include "lists/WordList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/**
 * The work of the book tool xinghe-books: making data folders, adding word books to them and
 * inspecting them, through the same data code as the program. Nothing here prints; the results
 * and errors go back to main.
 */
namespace xinghe::BookTool {

// The data files that mark a folder as used; `new` refuses a folder holding any of them.
QStringList DataFilesIn(const QString& dir);

// A new data folder: books.dat (the empty record and the edition title), shar.dat records 1-10
// and help.txt. The folder is made when missing.
Status NewDataFolder(const QString& dir, const QString& edition);

/**
 * The longest English word a word book takes, in UTF-16 code units (every character code page
 * 936 stores is one). The word book itself has no length field and no limit; the study window
 * shows the word in a single-line box and the learner types it into another, and those boxes
 * hold at most 32767 characters, so a longer word would be cut and could never be typed right.
 * Meanings go into multi-line boxes without a limit.
 */
inline constexpr int MaxWordLength = 32767;

/** What the reading of a word list left out or changed, for the summary after an import. */
struct ImportReport {
    lists::Format format = lists::Format::Tsv;
    QString encoding;
    int merged = 0;               // entries merged into an earlier entry of the same English word
    int reverseCards = 0;         // Mnemosyne's cards from a meaning to its word, left out
    QStringList skipped;          // rows or entries left out, each with its line and why
    QStringList notJoined;        // merged entries whose meaning did not fit beside the first one
    QStringList replaced;         // with `lossy`: every character replaced or dropped, with its line
    int phonetics = 0;            // words of the book whose phonetic the list gave, kept in phonetic.tsv
    int phoneticsReplaced = 0;    // of those, words whose phonetic there was another one
    QStringList phoneticsLeftOut; // phonetics that could not be kept, or a duplicate's other one
};

struct AddedBook {
    int bookNo = 0;
    int units = 0;
    int words = 0;     // in the units
    int hardWords = 0; // in the difficult-word section
    ImportReport report;
};

/** A word list made ready for a word book: its entries, checked, and the book's stored text. */
struct PreparedBook {
    QList<QList<WordEntry>> units; // meanings with CR LF line breaks, as the word book holds them
    QList<WordEntry> hard;         // the difficult-word section
    QString text;                  // the word book's stored text
    // The list's phonetics, each word once as the word book spells it, in the order of the words.
    QList<PhoneticEntry> phonetics;
    AddedBook book; // bookNo still 0
};

/**
 * Reads a word list with the list library and checks that a word book can hold it: every
 * character of code page 936, no word longer than MaxWordLength, at most 50 entries in the
 * difficult-word section, at most MaxBookUnits units. The first fault is the error, naming the
 * line (or KVTML entry), the character and its code point. With `lossy`, characters code page 936
 * lacks are replaced by their compatibility form where that is storable (U+FB01 "ﬁ" by "fi") and
 * dropped otherwise, each reported; an entry left without word or meaning is skipped. A phonetic
 * goes with its word as stored; a word of both the units and the difficult-word section keeps the
 * units' phonetic.
 */
Result<PreparedBook> PrepareBook(const QByteArray& bytes, const QString& listName, const lists::ImportOptions& options,
                                 bool lossy);

/**
 * Appends a book: the list's phonetics merged into phonetic.tsv first (a word that has one there
 * gets the list's: the learner's list is the newer word), then its word book, then its unit count
 * in shar.dat, then books.dat, which makes it visible, rewritten whole through a temporary file.
 * Everything is checked before the first write, a phonetic.tsv the strict reading finds fault
 * with too (when the list has phonetics), so a refusal writes nothing.
 */
Result<AddedBook> AddBook(const QString& dir, const QString& title, const QString& listPath,
                          const lists::ImportOptions& options, bool lossy = false);
// The same for a list in any format, `unitSize` words a unit.
Result<AddedBook> AddBook(const QString& dir, const QString& title, const QString& listPath, int unitSize);

struct BundledBook {
    QString title;
    QString listPath;
};

/**
 * The bundled books in book order, from the manifest books.txt in `booksDir`: UTF-8,
 * "title<TAB>list" a line with the list named inside the folder; empty lines and lines starting
 * with # are skipped.
 */
Result<QList<BundledBook>> ReadBundledBooks(const QString& booksDir);

struct AddedBundledBook {
    QString title;
    AddedBook book;
};

/**
 * Adds every bundled book whose title the folder lacks, in manifest order, lists::DefaultUnitSize words
 * a unit, and merges the bundled phonetics (phonetic.tsv in `booksDir`, when there is one) into
 * the folder's: a word that has a phonetic there keeps it. The room in books.dat, every list and
 * both phonetic files are checked before the first write; the phonetics are merged first, then
 * the books are added. The books added are in `added`, also when a later one fails to be written,
 * and what the merge did is in `phonetics`.
 */
Status AddBundledBooks(const QString& dir, const QString& booksDir, QList<AddedBundledBook>* added,
                       PhoneticsMerged* phonetics = nullptr);

struct BookSummary {
    int bookNo = 0;
    QString title;
    int units = 0;
    int words = 0;     // in units 1 ... units, as the program loads them
    int hardWords = 0; // in the difficult-word section
    bool readable = false;
};

struct Listing {
    QString edition;
    QList<BookSummary> books;
    QList<DataError> problems; // word books that could not be read
};

Result<Listing> ListBooks(const QString& dir);

/**
 * The number of the book that `book` names on the command line: a number from 1 to the count of
 * books first, then a title exactly as `list` shows it. A title two books share is an error naming
 * both; a number past the last book that is no title is returned, for the reader to refuse.
 */
Result<int> FindBook(const QString& dir, const QString& book);

struct DumpRow {
    int unit = 0; // units count from 1, or HardSectionUnit
    WordEntry entry;
};

// A book's entries, or with `unit` only those of one unit: 1 ... its unit count, or the
// difficult-word section as HardSectionUnit or as the unit count + 1 (its number in shar.dat).
Result<QList<DumpRow>> DumpBook(const QString& dir, int bookNo, std::optional<int> unit = std::nullopt);

/**
 * A book for export: all its units and its difficult-word section, or with `unit` one unit
 * (1 ... its unit count) or the section alone (HardSectionUnit). Meanings keep their line breaks as '\n';
 * each word has its phonetic from the folder's phonetic.tsv (none without one; a file that cannot
 * be read is an error, a damaged line is skipped as the program skips it).
 */
Result<lists::ExportBook> BookToExport(const QString& dir, int bookNo, std::optional<int> unit = std::nullopt);

// Every problem found in the data folder; empty when it is whole and well formed. The record of
// study, history.tsv, is a problem only when present and unreadable; the phonetics, phonetic.tsv,
// when present and unreadable or damaged (each damaged line is one problem).
QList<DataError> CheckFolder(const QString& dir);

} // namespace xinghe::BookTool
