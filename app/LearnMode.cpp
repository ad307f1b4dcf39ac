// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Learn mode of the study window: the learn-mode entry and the learn branches of the input
// handlings. The learn run (study/LearnRun) decides; this shows and speaks.

#include "FrmMain.h"

#include "MessageBoxes.h"
#include "Texts.h"
#include "record/Clock.h"
#include "speech/SpeechEngine.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace xinghe {

using namespace texts;

void FrmMain::onCmdLearnClicked() {
    leaveReview();
    enterLearnMode(true);
}

void FrmMain::enterLearnMode(bool reload) {
    m_ticks.abandonAll();
    txtEng->show();
    Label1->show();
    Label3->show();
    txtChn->show();
    if (reload) {
        LoadUnitWords();
    }
    txtTestEng->hide();
    txtTestChn->hide();
    txtRead->hide();
    lblPhonetic->hide();
    txtInput->show();
    if (isEnabled()) {
        focusInput();
    }
    // Runs the input-change handling of the mode in force, if the box held text.
    setText(txtInput, QString());
    const QString shown = WordAt(m_words, m_learn.shown()).eng;
    setText(txtEng, shown);
    if (!shown.isEmpty()) {
        m_speech.Speak(txtEng->text());
    }
    // Word 1's meaning comes when it is typed right; until then the box shows no other word's.
    setText(txtChn, QString());
    if (m_s.wordCount == 0 && OptUers->isChecked()) {
        setTabIndex(cmbUnit, 1);
    }
    TimerTest->stop();
    TimerWords->stop();
    lbl5->hide();
    lbl8->hide();
    lbl9->hide();
    enableActivityButtons(cmdLearn);
    m_s.studyMode = StudyMode::Learn;
    enterActivity(Activity::Learn);
}

void FrmMain::learnInputChanged() {
    if (m_learn.matches(m_words, txtInput->text())) {
        const WordEntry& shown = WordAt(m_words, m_learn.shown());
        showMeaning(txtChn, shown);
        m_speech.Speak(TrimSpaces(shown.eng));
    }
}

void FrmMain::learnInputKeyPress(int code) {
    if (code != EnterCode) {
        return;
    }
    const LearnRun::Step step = m_learn.enter(m_words, txtInput->text());
    if (step == LearnRun::Step::Wrong) {
        setText(txtInput, QString());
        m_speech.Speak(QStringLiteral("it's wrong"));
        return;
    }
    showNextLearnWord(step);
}

void FrmMain::showNextLearnWord(LearnRun::Step step) {
    if (step != LearnRun::Step::Next && step != LearnRun::Step::Complete) {
        return;
    }
    setText(txtEng, WordAt(m_words, m_learn.shown()).eng);
    m_speech.Speak(txtEng->text());
    setText(txtInput, QString());
    setText(txtChn, QString());

    if (step == LearnRun::Step::Complete) {
        // Every word came its four times.
        record(LearnPassEvent(m_clock.Now(), studyPlace(), m_s.wordCount));
        // The last word is shown and spoken; the learner does not type it.
        if (m_boxes.AskYesNo(this, ProgramName,
                             QStringLiteral("本章学习结束，要测验一下您的成绩吗？选“否”继续学习."))) {
            onCmdTestClicked();
        } else {
            onCmdLearnClicked();
            focusInput();
        }
    }
}

} // namespace xinghe
