// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ucsdet.h>

#include <QList>
#include <QStringDecoder>

#include <memory>
#include <optional>

namespace xinghe::lists {

namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
struct DetectorCloser {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

// ICU's detector looks at this much of a file; a word list shows its encoding in its first lines.
constexpr qsizetype DetectionSample = 64 * 1024;
// ICU gives every multi-byte candidate it cannot rule out this confidence or less.
constexpr int BaselineConfidence = 10;

const QString Gb18030 = QStringLiteral("GB18030");

struct Strict {
    QString text;
    int badLine = 0; // the line of the first byte that does not read, 0 when all read
};

// The bytes in `charset`, read strictly: a byte sequence the encoding does not have stops the
// reading and names its line. Empty when ICU has no such converter.
std::optional<Strict> ReadStrictly(QByteArrayView bytes, const char* charset) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(charset, &status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Every encoding read here gives at most one UTF-16 unit a byte.
    Strict out;
    out.text.resize(bytes.size() + 1);
    auto* target = reinterpret_cast<UChar*>(out.text.data());
    UChar* const targetStart = target;
    const char* source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, targetStart + out.text.size(), &source, bytes.data() + bytes.size(),
                   nullptr, true, &status);
    out.text.truncate(target - targetStart);
    if (U_FAILURE(status)) {
        out.badLine = int(out.text.count(QLatin1Char('\n'))) + 1;
    }
    return out;
}

ListError Unreadable(int line, const QString& what) {
    return ListError{QStringLiteral("第 %1 行：不是正确的 %2 文本").arg(line).arg(what), line};
}

ListResult<DecodedText> FromCharset(QByteArrayView bytes, const QString& charset) {
    auto strict = ReadStrictly(bytes, charset.toLatin1().constData());
    if (!strict) {
        return ListError{QStringLiteral("无法使用 %1 转换器").arg(charset)};
    }
    if (strict->badLine > 0) {
        return Unreadable(strict->badLine, charset);
    }
    return DecodedText{strict->text.toUtf8(), charset};
}

// The first line that is not UTF-8.
int FirstBadUtf8Line(QByteArrayView bytes) {
    auto strict = ReadStrictly(bytes, "UTF-8");
    return strict ? qMax(strict->badLine, 1) : 1;
}

struct Candidate {
    QString name;
    int confidence = 0;
};

QList<Candidate> DetectedCharsets(QByteArrayView bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status)) {
        return {};
    }
    const QByteArrayView sample = bytes.first(qMin(bytes.size(), DetectionSample));
    ucsdet_setText(detector.get(), sample.data(), int32_t(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    QList<Candidate> candidates;
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        candidates.append(Candidate{QString::fromLatin1(ucsdet_getName(matches[i], &status)),
                                    ucsdet_getConfidence(matches[i], &status)});
    }
    return candidates;
}

} // namespace

ListResult<DecodedText> DecodeText(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArrayView rest = bytes.sliced(3);
        if (!rest.isValidUtf8()) {
            return Unreadable(FirstBadUtf8Line(rest), QStringLiteral("UTF-8"));
        }
        return DecodedText{rest.toByteArray(), QStringLiteral("UTF-8")};
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return FromCharset(bytes.sliced(2), QStringLiteral("UTF-16LE"));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return FromCharset(bytes.sliced(2), QStringLiteral("UTF-16BE"));
    }
    if (bytes.isValidUtf8()) {
        return DecodedText{bytes.toByteArray(), QStringLiteral("UTF-8")};
    }

    // Not UTF-8. A Chinese sheet saved by Excel or WPS is GBK, which ICU reports as GB18030, but
    // on a short list ICU often ranks a Latin code page higher: GB18030 goes first whenever ICU
    // lists it and no Big5 reading is more likely. Then Big5 and UTF-16 without a byte order mark,
    // when ICU is sure of them. A single-byte code page cannot hold the Chinese meanings, and
    // would read any bytes at all, so it is never taken.
    const QList<Candidate> candidates = DetectedCharsets(bytes);
    int gbConfidence = -1;
    int big5Confidence = -1;
    for (const Candidate& candidate : candidates) {
        if (candidate.name == Gb18030) {
            gbConfidence = qMax(gbConfidence, candidate.confidence);
        } else if (candidate.name == QLatin1String("Big5")) {
            big5Confidence = qMax(big5Confidence, candidate.confidence);
        }
    }
    QStringList order;
    if (gbConfidence >= 0 && gbConfidence >= big5Confidence) {
        order.append(Gb18030);
    }
    const QStringList others{QStringLiteral("Big5"), QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE")};
    for (const Candidate& candidate : candidates) {
        if (candidate.confidence > BaselineConfidence && others.contains(candidate.name) &&
            !order.contains(candidate.name)) {
            order.append(candidate.name);
        }
    }
    for (const QString& charset : order) {
        auto decoded = FromCharset(bytes, charset);
        if (decoded.ok()) {
            return decoded;
        }
    }
    const int line = FirstBadUtf8Line(bytes);
    return ListError{QStringLiteral("第 %1 行：无法识别文字编码（不是 UTF-8，也不是 GBK/GB18030）").arg(line), line};
}

QString Utf8Text(QByteArrayView utf8) {
    if (!utf8.startsWith("\xEF\xBB\xBF")) {
        return QString::fromUtf8(utf8); // the quick way, for every cell and line but a rare one
    }
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

QList<TextLine> SplitLines(QByteArrayView utf8) {
    QList<TextLine> lines;
    int number = 0;
    qsizetype start = 0;
    while (start < utf8.size()) {
        ++number;
        qsizetype end = utf8.indexOf('\n', start);
        if (end < 0) {
            end = utf8.size();
        }
        QByteArrayView line = utf8.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        lines.append(TextLine{number, line});
    }
    return lines;
}

} // namespace xinghe::lists
