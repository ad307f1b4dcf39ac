// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FrmMain.h"
#include "support/DataFolderBuilder.h"
#include "support/FakeClock.h"
#include "support/RecordingOpener.h"
#include "support/RecordingSpeech.h"
#include "support/RecordingWaiter.h"
#include "support/ScriptedMessageBoxes.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace xinghe::test {

/**
 * The study window of the tests: a data folder built in code (`data`, in a temporary folder),
 * and a window on it with every fake the window takes: recorded speech, scripted message boxes,
 * a waiter that does not block, an opener that only records and a clock that stands still until
 * moved. Write the folder, then start().
 */
class StudyWindow {
  public:
    StudyWindow() : data(tmp.path() + QStringLiteral("/data")) {}

    // Creates the window and runs its start-up.
    FrmMain& start() {
        window = std::make_unique<FrmMain>(data.dir(), speech, boxes, waiter, opener, clock);
        window->startUp();
        return *window;
    }

    // The window's control (or action, timer, ...) of that name.
    template <typename W> W* find(const char* name) const { return find<W>(QString::fromLatin1(name)); }
    template <typename W> W* find(const QString& name) const {
        auto* widget = window->findChild<W*>(name);
        if (widget == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return widget;
    }

    const StudySession& session() const { return window->session(); }
    // The study core's state in the window: the loaded unit's words and the two runs.
    const UnitWords& words() const { return window->words(); }
    const LearnRun& learn() const { return window->learnRun(); }
    const TestRun& test() const { return window->testRun(); }

    QTemporaryDir tmp;
    DataFolderBuilder data;
    RecordingSpeech speech;
    ScriptedMessageBoxes boxes;
    RecordingWaiter waiter;
    RecordingOpener opener;
    FakeClock clock;
    std::unique_ptr<FrmMain> window; // goes first, before the fakes it uses
};

} // namespace xinghe::test
