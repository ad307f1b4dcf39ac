// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Fsrs.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

namespace xinghe {

/** One word as the review knows it. Its memory is the same in every book. */
struct RememberedWord {
    WordMemory memory;
    int bookNo = 0;     // the book of its last answer, where its meaning is looked up first
    bool known = false; // marked 熟词: never offered for review
    int answers = 0;
    int wrong = 0;   // answers graded Again
    QDate lastWrong; // the day of the last of them
};

/** A word due for review, and its chance of remembering at the time asked. */
struct DueWord {
    QString word;
    const RememberedWord* remembered = nullptr;
    double retrievability = 0.0;
};

/** How the answered and known words stand on a day. */
struct MemoryStates {
    int learning = 0;   // answered, and put off for less than 21 days
    int remembered = 0; // put off for 21 days or more
    int known = 0;      // marked 熟词
};

/**
 * What the review knows of every word answered in a test, keyed by its exact English spelling
 * ("China" and "china" are two words), replayed from the record of study in order: each answer
 * moves the word's memory (FSRS), and a word marked known leaves the review until taken back.
 */
class WordMemories {
  public:
    // An answer at the local date and time `at` in book `bookNo`.
    void answer(const QString& word, int bookNo, const QDateTime& at, Grade grade);
    // Marks a word known (熟词), or takes it back. A word never answered is remembered as known
    // all the same.
    void setKnown(const QString& word, bool known);

    const RememberedWord* find(const QString& word) const;
    bool isKnown(const QString& word) const;
    const QHash<QString, RememberedWord>& words() const { return m_words; }

    // The words due on the day of `now` or before, known words left out, the least likely to be
    // remembered at `now` first (then the earliest due, then by spelling).
    QList<DueWord> due(const QDateTime& now) const;
    // The first day after `today` on which a word (not known) falls due; none when no word will.
    QDate nextDueAfter(QDate today) const;
    // Words falling due on each of the `days` days after `today`, by day (days without any included).
    QMap<QDate, int> forecast(QDate today, int days) const;
    MemoryStates states() const;
    // Known words, by spelling.
    QStringList knownWords() const;

  private:
    QHash<QString, RememberedWord> m_words;
};

// An interval of this many days or more makes a word remembered rather than learning.
inline constexpr int RememberedDays = 21;

} // namespace xinghe
