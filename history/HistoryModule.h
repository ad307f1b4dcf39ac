// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryHost.h"

#include <QDate>
#include <QString>

#include <functional>

class QRect;
class QWidget;

namespace xinghe {

/**
 * The window 学习记录 is built as a module of its own, xinghe-history.so, with Qt Charts behind it,
 * and opened at the window's first opening: starting the program loads none of it. The module
 * gives one table of functions through the symbol `xinghe_history_module`.
 */
struct HistoryModule {
    int version; // HistoryModuleVersion of the module's build; another is not used
    // Makes the window, not shown, reading the record of `dataDir`; `today` gives the day the
    // figures count up to. The caller owns the window.
    QWidget* (*make)(const QString& dataDir, HistoryHost& host, std::function<QDate()> today);
    // Shows the window without blocking, raised and active; the first time beside `beside`.
    void (*show)(QWidget* window, const QRect& beside);
};

inline constexpr int HistoryModuleVersion = 1;

// Where the program looks for the module: lib/<multiarch triplet>/xinghe/xinghe-history.so in the
// parent of the running program's folder (/usr/bin → /usr/lib/x86_64-linux-gnu/xinghe; in a build
// tree, bin/ and tests/ → lib/x86_64-linux-gnu/xinghe).
QString HistoryModulePath();

// The module, opened at the first call and kept open; null, with `why` set to a text for the
// learner, when it cannot be opened or is of another version.
const HistoryModule* OpenHistoryModule(QString* why);

} // namespace xinghe
