// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The word book readers that go through the file: ReadBookText, and ReadUnitEntries, which
// decodes only the unit's bytes. Whenever the whole book decodes, the one-unit reader must give
// exactly what the whole-book parse gives; when it refuses a unit, the whole book is refused too.
#include "FuzzSupport.h"
#include "data/WordBook.h"

using namespace xinghe;
using namespace xinghe::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const int chosen = input.byte();
    const QByteArray plain = input.rest();
    const QString path = ScratchPath(QStringLiteral("d1.dat"));
    PutFile(path, ScrambledFile::scramble(plain));

    const auto decoded = DecodeBookText(plain, QStringLiteral("d1.dat"));
    const auto read = ReadBookText(path);
    Check(decoded.ok() == read.ok(), "ReadBookText and DecodeBookText disagree");
    if (decoded.ok()) {
        Check(*decoded == *read, "ReadBookText and DecodeBookText give other texts");
    } else {
        Check(read.error().offset == decoded.error().offset, "ReadBookText reports another offset");
    }

    const int separators = int(plain.count(UnitSeparatorBytes));
    for (const int unit : {1, chosen % (separators + 3), separators + 1}) {
        const auto entries = ReadUnitEntries(path, unit);
        if (decoded.ok()) {
            if (!entries.ok()) {
                Fail("ReadUnitEntries refused a unit of a book that decodes", entries.error().text());
            }
            Check(*entries == UnitEntries(*decoded, unit), "ReadUnitEntries and UnitEntries give other entries",
                  QStringLiteral("unit %1").arg(unit));
        } else if (!entries.ok()) {
            // A bad code inside the unit is the one the whole-book decode finds first, or a later one.
            Check(entries.error().offset >= decoded.error().offset, "ReadUnitEntries reports a bad code too early");
        }
    }
    return 0;
}
