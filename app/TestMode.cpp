// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Test mode and scoring of the study window: the test-mode entry, the TimerTest tick, the test
// branches of the input handlings, the difficult-word procedures and the score.

#include "FrmMain.h"

#include "Texts.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "record/Clock.h"
#include "schedule/UnitSchedule.h"
#include "speech/SpeechEngine.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace xinghe {

using namespace texts;

namespace {

const QString BookFinishedText = QStringLiteral("可喜可贺!\n\n你完成了本书所有单词的学习!开始下一本书吧!");

// The score's colour; the boxes take their colours through the palette.
void setTextColor(QPlainTextEdit* box, const QColor& color) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, color);
    box->setPalette(palette);
}

} // namespace

void FrmMain::onCmdTestClicked() {
    leaveReview();
    enterTestMode(true);
}

void FrmMain::enterTestMode(bool restart) {
    m_ticks.abandonAll();
    // What browsing spelled into the input box is no answer: a test from browsing starts with an
    // empty box. In Browse mode emptying it runs no handling.
    if (m_s.studyMode == StudyMode::Browse) {
        setText(txtInput, QString());
    }
    txtEng->hide();
    txtChn->hide();
    txtRead->hide();
    lblPhonetic->hide();
    Label1->show();
    Label3->show();
    txtInput->show();
    txtTestChn->show();
    txtTestEng->show();
    focusInput();

    if (restart) {
        m_test.start(m_words, m_clock.Now());
    } else {
        m_test.repeated();
    }
    m_speech.Speak(m_test.asked().eng);
    TimerTest->start();
    setText(txtTestChn, chkHearingTicked() ? QString() : m_test.asked().chn);

    enableActivityButtons(cmdTest);
    TimerWords->stop();

    lbl5->show();
    lbl8->show();
    lbl9->show();
    showTestPosition(restart ? 1 : m_test.position());

    m_s.studyMode = StudyMode::Test;
    enterActivity(Activity::Test);
}

void FrmMain::onTimerTestTimeout() {
    // Keys, clicks and other ticks are handled while the word sounds; a tick that comes in the
    // meantime is dropped rather than nested.
    const TickGuard::Pass tick = m_ticks.enter(TickGuard::Timer::Test);
    if (!tick) {
        return;
    }
    m_test.repeated();
    m_speech.Speak(m_test.asked().eng);
    waitForSpeech(tick, 20);
}

void FrmMain::testInputChanged() {
    if (!m_test.typedRight(txtInput->text())) {
        return;
    }
    setText(txtTestEng, m_test.asked().eng);
    // Now that the word is answered its phonetic can no longer give the spelling away.
    showMeaning(txtTestChn, m_test.asked());
    m_speech.Speak(QStringLiteral("OK!"));
    TimerTest->stop();
}

void FrmMain::testInputKeyPress(int code) {
    if (code == EnterCode) {
        testEnter();
    } else if (code == QuestionCode && m_test.position() >= 1 && !m_test.over()) {
        // In Browse mode before any test of the run, or after a test, there is no word to reveal.
        testReveal();
    }
}

void FrmMain::testEnter() {
    // The book's difficult-word section as the test changes it: through the window's procedures,
    // which tell the learner of a full section and start its forced study. A review changes no
    // section.
    struct BookHardWords final : HardWords {
        BookHardWords(FrmMain& window, bool review) : w(window), reviewing(review) {}
        void add(const WordEntry& word) override {
            if (!reviewing) {
                w.AddHardWord(word.eng, word.chn);
            }
        }
        void remove(const WordEntry& word) override {
            if (!reviewing) {
                w.RemoveHardWord(word.eng, word.chn);
            }
        }
        bool forcedStudy() override { return !reviewing && w.readShar(ReturnUnit) > 0; }
        FrmMain& w;
        bool reviewing;
    } hard(*this, reviewing());

    const bool inTest = m_s.studyMode == StudyMode::Test;
    const TestContext context{chkHearingTicked(), !reviewing() && m_s.unitNo == HardSectionUnit};
    const std::optional<TestStep> step = m_test.enter(m_words, txtInput->text(), m_clock.Now(), context, hard);
    // Before the first test of a run, or after its last word, there is no position to work on.
    if (!step) {
        return;
    }
    // Every answer of a test is remembered; what browsing spelled into the box is no answer.
    if (inTest) {
        recordAnswer(step->answer);
    }
    // Forced study keeps the test on the word, touching nothing more.
    if (!step->held) {
        showTestStep(*step);
    }
}

void FrmMain::showTestStep(const TestStep& step) {
    showTestPosition(m_test.position());
    // At the position after the last word the emptied input equals the empty word, so "OK!" is
    // spoken before the score comes.
    setText(txtInput, QString());
    setText(txtTestEng, QString());
    if (step.finished) {
        // Nothing is left to say or repeat: no repeat runs behind the score's boxes, however long
        // the learner reads them.
        m_ticks.abandon(TickGuard::Timer::Test);
        TimerTest->stop();
    } else {
        m_speech.Speak(m_test.asked().eng);
        TimerTest->start();
    }
    setText(txtTestChn, chkHearingTicked() ? QString() : m_test.asked().chn);

    if (!step.finished) {
        return;
    }
    if (reviewing()) {
        endReview();
    } else if (m_test.position() > 1) {
        ShowScore(m_test.rightCount(), m_test.position() - 1);
    } else {
        // Every word of the unit left the test as known: nothing was asked to score.
        onCmdLearnClicked();
    }
}

