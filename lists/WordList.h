// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataError.h"
#include "data/WordBook.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

/**
 * Word lists of other programs, in and out: plain TXT/CSV sheets, Anki's notes in plain text,
 * Mnemosyne's tab-separated lists, KDE's KVTML 2.0 and the book tool's own layout of two columns
 * (and a phonetic's). A phonetic is Unicode for phonetic.tsv, never checked against the code page.
 * Nothing here converts to code page 936: a reader gives Unicode entries with the line (or KVTML
 * entry) they came from, refusing only text that no word book's layout holds (data/WordBook.h:
 * separators, control characters), and the caller checks what the code page can store.
 */
namespace xinghe::lists {

enum class Format { Tsv, Csv, Anki, Mnemosyne, Kvtml };

// "tsv", "csv", "anki", "mnemosyne", "kvtml", as the command line names them.
QString FormatName(Format format);
std::optional<Format> FormatFromName(QStringView name);

// A unit of a list without lessons holds this many entries; a word book uses at most
// MaxUnitEntries (50) of a unit.
inline constexpr int DefaultUnitSize = 30;
inline constexpr int MaxUnitSize = MaxUnitEntries;
// A unit named HardSectionName (a KVTML lesson, an Anki tag) is a book's difficult-word section,
// as the writers name it; its words may repeat words of the units.
// Two meanings of the same English word are joined line by line while the result has at most
// this many lines: the meaning box shows four lines without scrolling, and the bundled books
// hold at most one line per part of speech, four at most.
inline constexpr int MaxMergedMeaningLines = 4;

struct Entry {
    QString english;
    QString meaning;  // line breaks are '\n'
    int position = 0; // the line of the file it starts on, or the KVTML entry number from 1
    // The word's phonetic (音标), Unicode, as a line of phonetic.tsv holds it (data/PhoneticFile.h);
    // empty for none.
    QString phonetic;
    friend bool operator==(const Entry&, const Entry&) = default;
};

struct Unit {
    QString name;      // a lesson's or tag's name; empty for the consecutive units of a plain list
    bool hard = false; // the difficult-word section (named HardSectionName); never split, always last
    QList<Entry> entries;
};

/** Something the reader left out or changed, for the summary: the text names the line or entry. */
struct Remark {
    int position = 0;
    QString text;
};

struct ImportedList {
    Format format = Format::Tsv;
    QString encoding;            // "UTF-8", "UTF-16LE", "GB18030", ... ; the XML's own for KVTML
    bool entryPositions = false; // positions count KVTML entries, not lines
    QList<Unit> units;
    int entryCount = 0;      // entries in all units
    int merged = 0;          // entries merged into an earlier entry of the same English word
    int reverseCards = 0;    // Mnemosyne's cards from a meaning to its word, left out: the word's own card is read
    QList<Remark> skipped;   // rows or entries left out, and why
    QList<Remark> notJoined; // merged duplicates whose meaning did not fit beside the first one
    // Phonetics left out: one that phonetic.tsv cannot hold (a control character, say), or a
    // merged duplicate's phonetic other than the one its first entry keeps.
    QList<Remark> phoneticsLeftOut;

    // "第 12 行" or "第 12 个词条", to begin a message about the entry at `position`.
    QString where(int position) const;
};

/** Why a list was refused: the text names the line or entry where it can ("第 12 行：…"). */
struct ListError {
    QString reason;
    int position = 0; // 0 when no single line is at fault
};

// A value or the ListError that kept it from being produced.
template <typename T> using ListResult = Result<T, ListError>;

struct ImportOptions {
    std::optional<Format> format;   // recognised from the content when unset
    QString fileName;               // only its suffix is a hint, where the content leaves the format open
    int unitSize = DefaultUnitSize; // 1 ... MaxUnitSize
    // Column choices: a column number from 1 (CSV, Anki, Mnemosyne and the layout's two columns)
    // or, for KVTML, an identifier's id as the file writes it (from 0) or its name or locale.
    // Empty: recognised from the header, the identifiers or the content.
    QString english;
    QString meaning;
};

/**
 * Reads a list from the bytes of a file. Entries without an English word or a meaning are left
 * out and remarked; the same English word (case-sensitive) twice keeps the first entry, with the
 * second meaning's new lines joined to it while it fits. A list without lessons becomes
 * consecutive units of `unitSize` entries; lessons (KVTML), decks or unit tags (Anki) become units
 * in their order, split when longer than `unitSize`.
 *
 * A phonetic comes with its entry where the list has one: a CSV column or Anki field whose header
 * names it (音标, 发音, 读音, phonetic, phonetics, pronunciation, IPA, phonetic symbol), the second
 * of Mnemosyne's three or four fields (foreign word, pronunciation, meaning, notes) or the line
 * before the meaning in the answer of its exported card, the <pronunciation> of a KVTML entry's
 * English translation, the third column of the tool's own layout. Unnamed columns are never
 * taken for one. It is kept as the list writes it, its line breaks and tabs made single spaces and
 * its ends trimmed; one that phonetic.tsv cannot hold is left out and remarked. Merged duplicates
 * keep the first phonetic, as they keep the first meaning's lines.
 */
ListResult<ImportedList> ReadList(const QByteArray& bytes, const ImportOptions& options = {});

/** What an export writes: a book's units (numbered from 1) and its difficult-word section. */
struct ExportUnit {
    int number = 0;
    bool hard = false;    // the difficult-word section, written as a unit of its own
    QList<Entry> entries; // positions are not used
};

struct ExportBook {
    QString title;
    QList<ExportUnit> units;
};

/**
 * The book in a format: tsv (the book tool's layout, UTF-8), csv (RFC 4180, UTF-8 with a byte
 * order mark, header 单词,释义), anki (notes in plain text with a tags column naming book and
 * unit), kvtml (KVTML 2.0 as Parley writes it, a lesson per unit). Mnemosyne is read only.
 * Phonetics go into a third tsv column (on the lines that have one), a CSV column 音标 and an Anki
 * field 音标 after the word (when any entry has one) and KVTML's <pronunciation>, so that each
 * export reads back as the same entries, phonetics included.
 * An entry the format cannot carry (a tab in a tsv meaning, ...) is an error naming it.
 */
ListResult<QByteArray> WriteList(const ExportBook& book, Format format);

} // namespace xinghe::lists
