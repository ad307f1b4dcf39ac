// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace xinghe {

enum class StudyMode { Learn = 0, Test = 1, Browse = 4 };

/**
 * What the study window remembers between its handlers. The words of the loaded unit and the
 * runs of learn and test mode are the study core's (study/). The current word book is always the
 * one of bookNo: its path is formed from the number, never kept.
 */
struct StudySession {
    QString title; // edition title from books.dat
    bool loadedOnce = false;
    bool readingAloud = false;
    int readNo = 0;
    int bookNo = 0;
    int unitNo = 0; // 1 ... unitCount, or HardSectionUnit; 0 after a used-up schedule (unit 1 is loaded)
    int unitCount = 0;
    // The loaded unit's words as lblWordCount counts them: a right answer in a test of the
    // difficult-word section takes one off. Browsing and background reading go this far.
    int wordCount = 0;
    QString bookTail; // last four characters of the word-book text when last tested
    // Start-up snapshots of the HideChn and PlanMode records, read once by the start-up and not
    // kept up to date: the current values are chkHearing's tick and the selected plan option.
    int hideChn = 0;
    int planMode = 0;
    bool newUnit = false;
    // The branch the input box's change and key handlings take: learn, test, or browse (the
    // spelling browsing writes into the box is no answer). Set by the learn and test entries and
    // by every browse tick; the other activities leave it as it was.
    StudyMode studyMode = StudyMode::Learn;
    int browseNo = 0;
};

} // namespace xinghe
