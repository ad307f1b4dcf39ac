// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace xinghe {

/** Where the record window and the study window go, their frames' top-left corners. */
struct SideBySide {
    QPoint record;
    QPoint study;
    friend bool operator==(const SideBySide&, const SideBySide&) = default;
};

/**
 * Places a window of the frame size `window` beside the study window's frame `study` on a screen
 * whose free area is `room`: to its right where that side has room, else to its left. Where
 * neither side has room but the screen is wide enough for both, the study window moves over as
 * little as it must and the window goes beside it: to its right, or to its left when the study
 * window stands clearly right of the middle (the room on its left more than an eighth of the
 * screen's width above the room on its right). On a screen too narrow for both, the study window
 * stays and the window goes against the screen's edge on the roomier side, covering as little of
 * the study window as it can. The window's top is the study window's, moved up as far as the
 * screen's bottom needs.
 */
SideBySide PlaceBeside(QSize window, QRect study, QRect room);

} // namespace xinghe
