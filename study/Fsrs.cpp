// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace xinghe {

namespace {

const auto& W = FsrsWeights;
constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500.0;
constexpr qint64 DayMs = 86400000;

// ts-fsrs rounds most intermediate results to 8 decimals with JavaScript's Math.round, which
// takes halves up (towards +infinity); the results match it only when every rounding does.
double JsRound(double x) {
    const double whole = std::floor(x);
    return x - whole >= 0.5 ? whole + 1.0 : whole;
}

double Round8(double x) {
    return JsRound(x * 1e8) / 1e8;
}

// The forgetting curve R(t, S) = (1 + factor * t / S) ^ decay, with decay = -w20 and the factor
// that makes R(S, S) = 0.9.
struct Curve {
    double decay = -W[20];
    double factor = Round8(std::exp(std::pow(decay, -1.0) * std::log(0.9)) - 1.0);
    // The interval, in multiples of the stability, after which R falls to the desired retention.
    double intervalModifier = Round8((std::pow(DesiredRetention, 1.0 / decay) - 1.0) / factor);
};

const Curve& TheCurve() {
    static const Curve curve;
    return curve;
}

double ForgettingCurve(double elapsedDays, double stability) {
    const Curve& c = TheCurve();
    return Round8(std::pow(1.0 + (c.factor * elapsedDays) / stability, c.decay));
}

int G(Grade grade) {
    return static_cast<int>(grade);
}

double InitDifficulty(Grade grade) {
    return Round8(W[4] - std::exp((G(grade) - 1) * W[5]) + 1.0);
}

double InitStability(Grade grade) {
    return std::max(W[static_cast<std::size_t>(G(grade) - 1)], 0.1);
}

// The new difficulty moves away from 10 less the nearer it is, then a little back to the
// first difficulty of an Easy answer.
double NextDifficulty(double d, Grade grade) {
    const double delta = -W[6] * (G(grade) - 3);
    const double next = d + Round8((delta * (10.0 - d)) / 9.0);
    return std::clamp(Round8(W[7] * InitDifficulty(Grade::Easy) + (1.0 - W[7]) * next), 1.0, 10.0);
}

double NextRecallStability(double d, double s, double r, Grade grade) {
    const double hardPenalty = grade == Grade::Hard ? W[15] : 1.0;
    const double easyBonus = grade == Grade::Easy ? W[16] : 1.0;
    return Round8(std::clamp(s * (1.0 + std::exp(W[8]) * (11.0 - d) * std::pow(s, -W[9]) *
                                            (std::exp((1.0 - r) * W[10]) - 1.0) * hardPenalty * easyBonus),
                             MinStability, MaxStability));
}

double NextForgetStability(double d, double s, double r) {
    return Round8(
        std::clamp(W[11] * std::pow(d, -W[12]) * (std::pow(s + 1.0, W[13]) - 1.0) * std::exp((1.0 - r) * W[14]),
                   MinStability, MaxStability));
}

struct Next {
    double stability = 0.0;
    double difficulty = 0.0;
};

// Without intra-day steps a lapse never raises the stability, and an answer on the same day
// (r = 1) leaves a remembered word's stability as it was.
Next NextState(const WordMemory& memory, double r, Grade grade) {
    if (memory.state == MemoryState::New) {
        return {InitStability(grade), std::clamp(InitDifficulty(grade), 1.0, 10.0)};
    }
    const double d = memory.difficulty;
    const double s = memory.stability;
    const double stability = grade == Grade::Again
                                 ? std::min(std::max(Round8(s), MinStability), NextForgetStability(d, s, r))
                                 : NextRecallStability(d, s, r, grade);
    return {stability, NextDifficulty(d, grade)};
}

int NextInterval(double stability) {
    const double days = JsRound(stability * TheCurve().intervalModifier);
    return static_cast<int>(std::min(std::max(1.0, days), static_cast<double>(MaximumIntervalDays)));
}

qint64 WallClockMs(const QDateTime& at) {
    return at.date().toJulianDay() * DayMs + at.time().msecsSinceStartOfDay();
}

} // namespace

WordMemory ReviewWord(const WordMemory& memory, const QDateTime& at, Grade grade) {
    const double elapsedDays =
        memory.state == MemoryState::New ? 0.0 : std::max<qint64>(0, memory.lastReview.date().daysTo(at.date()));
    const double r = memory.state == MemoryState::New ? 0.0 : ForgettingCurve(elapsedDays, memory.stability);

    // Each grade's interval is computed, and they are kept in order: Again no later than Hard,
    // and Hard, Good and Easy each at least a day later than the grade before. So with the default
    // weights a first Hard waits 2 days and a first Good 3, and Good can wait a day longer than
    // the maximum interval when Hard reaches it.
    std::array<Next, 4> next;
    std::array<int, 4> interval{};
    for (int g = 1; g <= 4; ++g) {
        next[g - 1] = NextState(memory, r, static_cast<Grade>(g));
        interval[g - 1] = NextInterval(next[g - 1].stability);
    }
    interval[0] = std::min(interval[0], interval[1]);
    for (int g = 1; g < 4; ++g) {
        interval[g] = std::max(interval[g], interval[g - 1] + 1);
    }

    const int chosen = G(grade) - 1;
    WordMemory after;
    after.state = MemoryState::Review;
    after.stability = next[chosen].stability;
    after.difficulty = next[chosen].difficulty;
    after.reps = memory.reps + 1;
    after.lapses = memory.lapses + (grade == Grade::Again && memory.state != MemoryState::New ? 1 : 0);
    after.lastReview = at;
    after.due = at.date().addDays(interval[chosen]);
    return after;
}

double Retrievability(const WordMemory& memory, const QDateTime& at) {
    if (memory.state == MemoryState::New) {
        return 0.0;
    }
    // Whole days of 24 hours between the two wall-clock times, 0 for a time before the answer.
    const qint64 ms = WallClockMs(at) - WallClockMs(memory.lastReview);
    const qint64 days = ms > 0 ? ms / DayMs : 0;
    return ForgettingCurve(static_cast<double>(days), Round8(memory.stability));
}

} // namespace xinghe
