// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace xinghe {

/**
 * The signals that ask a program to end — SIGTERM (the desktop session ending, `kill`), SIGHUP
 * (its terminal closed) and SIGINT (Ctrl+C) — turned into `endRequested` on the event loop, so
 * the program ends the way closing its window does instead of dying where it stands. The handler
 * only writes a byte to a socket the event loop watches. A second signal, when the first was not
 * acted on, ends the program at once as usual. One object at a time.
 */
class EndSignals final : public QObject {
    Q_OBJECT

  public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override; // the signals act as usual again
    Q_DISABLE_COPY_MOVE(EndSignals)

  signals:
    void endRequested();

  private:
    void onReadable();

    int m_fds[2] = {-1, -1}; // written by the handler, read on the event loop
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace xinghe
