// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRun.h"

namespace xinghe {

std::optional<Grade> ReviewGrade(const TestAnswer& answer) {
    switch (answer.outcome) {
    case AnswerOutcome::Wrong:
    case AnswerOutcome::Revealed:
        return Grade::Again;
    case AnswerOutcome::Right:
        return answer.timesSaid > 1 ? Grade::Hard : Grade::Good;
    case AnswerOutcome::NoWord:
        break;
    }
    return std::nullopt;
}

void TestRun::start(const UnitWords& words, const QDateTime& now) {
    m_position = 1;
    m_over = false;
    m_right = 0;
    ask(words, now);
}

void TestRun::ask(const UnitWords& words, const QDateTime& now) {
    m_asked = WordAt(words, m_position - 1);
    m_timesSaid = 1;
    m_askedAt = now;
}

bool TestRun::typedRight(const QString& typed) const {
    return !m_peeked && TrimSpaces(typed) == m_asked.eng;
}

std::optional<TestStep> TestRun::enter(const UnitWords& words, const QString& typed, const QDateTime& now,
                                       const TestContext& context, HardWords& hard) {
    if (m_position < 1 || m_over) {
        return std::nullopt;
    }
    TestStep step;
    TestAnswer& answer = step.answer;
    answer.word = WordAt(words, m_position - 1);
    answer.position = m_position;
    answer.typedRight = TrimSpaces(typed) == answer.word.eng;
    answer.timesSaid = m_timesSaid;
    answer.seconds = m_askedAt.isValid() ? qMax<qint64>(0, m_askedAt.secsTo(now)) : 0;
    if (m_peeked) {
        answer.outcome = AnswerOutcome::Revealed;
    } else if (answer.typedRight) {
        answer.outcome = AnswerOutcome::Right;
    } else {
        // An empty slot cannot be missed.
        answer.outcome = answer.word.eng.isEmpty() ? AnswerOutcome::NoWord : AnswerOutcome::Wrong;
    }

    if (answer.missed()) {
        m_peeked = false;
        hard.add(answer.word);
        if (hard.forcedStudy()) {
            step.held = true;
            return step;
        }
    } else if (context.hardSectionLoaded) {
        hard.remove(answer.word);
    }
    if (answer.typedRight) {
        ++m_right;
    }

    ++m_position;
    step.finished = askAndCheckEnd(words, now, context);
    return step;
}

bool TestRun::askAndCheckEnd(const UnitWords& words, const QDateTime& now, const TestContext& context) {
    ask(words, now);
    // The test ends at the first position without a word, where the meaning shown is that
    // position's (empty) meaning.
    m_over = m_asked.eng.isEmpty() && (!context.hideMeaning || m_asked.chn.isEmpty());
    return m_over;
}

std::optional<TestStep> TestRun::dropAsked(UnitWords& words, const QDateTime& now, const TestContext& context) {
    if (m_position < 1 || m_over) {
        return std::nullopt;
    }
    if (m_position - 1 < words.size()) {
        words.removeAt(m_position - 1);
    }
    m_peeked = false;
    TestStep step;
    step.answer.position = m_position;
    step.answer.outcome = AnswerOutcome::NoWord;
    step.finished = askAndCheckEnd(words, now, context);
    return step;
}

} // namespace xinghe
