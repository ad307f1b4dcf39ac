// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePage.h"

#include "CodePageTable.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace xinghe::CodePage936 {

namespace {

using CodePage936Table::ConverterName;
using CodePage936Table::LoneFFChar;

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

DataError converterError(const QString& file, UErrorCode status) {
    return {file, QStringLiteral("无法使用代码页 936 转换器：%1").arg(QString::fromUtf8(u_errorName(status)))};
}

// ICU's own STOP callback for the encoding direction lets "default ignorable" characters the code
// page lacks (U+00AD, U+200B, U+FEFF, ...) vanish without an error; this one stops at every
// character it is called for, so no character is ever dropped.
void stopAtEveryCharacter(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                          UConverterCallbackReason, UErrorCode*) {}

// One strict converter, made on first use and reset before every call: the STOP callbacks turn
// every illegal, cut-off or unmappable sequence into an error instead of a substitute character.
UConverter* converter(UErrorCode& status) {
    thread_local ConverterPtr cached;
    if (!cached) {
        ConverterPtr made(ucnv_open(ConverterName, &status));
        if (U_FAILURE(status)) {
            return nullptr;
        }
        ucnv_setToUCallBack(made.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(made.get(), stopAtEveryCharacter, nullptr, nullptr, nullptr, &status);
        ucnv_setFallback(made.get(), false);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        cached = std::move(made);
    }
    ucnv_reset(cached.get());
    return cached.get();
}

// The byte offset of the character at `index` of the decoded bytes: every character is one
// byte below 0x80, 0x80 itself (the euro sign) and 0xFF, else a lead byte and a trail byte.
qint64 byteOffsetOf(QByteArrayView bytes, qsizetype index) {
    qint64 offset = 0;
    for (qsizetype i = 0; i < index && offset < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[offset]);
        offset += (b <= 0x80 || b == 0xFF) ? 1 : 2;
    }
    return offset;
}

// Reads `bytes` by the decode table, writing the characters to `out` unless it is null. The
// number of characters, or -1 when the bytes hold a byte or pair that is no code: the converter
// then names the error and its offset.
qsizetype readByTable(QByteArrayView bytes, char16_t* out) {
    using namespace CodePage936Table;
    const auto* const in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < size; ++written) {
        const unsigned char b = in[i];
        char16_t c = SingleByte[b];
        if (c != NoCode) {
            ++i;
        } else {
            if (b < FirstLead || b > LastLead || i + 1 == size) {
                return -1;
            }
            const unsigned char trail = in[i + 1];
            if (trail < FirstTrail || trail > LastTrail) {
                return -1;
            }
            c = DoubleByte[(b - FirstLead) * Trails + (trail - FirstTrail)];
            if (c == NoCode) {
                return -1;
            }
            i += 2;
        }
        if (out != nullptr) {
            out[written] = c;
        }
    }
    return written;
}

} // namespace

// Valid text, the common case, is read from the table; the converter (and the megabyte of ICU
// data it touches) is opened only for text with an error, to report it as it always has.
Result<QString> decode(QByteArrayView bytes, const QString& file) {
    if (bytes.isEmpty()) {
        return QString();
    }
    QString text(bytes.size(), Qt::Uninitialized);
    if (const qsizetype size = readByTable(bytes, reinterpret_cast<char16_t*>(text.data())); size >= 0) {
        text.resize(size);
        return text;
    }
    return decodeWithConverter(bytes, file);
}

Status validate(QByteArrayView bytes, const QString& file) {
    if (readByTable(bytes, nullptr) >= 0) {
        return {};
    }
    if (auto text = decodeWithConverter(bytes, file); !text) {
        return text.error();
    }
    return {};
}

Result<QString> decodeWithConverter(QByteArrayView bytes, const QString& file) {
    if (bytes.isEmpty()) {
        return QString();
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = converter(status);
    if (cnv == nullptr) {
        return converterError(file, status);
    }
    // Every code of the code page gives one UTF-16 unit, so the buffer holds the whole text; a
    // larger one is taken should a converter ever produce more.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    const char* const begin = bytes.data();
    const char* source = begin;
    const char* const sourceEnd = begin + bytes.size();
    qsizetype written = 0;
    for (;;) {
        status = U_ZERO_ERROR;
        UChar* const targetBegin = reinterpret_cast<UChar*>(text.data());
        UChar* target = targetBegin + written;
        ucnv_toUnicode(cnv, &target, targetBegin + text.size(), &source, sourceEnd, nullptr, true, &status);
        written = target - targetBegin;
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
        text.resize(2 * text.size());
    }
    if (U_FAILURE(status)) {
        char invalid[32];
        int8_t invalidLength = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(cnv, invalid, &invalidLength, &ignored);
        if (U_FAILURE(ignored)) {
            invalidLength = 0;
        }
        const qint64 offset = (source - begin) - invalidLength;
        // A lone 0xFF before the sequence that stopped the converter came through as its
        // private-use character: it is the first bad byte.
        const qsizetype lone = QStringView(text).first(written).indexOf(QChar(LoneFFChar));
        if (lone >= 0) {
            return DataError{file, QStringLiteral("含有代码页 936 中无效的字节"), byteOffsetOf(bytes, lone)};
        }
        const QString reason = status == U_TRUNCATED_CHAR_FOUND ? QStringLiteral("文本在一个双字节字符中间结束")
                                                                : QStringLiteral("含有代码页 936 中无效的字节");
        return DataError{file, reason, offset};
    }
    text.resize(written);
    if (const qsizetype at = text.indexOf(QChar(LoneFFChar)); at >= 0) {
        return DataError{file, QStringLiteral("含有代码页 936 中无效的字节"), byteOffsetOf(bytes, at)};
    }
    return text;
}

Result<QByteArray> encode(QStringView text, const QString& file) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = converter(status);
    if (cnv == nullptr) {
        return converterError(file, status);
    }
    if (text.isEmpty()) {
        return QByteArray();
    }
    if (const qsizetype at = text.indexOf(QChar(LoneFFChar)); at >= 0) {
        return DataError{file, QStringLiteral("含有代码页 936 无法表示的字符“%1”（U+F8F5）").arg(text[at])};
    }
    QByteArray bytes(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(cnv)), Qt::Uninitialized);
    const UChar* const begin = reinterpret_cast<const UChar*>(text.utf16());
    const UChar* source = begin;
    char* target = bytes.data();
    status = U_ZERO_ERROR;
    ucnv_fromUnicode(cnv, &target, bytes.data() + bytes.size(), &source, begin + text.size(), nullptr, true, &status);
    if (U_FAILURE(status)) {
        UChar invalid[32];
        int8_t invalidLength = sizeof invalid / sizeof invalid[0];
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars(cnv, invalid, &invalidLength, &ignored);
        if (U_FAILURE(ignored)) {
            invalidLength = 0;
        }
        const qsizetype at = qMax<qsizetype>(0, (source - begin) - invalidLength);
        const QStringView bad = text.mid(at, qMax<qsizetype>(1, invalidLength));
        QString codes;
        for (QChar c : bad) {
            codes += QLatin1Char(' ') + CodePoint(c.unicode());
        }
        return DataError{file, QStringLiteral("含有代码页 936 无法表示的字符“%1”（%2）").arg(bad, codes.trimmed())};
    }
    bytes.resize(target - bytes.data());
    return bytes;
}

} // namespace xinghe::CodePage936

namespace xinghe {

QString CodePoint(char32_t c) {
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace xinghe
