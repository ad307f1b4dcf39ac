// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordBook.h"

#include "AtomicFile.h"
#include "CodePage.h"
#include "WholeFile.h"

#include <cstring>
#include <limits>

namespace xinghe {

namespace {

DataError noHardSection(const QString& path) {
    return {FileNameOf(path), QStringLiteral("词库中没有“%1”，因而没有难点部分").arg(UnitSeparator)};
}

void xorWithKey(char* data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        data[i] = static_cast<char>(data[i] ^ ScrambleKey);
    }
}

/**
 * A separator as it is stored, each byte XOR the key. Its characters lie below 0x40, where code
 * page 936 has no trail bytes, so the stored bytes hold this form exactly where the text holds
 * the separator, and they can be searched without unscrambling them.
 */
struct StoredSeparator {
    explicit constexpr StoredSeparator(QByteArrayView plain)
        : first(static_cast<char>(plain[0] ^ ScrambleKey)), second(static_cast<char>(plain[1] ^ ScrambleKey)),
          third(static_cast<char>(plain[2] ^ ScrambleKey)) {}

    // Where the separator starts in bytes[from, end), or -1. Its first character is rare in
    // word books ('!' or '?'), so memchr runs over most of the bytes at memory speed.
    qsizetype findIn(QByteArrayView bytes, qsizetype from, qsizetype end) const {
        const char* const data = bytes.data();
        const qsizetype lastStart = end - SeparatorLength;
        for (qsizetype at = from; at <= lastStart; ++at) {
            const void* hit =
                std::memchr(data + at, static_cast<unsigned char>(first), static_cast<size_t>(lastStart - at + 1));
            if (hit == nullptr) {
                break;
            }
            at = static_cast<const char*>(hit) - data;
            if (data[at + 1] == second && data[at + 2] == third) {
                return at;
            }
        }
        return -1;
    }

    char first;
    char second;
    char third;
};

constexpr StoredSeparator StoredUnitSeparator(UnitSeparatorBytes);
constexpr StoredSeparator StoredEntrySeparator(EntrySeparatorBytes);

// The entries of a unit's text, in file order: up to 50, each a word and a meaning closed by the
// entry separator; a remainder without its closing separator is no entry.
QList<WordEntry> parseEntries(QStringView rest) {
    QList<WordEntry> entries;
    while (entries.size() < MaxUnitEntries) {
        const qsizetype engEnd = rest.indexOf(EntrySeparator);
        if (engEnd < 0) {
            break;
        }
        const qsizetype chnStart = engEnd + SeparatorLength;
        const qsizetype chnEnd = rest.indexOf(EntrySeparator, chnStart);
        if (chnEnd < 0) {
            break; // a meaning without its closing separator is no entry
        }
        entries.append({rest.first(engEnd).toString(), rest.sliced(chnStart, chnEnd - chnStart).toString()});
        rest = rest.sliced(chnEnd + SeparatorLength);
    }
    return entries;
}

} // namespace

namespace ScrambledFile {

QByteArray scramble(QByteArray bytes) {
    xorWithKey(bytes.data(), bytes.size());
    return bytes;
}

Result<QByteArray> read(const QString& path) {
    auto stored = ReadWholeFile(path);
    if (!stored) {
        return stored.error();
    }
    return scramble(std::move(stored).value());
}

Status writeAtomic(const QString& path, QByteArray plain) {
    return WriteFileAtomic(path, scramble(std::move(plain)));
}

} // namespace ScrambledFile

QString SeparatorProblem(QStringView text) {
    if (text.contains(UnitSeparator)) {
        return QStringLiteral("含有单元分隔符“%1”").arg(UnitSeparator);
    }
    if (text.contains(EntrySeparator)) {
        return QStringLiteral("含有词条分隔符“%1”").arg(EntrySeparator);
    }
    return {};
}

QString ControlCharacterProblem(QChar c, bool lineBreaks) {
    const bool lineBreak = c == QLatin1Char('\r') || c == QLatin1Char('\n');
    if ((c.unicode() < 0x20 || c.unicode() == 0x7F) && !(lineBreaks && lineBreak)) {
        return QStringLiteral("含有控制字符 %1").arg(CodePoint(c.unicode()));
    }
    return {};
}

QString StoredTextProblem(const QString& text, bool lineBreaks) {
    if (QString problem = SeparatorProblem(text); !problem.isEmpty()) {
        return problem;
    }
    for (const QChar c : text) {
        if (QString problem = ControlCharacterProblem(c, lineBreaks); !problem.isEmpty()) {
            return problem;
        }
    }
    if (auto bytes = CodePage936::encode(text); !bytes) {
        return bytes.error().reason; // names the character
    }
    return {};
}

