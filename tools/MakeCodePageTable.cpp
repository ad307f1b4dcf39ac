// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xinghe-codepage-table: writes the C++ source of code page 936's decode table (CodePageTable.h)
// from ICU's converter, decoding every single byte and every lead/trail pair strictly. Run by
// the build; not installed.
#include "data/AtomicFile.h"
#include "data/CodePageTable.h"

#include <QByteArray>
#include <QString>

#include <unicode/uclean.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <cstdio>

using namespace xinghe;
using namespace xinghe::CodePage936Table;

namespace {

// What `bytes` decode to when they are exactly one code giving one UTF-16 unit; NoCode for
// anything else (an error, a cut-off sequence, more characters, the lone-0xFF character).
char16_t decodeOne(UConverter* converter, const char* bytes, int size) {
    ucnv_reset(converter);
    UChar out[4];
    UChar* target = out;
    const char* source = bytes;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &target, out + 4, &source, bytes + size, nullptr, true, &status);
    if (U_FAILURE(status) || target - out != 1 || source != bytes + size || out[0] == LoneFFChar) {
        return NoCode;
    }
    return out[0];
}

void appendTable(QByteArray& out, const char* declaration, const char16_t* values, int count) {
    out += declaration;
    out += " = {";
    for (int i = 0; i < count; ++i) {
        out += (i % 12 == 0) ? "\n   " : "";
        out += ' ';
        out += QByteArray("0x") + QByteArray::number(values[i], 16).rightJustified(4, '0') + ',';
    }
    out += "\n};\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: xinghe-codepage-table OUTPUT.cpp\n", stderr);
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(ConverterName, &status);
    if (U_SUCCESS(status)) {
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFallback(converter, false);
    }
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "xinghe-codepage-table: cannot open ICU's %s: %s\n", ConverterName, u_errorName(status));
        return 1;
    }

    static char16_t single[256];
    static char16_t pairs[(LastLead - FirstLead + 1) * Trails];
    int singleCodes = 0;
    int pairCodes = 0;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        single[b] = decodeOne(converter, &byte, 1);
        singleCodes += single[b] != NoCode;
    }
    for (int lead = FirstLead; lead <= LastLead; ++lead) {
        for (int trail = FirstTrail; trail <= LastTrail; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t& code = pairs[(lead - FirstLead) * Trails + (trail - FirstTrail)];
            code = decodeOne(converter, pair, 2);
            pairCodes += code != NoCode;
        }
    }
    ucnv_close(converter);
    u_cleanup();

    QByteArray out = "// Made by xinghe-codepage-table from ICU's " + QByteArray(ConverterName) +
                     " converter: " + QByteArray::number(singleCodes) + " single-byte and " +
                     QByteArray::number(pairCodes) +
                     " two-byte codes. Do not edit.\n"
                     "#include \"data/CodePageTable.h\"\n\n"
                     "namespace xinghe::CodePage936Table {\n\n";
    appendTable(out, "const char16_t SingleByte[256]", single, 256);
    out += '\n';
    appendTable(out, "const char16_t DoubleByte[(LastLead - FirstLead + 1) * Trails]", pairs,
                static_cast<int>(sizeof pairs / sizeof pairs[0]));
    out += "\n} // namespace xinghe::CodePage936Table\n";

    const QString path = QString::fromLocal8Bit(argv[1]);
    if (const Status written = WriteFileAtomic(path, out); !written) {
        std::fprintf(stderr, "xinghe-codepage-table: %s\n", qPrintable(written.error().text()));
        return 1;
    }
    return 0;
}
