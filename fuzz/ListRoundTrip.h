// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The property every word list reader keeps: a list it accepts re-exports, and the export reads
// back as the same entries, phonetics included (and, where the format keeps them, the same units).

#include "FuzzSupport.h"
#include "data/PhoneticFile.h"
#include "lists/WordList.h"

namespace xinghe::fuzz {

// The unit size comes from the input too, so that splitting is exercised: 1 ... 50.
inline int UnitSizeFrom(Input& input) {
    return 1 + input.byte() % lists::MaxUnitSize;
}

inline lists::ExportBook BookOf(const lists::ImportedList& list) {
    lists::ExportBook book;
    book.title = QStringLiteral("fuzz");
    for (qsizetype i = 0; i < list.units.size(); ++i) {
        book.units.append(lists::ExportUnit{int(i + 1), list.units.at(i).hard, list.units.at(i).entries});
    }
    return book;
}

// The words of a list as text: units apart (and marked hard) or run together.
inline QString WordsOf(const lists::ImportedList& list, bool units) {
    QString out;
    for (const lists::Unit& unit : list.units) {
        if (units) {
            out += unit.hard ? QStringLiteral("\n== hard\n") : QStringLiteral("\n== unit\n");
        }
        for (const lists::Entry& entry : unit.entries) {
            out += entry.english + QLatin1Char('\t') + entry.meaning + QLatin1Char('\t') + entry.phonetic +
                   QLatin1Char('\x1E');
        }
    }
    return out;
}

inline void CheckAcceptedList(const lists::ImportedList& list) {
    Check(list.entryCount > 0, "an accepted list without entries");
    int entries = 0;
    for (const lists::Unit& unit : list.units) {
        Check(!unit.entries.isEmpty(), "an empty unit");
        for (const lists::Entry& entry : unit.entries) {
            // The book tool's own layout lets a meaning be empty, as a word book does.
            Check(!entry.english.isEmpty() && (!entry.meaning.isEmpty() || list.format == lists::Format::Tsv),
                  "an entry without word or meaning");
            Check(!entry.meaning.contains(QLatin1Char('\r')), "a meaning with a CR");
            // A phonetic is one phonetic.tsv can hold, as a line of it holds it.
            Check(entry.phonetic.isEmpty() ||
                      PhoneticEntryProblem(PhoneticEntry{entry.english, entry.phonetic}).isEmpty(),
                  "a phonetic phonetic.tsv cannot hold", entry.phonetic);
        }
        entries += int(unit.entries.size());
    }
    Check(entries == list.entryCount, "the entry count is wrong");
}

/**
 * Writes `list` in `format` and reads it back as that format with the same unit size: the words
 * must come back, in their units and difficult-word section when `units` is true.
 */
inline void CheckReexport(const lists::ImportedList& list, lists::Format format, int unitSize, bool units) {
    CheckAcceptedList(list);
    const auto bytes = lists::WriteList(BookOf(list), format);
    Check(bytes.ok(), "an accepted list does not export", bytes.ok() ? QString() : bytes.error().reason);
    lists::ImportOptions options;
    options.format = format;
    options.unitSize = unitSize;
    const auto back = lists::ReadList(*bytes, options);
    Check(back.ok(), "an export does not read back", back.ok() ? QString() : back.error().reason);
    Check(back->merged == 0 && back->skipped.isEmpty(), "an export reads back with merged or skipped entries");
    Check(WordsOf(*back, units) == WordsOf(list, units), "an export reads back as other words",
          WordsOf(list, units) + QStringLiteral("\n--- came back as ---\n") + WordsOf(*back, units));
}

} // namespace xinghe::fuzz