QString NewBookText(const QList<WordEntry>& entries, int unitSize) {
    QString text;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const WordEntry& entry = entries.at(i);
        text += entry.eng + EntrySeparator + entry.chn + EntrySeparator;
        if ((i + 1) % unitSize == 0 || i + 1 == entries.size()) {
            text += UnitSeparator;
        }
    }
    return text;
}

QString BookText(const QList<QList<WordEntry>>& units, const QList<WordEntry>& hard) {
    QString text;
    auto append = [&text](const QList<WordEntry>& entries) {
        for (const WordEntry& entry : entries) {
            text += entry.eng + EntrySeparator + entry.chn + EntrySeparator;
        }
    };
    for (const QList<WordEntry>& unit : units) {
        append(unit);
        text += UnitSeparator;
    }
    append(hard);
    return text;
}

QString WordBookFileName(int bookNo) {
    return QStringLiteral("d%1.dat").arg(bookNo);
}

Result<QString> DecodeBookText(QByteArrayView plain, const QString& file) {
    auto text = CodePage936::decode(plain, file);
    if (!text) {
        return text.error();
    }
    QString decoded = std::move(text).value();
    decoded.append(KeyChar);
    return decoded;
}

Result<QString> ReadBookText(const QString& bookPath) {
    const auto plain = ScrambledFile::read(bookPath);
    if (!plain) {
        return plain.error();
    }
    return DecodeBookText(*plain, FileNameOf(bookPath));
}

Status CheckBookText(const QString& bookPath) {
    const auto plain = ScrambledFile::read(bookPath);
    if (!plain) {
        return plain.error();
    }
    return CodePage936::validate(*plain, FileNameOf(bookPath));
}

namespace {

// The segment of the text to take for `unit`, counting the units from 1: the difficult-word section
// is the segment after the last unit, found by going past every unit separator.
int lastSegmentFor(int unit) {
    return unit == HardSectionUnit ? std::numeric_limits<int>::max() : unit;
}

} // namespace

QList<WordEntry> UnitEntries(QStringView text, int unit) {
    QStringView rest = text;
    for (int i = 1; i < lastSegmentFor(unit); ++i) {
        const qsizetype at = rest.indexOf(UnitSeparator);
        if (at < 0) {
            break; // a unit above the last gives the difficult-word section
        }
        rest = rest.sliced(at + SeparatorLength);
    }
    if (const qsizetype end = rest.indexOf(UnitSeparator); end >= 0) {
        rest = rest.first(end);
    }
    return parseEntries(rest);
}

QList<QList<WordEntry>> BookUnits(QStringView text) {
    QList<QList<WordEntry>> units;
    QStringView rest = text;
    for (;;) {
        const qsizetype end = rest.indexOf(UnitSeparator);
        units.append(parseEntries(end < 0 ? rest : rest.first(end)));
        if (end < 0) {
            return units;
        }
        rest = rest.sliced(end + SeparatorLength);
    }
}

Result<QList<WordEntry>> ReadUnitEntries(const QString& bookPath, int unit) {
    auto read = ReadWholeFile(bookPath);
    if (!read) {
        return read.error();
    }
    QByteArray stored = std::move(read).value();
    const qsizetype size = stored.size();

    // The unit's bytes, found as UnitEntries finds its text.
    qsizetype start = 0;
    for (int i = 1; i < lastSegmentFor(unit); ++i) {
        const qsizetype at = StoredUnitSeparator.findIn(stored, start, size);
        if (at < 0) {
            break; // a unit above the last gives the difficult-word section
        }
        start = at + SeparatorLength;
    }
    const qsizetype separator = StoredUnitSeparator.findIn(stored, start, size);
    const qsizetype unitEnd = separator < 0 ? size : separator;

    // Only the first 50 entries are used: when the unit holds that many, the text to decode ends
    // with the 100th entry separator.
    qsizetype from = start;
    int found = 0;
    for (; found < 2 * MaxUnitEntries; ++found) {
        const qsizetype at = StoredEntrySeparator.findIn(stored, from, unitEnd);
        if (at < 0) {
            break;
        }
        from = at + SeparatorLength;
    }
    const qsizetype end = found == 2 * MaxUnitEntries ? from : unitEnd;
    // A unit that ends in the first byte of a two-byte character is decoded with the '!' after
    // it, so the bad pair is reported as a decode of the whole book reports it.
    const qsizetype decodeEnd = end == separator ? end + 1 : end;

    char* const plain = stored.data() + start;
    xorWithKey(plain, decodeEnd - start);
    auto text = CodePage936::decode(QByteArrayView(plain, decodeEnd - start), FileNameOf(bookPath));
    if (!text) {
        DataError error = text.error();
        if (error.offset >= 0) {
            error.offset += start; // counted from the start of the file
        }
        return error;
    }
    QStringView unitText(*text);
    if (decodeEnd != end) {
        unitText.chop(1); // the '!'
    }
    return parseEntries(unitText);
}

