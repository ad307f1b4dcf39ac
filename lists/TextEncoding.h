// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WordList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace xinghe::lists {

struct DecodedText {
    QByteArray utf8;  // the text without a byte order mark
    QString encoding; // ICU's name of the encoding it was read in: "UTF-8", "UTF-16LE", "GB18030", ...
};

/**
 * The text of a file in any encoding a learner's list comes in: a byte order mark decides (UTF-8,
 * UTF-16 LE or BE); bytes that are UTF-8 are UTF-8; otherwise ICU's charset detection picks the
 * encoding, GB18030 (which holds GBK) first whenever ICU finds it possible and the bytes read
 * as it. Bytes that read as no encoding are an error naming the line.
 */
ListResult<DecodedText> DecodeText(QByteArrayView bytes);

// UTF-8 bytes as text, a U+FEFF at their start included (QString::fromUtf8 would drop it, so a
// cell or line beginning with one would lose it).
QString Utf8Text(QByteArrayView utf8);

struct TextLine {
    int number = 0;      // from 1
    QByteArrayView utf8; // without its line break
};

// The lines of UTF-8 text, each without its "\n" or "\r\n"; a line break at the end of the text
// ends the last line rather than beginning an empty one.
QList<TextLine> SplitLines(QByteArrayView utf8);

} // namespace xinghe::lists
