// The word book readers on arbitrary plain text: the whole-book decode, the unit parse, the
// one-unit reader (which decodes only the unit's bytes) and the empty-section test. The one-unit
// reader must give what the whole-book parse gives whenever the book decodes.
#include "FuzzSupport.h"
#include "data/WordBook.h"

using namespace xinghe;
using namespace xinghe::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray plain(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = ScratchPath(QStringLiteral("d1.dat"));
    PutFile(path, ScrambledFile::scramble(plain));

    const auto decoded = DecodeBookText(plain, QStringLiteral("d1.dat"));
    const auto read = ReadBookText(path);
    Check(decoded.ok() == read.ok(), "ReadBookText and DecodeBookText disagree");
    if (decoded.ok()) {
        Check(*decoded == *read, "ReadBookText and DecodeBookText give other texts");
        Check(decoded->endsWith(KeyChar), "decoded text without the key character");
        const bool empty = plain.endsWith("!*&");
        Check(HardSectionEmpty(*decoded) == empty, "HardSectionEmpty is wrong");
        Check(HardSectionEmpty(QStringView(*decoded).last(qMin<qsizetype>(4, decoded->size()))) == empty,
              "HardSectionEmpty of the last four characters is wrong");
    } else {
        const qint64 offset = decoded.error().offset;
        Check(offset >= 0 && offset < qint64(size), "decode error offset outside the file",
              QString::number(offset) + QStringLiteral(" of ") + QString::number(size));
        Check(read.error().offset == offset, "ReadBookText reports another offset");
    }

    const int separators = int(plain.count("!*&"));
    for (const int unit : {-1, 0, 1, 2, 3, separators, separators + 1, separators + 2, 32767}) {
        const auto entries = ReadUnitEntries(path, unit);
        if (decoded.ok()) {
            const QList<WordEntry> whole = UnitEntries(*decoded, unit);
            Check(whole.size() <= MaxUnitEntries, "more than 50 entries in a unit");
            if (!entries.ok()) {
                Fail("ReadUnitEntries refused a unit of a book that decodes", entries.error().text());
            }
            Check(*entries == whole, "ReadUnitEntries and UnitEntries give other entries",
                  QStringLiteral("unit %1: %2 against %3").arg(unit).arg(entries->size()).arg(whole.size()));
        } else if (!entries.ok()) {
            // A bad code inside the unit is the one the whole-book decode finds first, or a later one.
            Check(entries.error().offset >= decoded.error().offset, "ReadUnitEntries reports a bad code too early");
        }
    }
    return 0;
}
