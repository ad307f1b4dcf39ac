// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

namespace xinghe {

/**
 * The order in which items 0 ... count - 1 come back after item 0's first showing: each new item
 * is brought in with the three before it, until item 0 has come three more times and every other
 * item four times. Empty for a count below 1. The learn order of a unit's words and the guided
 * plan's order of units are both made by it.
 */
QList<int> RepeatOrder(int count);

} // namespace xinghe
