// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xinghe-icon-pixels: draws the program's icon at each size the window gives the window system
// and writes the pixels as the C++ source of IconPixels.h, in QImage::Format_ARGB32. Run by the
// build; not installed.
#include "data/AtomicFile.h"
#include "look/AppIcon.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdio>

using namespace xinghe;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: xinghe-icon-pixels OUTPUT.cpp\n", stderr);
        return 2;
    }
    QByteArray out = "// Made by xinghe-icon-pixels from appicon::image. Do not edit.\n"
                     "#include \"look/IconPixels.h\"\n\n"
                     "namespace xinghe::appicon {\n\n"
                     "namespace {\n\n";
    QByteArray table = "const std::array<Pixels, WindowSizes.size()> Prebuilt{{\n";
    for (const int size : appicon::WindowSizes) {
        const QImage image = appicon::image(size).convertToFormat(QImage::Format_ARGB32);
        const QByteArray name = "Pixels" + QByteArray::number(size);
        out += "const quint32 " + name + '[' + QByteArray::number(size * size) + "] = {";
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                out += ((y * size + x) % 8 == 0) ? "\n   " : "";
                out += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
            }
        }
        out += "\n};\n\n";
        table += "    {" + QByteArray::number(size) + ", " + name + "},\n";
    }
    out += "} // namespace\n\n" + table + "}};\n\n} // namespace xinghe::appicon\n";

    const QString path = QString::fromLocal8Bit(argv[1]);
    if (const Status written = WriteFileAtomic(path, out); !written) {
        std::fprintf(stderr, "xinghe-icon-pixels: %s\n", qPrintable(written.error().text()));
        return 1;
    }
    return 0;
}
