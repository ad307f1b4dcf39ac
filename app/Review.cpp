// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 今日复习 and 熟词 in the study window: the count of the words due today, the review (a dictation
// of due words in test mode, which changes no unit, difficult-word section or guided plan), its
// end, and the marking of the word under way as known. The memory of every word is the study
// core's (WordMemories), replayed from history.tsv; every answer and mark is recorded there.

#include "FrmMain.h"

#include "Texts.h"
#include "record/Clock.h"
#include "record/Memories.h"
#include "speech/SpeechEngine.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace xinghe {

using namespace texts;

namespace {

QString dayText(QDate day) {
    return QStringLiteral("%1 月 %2 日").arg(day.month()).arg(day.day());
}

} // namespace

void FrmMain::readMemories() {
    Result<WordMemories> read = ReadWordMemories(m_dataDir);
    if (read.ok()) {
        m_memories = std::move(read).value();
        m_memoriesError.reset();
    } else {
        m_memoriesError = read.error();
    }
    showDueCount();
}

const BookWords& FrmMain::bookWords() {
    if (!m_bookWords) {
        m_bookWords = BookWords::Read(m_dataDir, cmbBook->count());
    }
    return *m_bookWords;
}

void FrmMain::showDueCount() {
    // Shown once the learner has been tested on a word: until then there is nothing to review.
    const bool any = !m_memories.words().isEmpty();
    lblDue->setVisible(any);
    if (any) {
        const int due = OfferableCount(m_memories.due(m_clock.Now()), bookWords());
        lblDue->setText(QStringLiteral("今日复习 %1 个词").arg(due));
        mnuReview->setText(QStringLiteral("今日复习（%1 个词）").arg(due));
    }
}

void FrmMain::onMnuReviewClicked() {
    runAction(Action::Other, [this] { startReview(); });
}

void FrmMain::startReview() {
    if (m_memoriesError) {
        inform(QStringLiteral("学习记录无法读取，今日复习不能开始：%1").arg(m_memoriesError->text()));
        return;
    }
    const QDateTime now = m_clock.Now();
    ReviewWords review = ChooseReviewWords(m_memories.due(now), bookWords(), ReviewWordCount);
    if (review.words.isEmpty()) {
        const QDate next = m_memories.nextDueAfter(now.date());
        inform(next.isValid() ? QStringLiteral("今天没有要复习的单词。\n下一批单词 %1到期。").arg(dayText(next))
                              : QStringLiteral("还没有要复习的单词。\n测验过的单词会在快要忘记的时候回到今日复习。"));
        return;
    }
    // A review started during a review takes the words due now; the place to go back to stays.
    if (!m_beforeReview) {
        m_beforeReview = BeforeReview{m_words, m_learn, m_test, m_s.studyMode, m_s.wordCount};
    }
    TimerWords->stop();
    m_words = std::move(review.words);
    m_reviewBooks = std::move(review.books);
    lookUpPhonetics(m_words);
    m_s.wordCount = static_cast<int>(m_words.size());
    enterTestMode(true);
    lblWordCount->setText(QStringLiteral("今日复习：本次 %1 个词").arg(m_words.size()));
}

void FrmMain::endReview() {
    QPalette red = txtTestChn->palette();
    red.setColor(QPalette::Text, QColor(255, 0, 0));
    txtTestChn->setPalette(red);
    const TestScore score = m_test.score();
    const int total = m_test.position() - 1;
    setText(txtTestChn, score.grade);
    if (total > 0) {
        record(TestEvent(m_clock.Now(), reviewPlace(m_s.bookNo), total, total - m_test.rightCount(), score.percent,
                         score.grade));
    }
    const int left = OfferableCount(m_memories.due(m_clock.Now()), bookWords());
    inform(left > 0 ? QStringLiteral("这一组单词复习完了。\n今天还有 %1 个词要复习，按 F3 接着复习。").arg(left)
                    : QStringLiteral("今天要复习的单词都复习完了。"));
    QPalette grey = txtTestChn->palette();
    grey.setColor(QPalette::Text, QColor(51, 51, 51));
    txtTestChn->setPalette(grey);
    leaveReview(true);
}