void FrmMain::testReveal() {
    setText(txtTestEng, m_test.asked().eng);
    TimerTest->stop();
    showMeaning(txtTestChn, m_test.asked());
    setText(txtInput, QString());
    m_test.reveal();
    // The box takes the "?" itself after this handling.
    m_speech.Speak(WordAt(m_words, m_test.position() - 1).eng);
}

void FrmMain::AddHardWord(const QString& eng, const QString& chn) {
    const Result<HardAppend> appended = AppendHardEntry(bookPath(), eng, chn);
    if (!appended) {
        // The word book stays as it was; the test goes on.
        reportError(appended.error());
        return;
    }
    if (*appended == HardAppend::Added) {
        record(HardWordEvent(m_clock.Now(), studyPlace(), true, eng));
    }
    if (*appended != HardAppend::Full) {
        return;
    }

    inform(QStringLiteral("本书“难点”中单词已满，不能再添加。\n\n"
                          "现在开始对“难点”的单词进行学习，测验通过的会从“难点”中删除，空出位置。"));
    writeShar(ReturnUnit, StoredUnitNumber(m_s.unitNo, m_s.unitCount));
    m_s.unitNo = HardSectionUnit;
    LoadUnitWords();
    onCmdLearnClicked();
    if (OptUers->isChecked()) {
        showUnitInList();
        writeShar(UnitNo, StoredUnitNumber(m_s.unitNo, m_s.unitCount));
    } else {
        showPlanCaptions(m_s.unitNo, NumSize::Keep);
    }
}

void FrmMain::RemoveHardWord(const QString& eng, const QString& chn) {
    const Result<int> removed = DeleteHardEntry(bookPath(), eng, chn);
    if (!removed) {
        // The word stays in the word book, so the count stays too.
        reportError(removed.error());
        return;
    }
    if (*removed > 0 && !eng.isEmpty()) {
        record(HardWordEvent(m_clock.Now(), studyPlace(), false, eng));
    }
    // The count goes down whether an entry was found or not: a repeated test of the section
    // asks words that are already gone.
    --m_s.wordCount;
    showWordCount();
}

void FrmMain::ShowScore(int right, int total) {
    setTextColor(txtTestChn, QColor(255, 0, 0));

    const TestScore score = ScoreTest(right, total);
    setText(txtTestChn, score.grade);
    // Recorded at the tested unit, before a pass in the guided plan moves on.
    if (total > 0) {
        record(
            TestEvent(m_clock.Now(), studyPlace(), total, qBound(0, total - right, total), score.percent, score.grade));
    }

    int bookDone = 0;
    if (Optsys->isChecked()) {
        bookDone = guidedScore(score.passed);
    } else {
        ownChoiceScore(score.passed);
    }

    if (bookDone == 1) {
        setText(txtTestChn, BookFinishedText);
    }
    focusInput();
    // The score is red only while its messages are open; the box stays dark grey from now on.
    setTextColor(txtTestChn, QColor(51, 51, 51));
}

int FrmMain::guidedScore(bool passed) {
    int bookDone = 0;
    if (passed) {
        inform(QStringLiteral("庆祝一下吧！你过关了。"));
        const int returnUnit = readShar(ReturnUnit);
        if (returnUnit <= 0) {
            // A schedule that cannot be read or written keeps the tested unit current.
            m_s.unitNo = UpdateSchedule(ScheduleMove::Next);
        } else {
            m_s.unitNo = UnitFromStored(returnUnit, m_s.unitCount);
            // Forced difficult-word study ends: back to the unit that was being tested.
            writeShar(ReturnUnit, 0);
            writeShar(BookDone, 0);
            showPlanCaptions(m_s.unitNo, NumSize::Keep);
        }
        if (m_s.unitNo == HardSectionUnit) {
            bookDone = readShar(BookDone);
            m_s.bookTail = readBookText().right(4);
            if (BookFinished(bookDone, m_s.bookTail)) {
                inform(BookFinishedText);
                cmbBook->setFocus();
            }
        }
        LoadUnitWords();
    } else {
        inform(QStringLiteral("很可惜，这一关你还需努力！"));
    }
    // A unit met for the first time is learnt again, pass or fail; a review is tested.
    if (m_s.newUnit) {
        onCmdLearnClicked();
        focusInput();
    } else {
        onCmdTestClicked();
    }
    return bookDone;
}

void FrmMain::ownChoiceScore(bool passed) {
    inform(passed ? QStringLiteral("本章学习完成，并顺利过关，可马上进入下一章的学习。但过几天最好再回来复习一下。")
                  : QStringLiteral("成绩不很好，建议你对本章多加巩固，再进入下一章学习。"));
    // After a test of unit 1 (or of a book's only section, numbered 1 where a book has no units).
    if (StoredUnitNumber(m_s.unitNo, m_s.unitCount) < 2) {
        inform(
            QStringLiteral("建议你选择“系统引导”的学习模式，它会根据记忆遗忘特点，帮你选择新章节学习或旧章节复习。"));
    }
    LoadUnitWords();
    onCmdLearnClicked();
    // After the learn-mode entry, which empties the meaning box: the closing text stands there
    // until the first word is typed right. The own-choice plan leaves ReturnUnit and the schedule
    // alone.
    setText(txtChn, QStringLiteral("本章学习完成，并顺利过关，请选择下一章学习。"));
    focusInput();
}

} // namespace xinghe
