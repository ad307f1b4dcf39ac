// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace xinghe {

QString HistoryModulePath() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../" XINGHE_MODULE_DIR "/xinghe-history.so"));
}

const HistoryModule* OpenHistoryModule(QString* why) {
    // Opened once and never unloaded: the window made from it lives until the program ends.
    static const HistoryModule* module = nullptr;
    if (module != nullptr) {
        return module;
    }
    const QString path = HistoryModulePath();
    if (!QFileInfo::exists(path)) {
        *why = QStringLiteral("找不到 %1，星河记词没有装全").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    QLibrary library(path);
    using Entry = const HistoryModule* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve("xinghe_history_module"));
    if (entry == nullptr) {
        *why = library.errorString();
        return nullptr;
    }
    const HistoryModule* found = entry();
    if (found == nullptr || found->version != HistoryModuleVersion) {
        *why = QStringLiteral("%1 是另一版本的模块").arg(QDir::toNativeSeparators(library.fileName()));
        return nullptr;
    }
    module = found;
    return module;
}

} // namespace xinghe