void FrmMain::leaveReview(bool resume) {
    if (!m_beforeReview) {
        return;
    }
    BeforeReview before = std::move(*m_beforeReview);
    m_beforeReview.reset();
    m_ticks.abandon(TickGuard::Timer::Test);
    TimerTest->stop();
    m_words = std::move(before.words);
    m_learn = std::move(before.learn);
    m_test = std::move(before.test);
    m_s.wordCount = before.wordCount;
    m_reviewBooks.clear();
    lookUpPhonetics(m_words);
    showWordCount();
    if (!resume) {
        return;
    }
    // Back where the learner was: the same word of the learn run, the same word of the test.
    switch (before.mode) {
    case StudyMode::Test:
        if (m_test.position() >= 1 && !m_test.over()) {
            enterTestMode(false);
            break;
        }
        [[fallthrough]];
    case StudyMode::Learn:
        enterLearnMode(false);
        break;
    case StudyMode::Browse:
        onCmdWordsClicked();
        break;
    }
    focusInput();
}

StudyPlace FrmMain::reviewPlace(int bookNo) const {
    StudyPlace place = studyPlace();
    place.bookNo = qMax(bookNo, 1);
    place.bookName = cmbBook->itemText(bookNo - 1);
    place.unit = ReviewUnit;
    return place;
}

void FrmMain::recordAnswer(const TestAnswer& answer) {
    const std::optional<Grade> grade = ReviewGrade(answer);
    if (!grade || answer.word.eng.isEmpty()) {
        return;
    }
    const qsizetype index = answer.position - 1;
    const StudyPlace place =
        reviewing() ? reviewPlace(index < m_reviewBooks.size() ? m_reviewBooks.at(index) : m_s.bookNo) : studyPlace();
    const QDateTime now = m_clock.Now();
    record(AnswerEvent(now, place, answer.word.eng, answer.outcome, *grade, answer.seconds, answer.timesSaid));
    m_memories.answer(answer.word.eng, place.bookNo, now, *grade);
    showDueCount();
}

void FrmMain::onMnuKnownClicked() {
    runAction(Action::Other, [this] { markCurrentKnown(); });
}

void FrmMain::setKnown(const QString& word, bool known) {
    if (word.isEmpty() || m_memories.isKnown(word) == known) {
        return;
    }
    record(KnownWordEvent(m_clock.Now(), studyPlace(), word, known));
    m_memories.setKnown(word, known);
    showDueCount();
}

void FrmMain::markCurrentKnown() {
    const QDateTime now = m_clock.Now();
    if (m_s.studyMode == StudyMode::Test && txtTestEng->isVisible()) {
        // The word asked leaves the test (or the review), and the next one takes its place.
        if (m_test.position() < 1 || m_test.over()) {
            return;
        }
        setKnown(m_test.asked().eng, true);
        const qsizetype index = m_test.position() - 1;
        if (reviewing() && index < m_reviewBooks.size()) {
            m_reviewBooks.removeAt(index);
        }
        const TestContext context{chkHearingTicked(), !reviewing() && m_s.unitNo == HardSectionUnit};
        if (const std::optional<TestStep> step = m_test.dropAsked(m_words, now, context)) {
            m_s.wordCount = static_cast<int>(m_words.size());
            showWordCount();
            showTestStep(*step);
        }
    } else if (m_s.studyMode == StudyMode::Learn && txtEng->isVisible()) {
        if (m_words.isEmpty()) {
            return;
        }
        setKnown(WordAt(m_words, m_learn.shown()).eng, true);
        const LearnRun::Step step = m_learn.dropShown(m_words);
        m_s.wordCount = static_cast<int>(m_words.size());
        showWordCount();
        if (step == LearnRun::Step::Nothing) {
            // Every word of the unit is known now: it is loaded again whole, and says so.
            onCmdLearnClicked();
        } else {
            showNextLearnWord(step);
        }
    } else if (m_s.studyMode == StudyMode::Browse && TimerWords->isActive()) {
        // The word browsed leaves the unit; the next tick shows the one after it.
        if (m_s.browseNo < 1 || m_s.browseNo > m_words.size()) {
            return;
        }
        setKnown(WordAt(m_words, m_s.browseNo - 1).eng, true);
        m_words.removeAt(m_s.browseNo - 1);
        --m_s.browseNo;
        m_s.wordCount = static_cast<int>(m_words.size());
        showWordCount();
    }
}

UnitWords FrmMain::withoutKnownWords(UnitWords words) {
    UnitWords studied;
    for (const WordEntry& w : std::as_const(words)) {
        if (!m_memories.isKnown(w.eng)) {
            studied.append(w);
        }
    }
    if (studied.isEmpty() && !words.isEmpty()) {
        tellOnce(QStringLiteral("本单元的单词都已标为熟词，仍全部列出。"));
        return words;
    }
    return studied;
}

} // namespace xinghe
