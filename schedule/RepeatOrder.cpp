// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RepeatOrder.h"

namespace xinghe {

QList<int> RepeatOrder(int count) {
    if (count < 1) {
        return {};
    }
    if (count == 1) {
        return {0, 0, 0};
    }
    if (count == 2) {
        return {1, 0, 1, 0, 1, 0, 1};
    }

    // A fixed opening, then one pass per window i ... i + 3 that brings in i + 3 and repeats the
    // three before it; the closing six give the last three items their remaining occurrences.
    QList<int> order{1, 0, 1, 0, 2};
    order.reserve(4 * count);
    for (int i = 0; i + 3 < count; ++i) {
        for (int k = i; k <= i + 3; ++k) {
            order.append(k);
        }
    }
    const int a = count - 3;
    const int b = count - 2;
    const int c = count - 1;
    order.append({a, b, c, b, c, c});
    return order;
}

} // namespace xinghe
