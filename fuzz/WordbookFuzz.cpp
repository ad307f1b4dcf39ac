// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The word book text readers on arbitrary plain bytes, in memory: the decode, the unit parse and
// the empty-section test.
#include "FuzzSupport.h"
#include "data/WordBook.h"

using namespace xinghe;
using namespace xinghe::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray plain(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto decoded = DecodeBookText(plain, QStringLiteral("d1.dat"));
    if (!decoded.ok()) {
        const qint64 offset = decoded.error().offset;
        Check(offset >= 0 && offset < qint64(size), "decode error offset outside the file",
              QString::number(offset) + QStringLiteral(" of ") + QString::number(size));
        return 0;
    }
    Check(decoded->endsWith(KeyChar), "decoded text without the key character");
    const bool empty = plain.endsWith(UnitSeparatorBytes);
    Check(HardSectionEmpty(*decoded) == empty, "HardSectionEmpty is wrong");
    Check(HardSectionEmpty(QStringView(*decoded).last(qMin<qsizetype>(4, decoded->size()))) == empty,
          "HardSectionEmpty of the last four characters is wrong");

    const int separators = int(plain.count(UnitSeparatorBytes));
    for (const int unit : {-1, 0, 1, 2, 3, separators, separators + 1, separators + 2, 32767}) {
        const QList<WordEntry> entries = UnitEntries(*decoded, unit);
        Check(entries.size() <= MaxUnitEntries, "more than 50 entries in a unit");
        for (const WordEntry& entry : entries) {
            Check(!entry.eng.contains(EntrySeparator) && !entry.chn.contains(EntrySeparator) &&
                      !entry.eng.contains(UnitSeparator) && !entry.chn.contains(UnitSeparator),
                  "an entry holds a separator");
        }
    }
    return 0;
}
