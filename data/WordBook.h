// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace xinghe {

// Word books and UnitStr.dat are scrambled: every stored byte is the code page 936 text byte
// XOR this key. It is the code of an ASCII character (the "unit separator" control code, which
// no word or meaning holds); files scrambled with one key only read back with the same key.
inline constexpr char ScrambleKey = 0x1F;
inline constexpr QChar KeyChar{char16_t(ScrambleKey)};

// A word book's text: each entry is its word and its meaning, each closed by the entry separator;
// the entries of each unit are closed by the unit separator, and the difficult-word section
// follows the last one. The separators' characters lie below 0x40, where code page 936 has no
// trail bytes, so in text that decodes they are always whole characters, the same bytes in the
// text as in the file.
inline constexpr QByteArrayView UnitSeparatorBytes("!*&");
inline constexpr QByteArrayView EntrySeparatorBytes("?*&");
inline constexpr qsizetype SeparatorLength = UnitSeparatorBytes.size();
static_assert(EntrySeparatorBytes.size() == SeparatorLength);
inline const QString UnitSeparator = QString::fromLatin1(UnitSeparatorBytes);
inline const QString EntrySeparator = QString::fromLatin1(EntrySeparatorBytes);

// The difficult-word section ("难点") that ends every book: its name, and its number wherever the
// program numbers a unit (units count from 1). The word book stores it after the last unit, and
// the records that hold a unit (shar.dat's UnitNo and ReturnUnit, UnitStr.dat's entries) number it
// that way, unitCount + 1: StoredUnitNumber and UnitFromStored convert.
inline const QString HardSectionName = QStringLiteral("难点");
inline constexpr int HardSectionUnit = -1;
// A unit as the stored records number it: the section is unitCount + 1.
constexpr int StoredUnitNumber(int unit, int unitCount) {
    return unit == HardSectionUnit ? unitCount + 1 : unit;
}
// A stored unit number: past the book's units it is the section (as the word book reads it); other
// numbers, 0 and below included, stay as they are.
constexpr int UnitFromStored(int stored, int unitCount) {
    return stored > unitCount ? HardSectionUnit : stored;
}

// Only the first 50 entries of a unit are used; the difficult-word section holds at most 50.
inline constexpr int MaxUnitEntries = 50;
inline constexpr int MaxHardEntries = 50;

/** Whole-file access to a scrambled file. Scrambling is its own inverse. */
namespace ScrambledFile {

QByteArray scramble(QByteArray bytes);
// The unscrambled bytes; a missing file is an error, not created.
Result<QByteArray> read(const QString& path);
// Replaces the file whole with the scrambled bytes through WriteFileAtomic: a crash or a failure
// leaves either the old file or the new one.
Status writeAtomic(const QString& path, QByteArray plain);

} // namespace ScrambledFile

struct WordEntry {
    QString eng;
    QString chn;
    friend bool operator==(const WordEntry&, const WordEntry&) = default;
};

/**
 * Why `text` cannot be stored as a word or meaning of a word book, or as a title in books.dat: a
 * separator, a control character (line breaks only where `lineBreaks` is true, in meanings), a
 * character code page 936 lacks. Empty when it can.
 */
QString StoredTextProblem(const QString& text, bool lineBreaks);
// The first two of those checks, for readers that check the code page later or not at all:
// why `text` holds a separator ("含有单元分隔符“…”"), and why `c` is a control character no
// word (nor meaning, but for line breaks where `lineBreaks` is true) may hold. Empty when not.
QString SeparatorProblem(QStringView text);
QString ControlCharacterProblem(QChar c, bool lineBreaks);

// The stored text of a new book: the entries in units of `unitSize`, each unit closed by the
// unit separator, and an empty difficult-word section.
QString NewBookText(const QList<WordEntry>& entries, int unitSize);

// The stored text of a new book of these units and difficult-word section: each unit closed by
// the unit separator, the section after the last one.
QString BookText(const QList<QList<WordEntry>>& units, const QList<WordEntry>& hard);

// "d" + book number + ".dat": book 3's word book is d3.dat.
QString WordBookFileName(int bookNo);

/**
 * The decoded text of a word book: the stored text followed by one extra character, the key
 * character. A word book that does not decode cleanly is an error naming the byte offset.
 */
Result<QString> ReadBookText(const QString& bookPath);
Result<QString> DecodeBookText(QByteArrayView plain, const QString& file);
// The error ReadBookText would give, without making the text: the bytes are only checked.
Status CheckBookText(const QString& bookPath);

// Up to 50 entries of a unit, in file order. HardSectionUnit, or a unit above the last, gives the
// difficult-word section; any other unit below 1 the first unit.
QList<WordEntry> UnitEntries(QStringView text, int unit);
// Every unit's entries as UnitEntries gives them, in one pass: the units in order, then the
// difficult-word section.
QList<QList<WordEntry>> BookUnits(QStringView text);

/**
 * The entries UnitEntries(ReadBookText(bookPath), unit) gives, read without decoding the whole
 * book: only the unit's bytes up to its 50th entry are unscrambled and decoded. A bad code
 * sequence among them is an error naming its byte offset in the file; bad bytes elsewhere in the
 * book are not looked at. A missing file is the same error as ReadBookText gives.
 */
Result<QList<WordEntry>> ReadUnitEntries(const QString& bookPath, int unit);

// True when the text (or its last four characters) ends with the unit separator and the key
// character, that is when the difficult-word section is empty.
bool HardSectionEmpty(QStringView text);

enum class HardAppend {
    Added,    // appended at the end of the file
    Present,  // the section already holds the word (in any word or meaning); file untouched
    Full,     // the section holds 50 entries; file untouched
    NotAdded, // an empty English word is never added; file untouched
};

// A word book without a unit separator has no difficult-word section: both calls change
// nothing and report it as an error. So is a word book that does not decode cleanly.
// AppendHardEntry rewrites the book whole (atomically) with the new entry at its end.
Result<HardAppend> AppendHardEntry(const QString& bookPath, const QString& eng, const QString& chn);
// Removes every whole entry (eng, chn) from the difficult-word section and, when it removed any,
// rewrites the book atomically; returns how many were removed. Every other byte of the book stays
// as it was. AppendHardEntry also refuses a section whose last entry is unfinished.
Result<int> DeleteHardEntry(const QString& bookPath, const QString& eng, const QString& chn);

} // namespace xinghe
