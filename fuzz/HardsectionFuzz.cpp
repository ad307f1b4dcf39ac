// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The difficult-word section's writers on a copy of an arbitrary word book: AppendHardEntry and
// DeleteHardEntry. Afterwards the book holds every byte they did not remove: an append adds
// exactly one whole entry at the end or nothing, a removal takes out whole entries equal to the
// given one from the section and nothing else.
#include "FuzzSupport.h"
#include "data/CodePage.h"
#include "data/WordBook.h"

#include <QDir>

using namespace xinghe;
using namespace xinghe::fuzz;

namespace {

// A word or meaning from fuzz bytes: code page 936 when they decode (so that it can match the
// book's entries), else taken as Latin-1.
QString TextOf(const QByteArray& bytes) {
    if (auto text = CodePage936::decode(bytes); text.ok()) {
        return *text;
    }
    return QString::fromLatin1(bytes);
}

// The bytes a removal of (eng, chn) should leave: the head up to the last unit separator, then
// every whole entry of the section that is not exactly (eng, chn), then any unfinished rest.
QByteArray WithoutEntry(const QByteArray& plain, const QByteArray& eng, const QByteArray& chn, int* removed) {
    const qsizetype last = plain.lastIndexOf(UnitSeparatorBytes);
    qsizetype pos = last + SeparatorLength;
    QByteArray out = plain.first(pos);
    *removed = 0;
    for (;;) {
        const qsizetype engEnd = plain.indexOf(EntrySeparatorBytes, pos);
        const qsizetype chnEnd = engEnd < 0 ? -1 : plain.indexOf(EntrySeparatorBytes, engEnd + SeparatorLength);
        if (chnEnd < 0) {
            break;
        }
        if (plain.sliced(pos, engEnd - pos) == eng &&
            plain.sliced(engEnd + SeparatorLength, chnEnd - engEnd - SeparatorLength) == chn) {
            ++*removed;
        } else {
            out += plain.sliced(pos, chnEnd + SeparatorLength - pos);
        }
        pos = chnEnd + SeparatorLength;
    }
    return out + plain.sliced(pos);
}

// Nothing but the book may be left in the folder: no temporary file of a write.
void CheckFolderHoldsOnlyTheBook(const QString& dir) {
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    Check(names == QStringList{QStringLiteral("d1.dat")}, "a write left other files behind", names.join(u' '));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const uint8_t op = input.byte();
    const QByteArray engBytes = input.piece();
    const QByteArray chnBytes = input.piece();
    const QByteArray plain = input.rest();
    const QString eng = TextOf(engBytes);
    const QString chn = TextOf(chnBytes);

    const QString dir = ScratchPath(QStringLiteral("book"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/d1.dat");
    PutFile(path, ScrambledFile::scramble(plain));
    const auto text = DecodeBookText(plain, QStringLiteral("d1.dat"));

    if (op % 2 == 0) {
        const auto result = AppendHardEntry(path, eng, chn);
        const QByteArray after = ScrambledFile::scramble(FileBytes(path));
        if (result.ok() && *result == HardAppend::Added) {
            Check(text.ok() && plain.contains(UnitSeparatorBytes),
                  "added to a book without a section or that does not decode");
            const auto entry = CodePage936::encode(eng + EntrySeparator + chn + EntrySeparator);
            Check(entry.ok() && after == plain + *entry, "the book is not the old one and the entry");
            Check(UnitEntries(*ReadBookText(path), 32767).endsWith(WordEntry{eng, chn}),
                  "the entry does not read back");
        } else {
            Check(after == plain, "a refused append changed the book");
        }
    } else {
        const auto result = DeleteHardEntry(path, eng, chn);
        const QByteArray after = ScrambledFile::scramble(FileBytes(path));
        if (result.ok()) {
            Check(text.ok() && plain.contains(UnitSeparatorBytes),
                  "removed from a book without a section or that does not decode");
            const auto engCode = CodePage936::encode(eng);
            const auto chnCode = CodePage936::encode(chn);
            Check(engCode.ok() && chnCode.ok(), "removed an entry that does not encode");
            int removed = 0;
            const QByteArray expected = WithoutEntry(plain, *engCode, *chnCode, &removed);
            Check(*result == removed, "another number of entries removed",
                  QStringLiteral("%1 against %2").arg(*result).arg(removed));
            Check(after == expected, "the book lost or gained other bytes");
        } else {
            Check(after == plain, "a refused removal changed the book");
        }
    }
    CheckFolderHoldsOnlyTheBook(dir);
    return 0;
}