bool HardSectionEmpty(QStringView text) {
    return text.size() >= SeparatorLength + 1 && text.back() == KeyChar &&
           text.sliced(text.size() - SeparatorLength - 1, SeparatorLength) == UnitSeparator;
}

Result<HardAppend> AppendHardEntry(const QString& bookPath, const QString& eng, const QString& chn) {
    const auto plain = ScrambledFile::read(bookPath);
    if (!plain) {
        return plain.error();
    }
    const auto text = DecodeBookText(*plain, FileNameOf(bookPath));
    if (!text) {
        return text.error();
    }
    const qsizetype last = text->lastIndexOf(UnitSeparator);
    if (last < 0) {
        return noHardSection(bookPath);
    }
    // The section and the key character after it, in pieces split at every entry separator:
    // k whole entries give 2k + 1 pieces.
    const QStringView section = QStringView(*text).sliced(last + SeparatorLength);
    if (section.count(EntrySeparator) >= 2 * MaxHardEntries) {
        return HardAppend::Full;
    }
    if (eng.isEmpty()) {
        return HardAppend::NotAdded;
    }
    for (qsizetype from = 0;;) {
        const qsizetype end = section.indexOf(EntrySeparator, from);
        const QStringView piece = section.sliced(from, (end < 0 ? section.size() : end) - from);
        if (piece.contains(eng)) {
            return HardAppend::Present;
        }
        if (end < 0) {
            break;
        }
        from = end + SeparatorLength;
    }

    // Appending behind a remainder that is no whole entry would run the new entry into it.
    const QStringView stored = section.chopped(1);
    if (section.count(EntrySeparator) % 2 != 0 || !(stored.isEmpty() || stored.endsWith(EntrySeparator))) {
        return DataError{FileNameOf(bookPath), QStringLiteral("难点部分的最后一个词条不完整，不能再加入新词")};
    }
    for (const QString& part : {eng, chn}) {
        if (part.contains(EntrySeparator) || part.contains(UnitSeparator)) {
            return DataError{FileNameOf(bookPath), QStringLiteral("单词或词义“%1”含有分隔符，不能加入难点").arg(part)};
        }
    }
    const auto entry = CodePage936::encode(eng + EntrySeparator + chn + EntrySeparator, FileNameOf(bookPath));
    if (!entry) {
        return entry.error();
    }
    // The whole book is written anew with the entry at its end: an append in place that a crash
    // or a full disk cuts short would leave the book ending inside an entry or a character.
    if (Status written = ScrambledFile::writeAtomic(bookPath, *plain + *entry); !written) {
        return written.error();
    }
    return HardAppend::Added;
}

Result<int> DeleteHardEntry(const QString& bookPath, const QString& eng, const QString& chn) {
    const auto plain = ScrambledFile::read(bookPath);
    if (!plain) {
        return plain.error();
    }
    // A book that does not decode cleanly is never rewritten.
    if (const auto text = DecodeBookText(*plain, FileNameOf(bookPath)); !text) {
        return text.error();
    }
    const QByteArrayView bytes(*plain);
    const qsizetype last = bytes.lastIndexOf(UnitSeparatorBytes);
    if (last < 0) {
        return noHardSection(bookPath);
    }
    const auto engBytes = CodePage936::encode(eng, FileNameOf(bookPath));
    if (!engBytes) {
        return engBytes.error();
    }
    const auto chnBytes = CodePage936::encode(chn, FileNameOf(bookPath));
    if (!chnBytes) {
        return chnBytes.error();
    }

    // Whole entries from the start of the section; an entry is dropped only when both its word
    // and its meaning are equal, so a longer word ending in `eng` is never cut apart. The bytes
    // are compared: every code converts both ways, so equal bytes are equal text.
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype pos = last + SeparatorLength;
    out.append(bytes.first(pos));
    int removed = 0;
    for (;;) {
        const qsizetype engEnd = bytes.indexOf(EntrySeparatorBytes, pos);
        if (engEnd < 0) {
            break;
        }
        const qsizetype chnStart = engEnd + SeparatorLength;
        const qsizetype chnEnd = bytes.indexOf(EntrySeparatorBytes, chnStart);
        if (chnEnd < 0) {
            break;
        }
        const qsizetype next = chnEnd + SeparatorLength;
        if (bytes.sliced(pos, engEnd - pos) == *engBytes && bytes.sliced(chnStart, chnEnd - chnStart) == *chnBytes) {
            ++removed;
        } else {
            out.append(bytes.sliced(pos, next - pos));
        }
        pos = next;
    }
    // A trailing remainder that is no whole entry stays byte for byte.
    out.append(bytes.sliced(pos));

    if (removed == 0) {
        return 0; // nothing to take out: the book keeps its bytes untouched
    }
    if (Status written = ScrambledFile::writeAtomic(bookPath, out); !written) {
        return written.error();
    }
    return removed;
}

} // namespace xinghe
