// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The book tool's import on arbitrary bytes, read as its own layout: every list it accepts
// goes into a word book and reads back as the same units and difficult-word section; its
// phonetics are words of the book, each once, as phonetic.tsv can hold them.
#include "FuzzSupport.h"
#include "data/CodePage.h"
#include "data/PhoneticFile.h"
#include "data/WordBook.h"
#include "tools/BookTool.h"

#include <QSet>

using namespace xinghe;
using namespace xinghe::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    lists::ImportOptions options;
    options.format = lists::Format::Tsv;
    options.unitSize = 1 + int(size % lists::MaxUnitSize);
    const bool lossy = size % 2 == 1;
    const auto book = BookTool::PrepareBook(bytes, QStringLiteral("list.tsv"), options, lossy);
    if (!book.ok()) {
        Check(!book.error().reason.isEmpty(), "a refusal without a reason");
        return 0;
    }
    Check(!book->units.isEmpty(), "an accepted list without units");
    Check(book->book.units == book->units.size(), "the unit count is wrong");
    Check(book->hard.isEmpty(), "the tool's layout gave a difficult-word section");
    int words = 0;
    for (const QList<WordEntry>& unit : book->units) {
        Check(!unit.isEmpty() && unit.size() <= options.unitSize, "a unit of the wrong size");
        for (const WordEntry& entry : unit) {
            Check(!entry.eng.isEmpty() && entry.eng.size() <= BookTool::MaxWordLength, "a word of the wrong length");
        }
        words += int(unit.size());
    }
    Check(words == book->book.words, "the word count is wrong");
    const auto plain = CodePage936::encode(book->text);
    Check(plain.ok(), "an accepted list does not encode", plain.ok() ? QString() : plain.error().text());
    const auto decoded = DecodeBookText(*plain, QStringLiteral("d1.dat"));
    Check(decoded.ok(), "an accepted list does not decode back");
    for (qsizetype i = 0; i < book->units.size(); ++i) {
        Check(UnitEntries(*decoded, int(i + 1)) == book->units.at(i), "an accepted list reads back as other entries");
    }
    Check(HardSectionEmpty(*decoded), "an accepted list leaves words in the difficult-word section");
    QSet<QString> spellings;
    for (const QList<WordEntry>& unit : book->units) {
        for (const WordEntry& entry : unit) {
            spellings.insert(entry.eng);
        }
    }
    QSet<QString> withPhonetic;
    for (const PhoneticEntry& entry : book->phonetics) {
        Check(PhoneticEntryProblem(entry).isEmpty(), "a phonetic phonetic.tsv cannot hold", entry.phonetic);
        Check(spellings.contains(entry.word), "a phonetic of a word the book lacks", entry.word);
        Check(!withPhonetic.contains(entry.word), "a word with two phonetics", entry.word);
        withPhonetic.insert(entry.word);
    }
    return 0;
}
