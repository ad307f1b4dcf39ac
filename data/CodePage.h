// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace xinghe {

/**
 * Code page 936 (GBK as Windows has it: 0x80 is the euro sign, user-defined codes included),
 * converted strictly. Decoding stops at an illegal or cut-off sequence (a lone 0xFF included) and
 * reports its byte offset; encoding a character the code page lacks is an error, never a "?".
 * The conversion is ICU's; valid text is decoded from a table made from ICU's converter at build
 * time, and the converter is opened only for text with an error and for encoding.
 */
namespace CodePage936 {

// `file` only names the file in the error; the conversion itself works on bytes.
Result<QString> decode(QByteArrayView bytes, const QString& file = {});
Result<QByteArray> encode(QStringView text, const QString& file = {});
// Whether `bytes` decode, without making their text: decode()'s error when they do not.
Status validate(QByteArrayView bytes, const QString& file = {});

// The same decoding by ICU's converter alone: decode() gives exactly its text, or its error and
// offset. For checking the table.
Result<QString> decodeWithConverter(QByteArrayView bytes, const QString& file = {});

} // namespace CodePage936

// How a message names a character: "U+00E9", "U+1F600", in upper-case hexadecimal.
QString CodePoint(char32_t c);

} // namespace xinghe
