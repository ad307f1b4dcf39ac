// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace xinghe {

/** A test's score as the learner sees it. */
struct TestScore {
    int percent = 0; // N: right / total * 100 to the nearest integer, a half to the even neighbour
    QString grade;   // the graded text shown in place of the meaning
    // Passed at 70 % of the words asked. The grade and the pass follow the exact ratio, not N:
    // 16 right of 23 shows 70 and fails.
    bool passed = false;
};

// The score of `right` answers of `total` words asked; a total below 1 scores as no answer right.
TestScore ScoreTest(int right, int total);

} // namespace xinghe
