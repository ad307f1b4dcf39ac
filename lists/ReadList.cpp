// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a list: the text decoded, the format named or detected, the format's reader, then the
// duplicates merged and the units cut.
#include "Readers.h"

namespace xinghe::lists {

QString FormatName(Format format) {
    switch (format) {
    case Format::Tsv:
        return QStringLiteral("tsv");
    case Format::Csv:
        return QStringLiteral("csv");
    case Format::Anki:
        return QStringLiteral("anki");
    case Format::Mnemosyne:
        return QStringLiteral("mnemosyne");
    case Format::Kvtml:
        return QStringLiteral("kvtml");
    }
    return {};
}

std::optional<Format> FormatFromName(QStringView name) {
    for (const Format format : {Format::Tsv, Format::Csv, Format::Anki, Format::Mnemosyne, Format::Kvtml}) {
        if (name.compare(FormatName(format), Qt::CaseInsensitive) == 0) {
            return format;
        }
    }
    return std::nullopt;
}

ListResult<ImportedList> ReadList(const QByteArray& bytes, const ImportOptions& options) {
    if (options.unitSize < 1 || options.unitSize > MaxUnitSize) {
        return ListError{
            QStringLiteral("每单元的词数应在 1 到 %1 之间，而不是 %2").arg(MaxUnitSize).arg(options.unitSize)};
    }
    // XML states its own encoding; the reader of a KVTML file takes the bytes as they are.
    if (options.format == Format::Kvtml) {
        auto raw = ReadKvtml(bytes, options);
        if (!raw.ok()) {
            return raw.error();
        }
        return MergeDuplicatesAndCutUnits(std::move(raw).value(), Format::Kvtml, options.unitSize);
    }
    auto text = DecodeText(bytes);
    if (!text.ok()) {
        return text.error();
    }
    const Format format = options.format ? *options.format : DetectFormat(*text, options.fileName);
    ListResult<RawList> raw = ListError{};
    switch (format) {
    case Format::Tsv:
        raw = ReadTsv(*text, options);
        break;
    case Format::Csv:
        raw = ReadCsv(*text, options);
        break;
    case Format::Anki:
        raw = ReadAnki(*text, options);
        break;
    case Format::Mnemosyne:
        raw = ReadMnemosyne(*text, options);
        break;
    case Format::Kvtml:
        raw = ReadKvtml(bytes, options);
        break;
    }
    if (!raw.ok()) {
        return raw.error();
    }
    return MergeDuplicatesAndCutUnits(std::move(raw).value(), format, options.unitSize);
}

} // namespace xinghe::lists
