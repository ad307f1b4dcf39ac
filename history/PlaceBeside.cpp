// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaceBeside.h"

#include <algorithm>

namespace xinghe {

SideBySide PlaceBeside(QSize window, QRect study, QRect room) {
    const int top = std::clamp(study.top(), room.top(), std::max(room.top(), room.bottom() + 1 - window.height()));
    const int roomRight = room.right() - study.right();
    const int roomLeft = study.left() - room.left();
    QPoint place = study.topLeft();
    int left = 0;
    if (window.width() <= roomRight) {
        left = study.right() + 1;
    } else if (window.width() <= roomLeft) {
        left = study.left() - window.width();
    } else if (window.width() + study.width() <= room.width()) {
        // A study window about in the middle keeps the window on its right, as with room there.
        if (roomLeft - roomRight <= room.width() / 8) {
            place.setX(room.right() + 1 - window.width() - study.width());
            left = place.x() + study.width();
        } else {
            place.setX(room.left() + window.width());
            left = room.left();
        }
    } else if (roomRight >= roomLeft) {
        left = std::max(room.left(), room.right() + 1 - window.width());
    } else {
        left = room.left();
    }
    return {QPoint(left, top), place};
}

} // namespace xinghe
