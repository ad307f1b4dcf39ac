// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>

#include <array>

namespace xinghe {

/**
 * The memory model of the review: FSRS-6 as its reference implementation, ts-fsrs 5.4, computes
 * it with fuzz off and no intra-day learning steps. Every answer moves a word straight to the
 * review state; two answers on one calendar day count 0 days apart, and days are the learner's
 * local dates: only the date and time of day of a QDateTime are read, never its time zone.
 */

/** The default FSRS-6 weights w0 ... w20, as ts-fsrs 5.4 ships them. */
inline constexpr std::array<double, 21> FsrsWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                       0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                       1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
/** The chance of remembering a word on its due day that the intervals aim at. */
inline constexpr double DesiredRetention = 0.9;
/** No word is put off for longer than this many days. */
inline constexpr int MaximumIntervalDays = 36500;

/** How the learner answered a word. The dictation gives Again, Hard and Good, never Easy. */
enum class Grade {
    Again = 1, // wrong, or revealed with "?"
    Hard = 2,  // right after the word was said again
    Good = 3,  // right at the first hearing
    Easy = 4,
};

/** ts-fsrs's card states, with its numbers; learning and relearning need intra-day steps. */
enum class MemoryState { New = 0, Review = 2 };

/** What the model knows of one word. A default value is a word never reviewed. */
struct WordMemory {
    MemoryState state = MemoryState::New;
    double stability = 0.0;  // days until the chance of remembering falls to 90 %
    double difficulty = 0.0; // 1 (easiest) ... 10
    int reps = 0;            // answers so far
    int lapses = 0;          // Again answers after the first answer
    QDateTime lastReview;    // the last answer's local date and time
    QDate due;               // the local day the word is due again
};

/**
 * The memory after an answer given at the local date and time `at`. An answer dated before the
 * last one counts as given on the same day (ts-fsrs refuses it).
 */
WordMemory ReviewWord(const WordMemory& memory, const QDateTime& at, Grade grade);

/**
 * The chance of remembering the word at the local date and time `at`, 0 for a word never
 * reviewed. As ts-fsrs's get_retrievability, it counts whole 24-hour periods since the last
 * answer, not calendar days.
 */
double Retrievability(const WordMemory& memory, const QDateTime& at);

} // namespace xinghe
