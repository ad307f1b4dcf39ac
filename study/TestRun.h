// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Fsrs.h"
#include "TestScore.h"
#include "UnitWords.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace xinghe {

/** How a test word was answered. */
enum class AnswerOutcome {
    Right,    // typed right, without "?"
    Wrong,    // typed otherwise, or nothing
    Revealed, // "?" showed the word first: it counts as missed, even when then typed right
    NoWord,   // there was no word at the position (an empty slot): nothing to miss
};

/** One answer of a test, as the test decided it. */
struct TestAnswer {
    WordEntry word;   // the word at the position answered, in the words loaded at the answer
    int position = 0; // from 1
    AnswerOutcome outcome = AnswerOutcome::Wrong;
    bool typedRight = false; // the input was the word; counts for the score, also after "?"
    int timesSaid = 0;       // sayings of the word asked before the answer: the first and every repeat
    qint64 seconds = 0;      // from the word's first saying to the answer

    // A missed word goes into the book's difficult-word section.
    bool missed() const { return outcome == AnswerOutcome::Wrong || outcome == AnswerOutcome::Revealed; }
};

/**
 * The grade the dictation gives an answer, with no grading by the learner: Again for a wrong
 * spelling or "?", Hard for a right one after the word was said again by the repeat, Good for a
 * right one at the first saying. None for a position without a word.
 */
std::optional<Grade> ReviewGrade(const TestAnswer& answer);

/**
 * What a test does to the book's difficult-word section ("难点"): the window does it on the word
 * book, and may start forced study of the section when it is full.
 */
class HardWords {
  public:
    // A missed word goes into the section.
    virtual void add(const WordEntry& word) = 0;
    // A word of the section answered right in a test of the section leaves it.
    virtual void remove(const WordEntry& word) = 0;
    // Whether forced study of a full section is under way: while it lasts, a test goes on only
    // past right answers.
    virtual bool forcedStudy() = 0;

  protected:
    ~HardWords() = default;
};

/** The test at an Enter: what the window shows and which section the words come from. */
struct TestContext {
    bool hideMeaning = false;       // 测验时不显中文 is ticked
    bool hardSectionLoaded = false; // the words loaded are the difficult-word section's
};

/** What one Enter of a test did. */
struct TestStep {
    TestAnswer answer;
    bool held = false;     // forced study keeps the test on the same word
    bool finished = false; // the position after the last word is reached: the score follows
};

/**
 * A dictation test of the words loaded: each word is said (and repeated by the window every three
 * seconds) with its meaning, and the learner types it. Enter takes the answer and moves to the
 * next position; the test ends at the first position without a word. The position, the count and
 * the word asked outlive the test until the next one starts, and so does a "?" not yet answered.
 */
class TestRun {
  public:
    // A new test from the first word, said now.
    void start(const UnitWords& words, const QDateTime& now);

    // The position of the current word, from 1; 0 before the first test.
    int position() const { return m_position; }
    // The test has reached the position after its last word and was scored: until the next test
    // starts, no answer is taken and nothing is revealed.
    bool over() const { return m_over; }
    // The word asked at the current position and its meaning, as they were when it was asked.
    const WordEntry& asked() const { return m_asked; }
    int rightCount() const { return m_right; }
    bool peeked() const { return m_peeked; }

    // The word asked was said again by the repeat.
    void repeated() { ++m_timesSaid; }
    // Whether the input is the word asked, answered without "?": the word is shown and "OK!" said.
    bool typedRight(const QString& typed) const;
    // "?": the word is shown; its answer counts as missed. Nothing once the test is over.
    void reveal() { m_peeked = m_peeked || !m_over; }

    // Enter with `typed` in the input box, at the current position of the words loaded now.
    // Nothing before the first test, nor after the last word: a test is scored once.
    std::optional<TestStep> enter(const UnitWords& words, const QString& typed, const QDateTime& now,
                                  const TestContext& context, HardWords& hard);

    // The word asked leaves the words (marked known) and the test: the words after it move up a
    // place, and the word now at the position is asked, said now. Whether that ends the test, as
    // an Enter would. Nothing before the first test or after the last word.
    std::optional<TestStep> dropAsked(UnitWords& words, const QDateTime& now, const TestContext& context);

    // The score of the test so far: the right answers of the positions passed.
    TestScore score() const { return ScoreTest(m_right, m_position - 1); }

  private:
    void ask(const UnitWords& words, const QDateTime& now);
    bool askAndCheckEnd(const UnitWords& words, const QDateTime& now, const TestContext& context);

    int m_position = 0;
    bool m_over = false;
    WordEntry m_asked;
    int m_right = 0;
    bool m_peeked = false;
    int m_timesSaid = 0;
    QDateTime m_askedAt;
};

} // namespace xinghe
