// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one symbol the module xinghe-history.so gives the program: its table of functions.
#include "FrmHistory.h"
#include "HistoryModule.h"

namespace {

QWidget* Make(const QString& dataDir, xinghe::HistoryHost& host, std::function<QDate()> today) {
    return new xinghe::FrmHistory(dataDir, host, std::move(today));
}

void Show(QWidget* window, const QRect& beside) {
    static_cast<xinghe::FrmHistory*>(window)->showWindow(beside);
}

constexpr xinghe::HistoryModule Module{xinghe::HistoryModuleVersion, &Make, &Show};

} // namespace

extern "C" __attribute__((visibility("default"))) const xinghe::HistoryModule* xinghe_history_module() {
    return &Module;
}
