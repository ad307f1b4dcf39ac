// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Browsing, background reading and pronunciation lookup: the three entries, the ticks of
// TimerWords and TimerRead, the end of background reading and the keys of the lookup box.

#include "FrmMain.h"

#include "Texts.h"
#include "speech/SpeechEngine.h"
#include "speech/Waiter.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace xinghe {

using namespace texts;

namespace {

// Spelled letters are spoken for the codes from "A" (65) to "z" (122), which include the six
// signs [ \ ] ^ _ ` between the capitals and the small letters. Digits, spaces, hyphens,
// apostrophes and everything above "z" are only shown.
bool spokenWhenSpelled(QChar c) {
    return c.unicode() >= 65 && c.unicode() <= 122;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Browsing

void FrmMain::onCmdWordsClicked() {
    leaveReview();
    m_ticks.abandonAll();
    TimerWords->start(); // the first word comes with the first tick
    m_s.browseNo = 0;
    TimerTest->stop();
    for (QWidget* w : std::initializer_list<QWidget*>{lbl5, lbl8, lbl9, txtEng, txtChn}) {
        w->show();
    }
    txtRead->hide();
    lblPhonetic->hide();
    txtInput->show();
    enableActivityButtons(cmdWords);
    enterActivity(Activity::Browse);
}

void FrmMain::onTimerWordsTimeout() {
    // A tick lasts longer than the interval for most words. One that falls due while the last
    // one still spells is dropped rather than nested.
    const TickGuard::Pass tick = m_ticks.enter(TickGuard::Timer::Words);
    if (!tick) {
        return;
    }
    // At every tick, so that the input-change handling ignores the spelling written below.
    m_s.studyMode = StudyMode::Browse;
    ++m_s.browseNo;
    if (m_s.browseNo > m_s.wordCount) {
        m_s.browseNo = 0; // one tick without a word after the last, then word 1 again
        return;
    }

    showTestPosition(m_s.browseNo);
    const QString word = WordAt(m_words, m_s.browseNo - 1).eng;
    setText(txtInput, QString());
    setText(txtEng, word);
    showMeaning(txtChn, WordAt(m_words, m_s.browseNo - 1));
    // Painted now, not when the tick ends: the display keeps pace with the speech.
    txtEng->repaint();
    txtChn->repaint();

    // The learner may leave browsing during any wait: the tick then stops where it is, before
    // the next letter reaches the box or the engine.
    for (const QChar c : word) {
        setText(txtInput, txtInput->text() + c);
        txtInput->repaint();
        if (spokenWhenSpelled(c)) {
            m_speech.Speak(QString(c));
        }
        if (!waitForSpeech(tick, 2)) {
            return;
        }
    }
    m_waiter.HandleEvents();
    if (!tick) {
        return;
    }
    m_waiter.Sleep(300);
    if (!tick) {
        return;
    }
    m_speech.Speak(word);
    waitForSpeech(tick, 20);
}

// ---------------------------------------------------------------------------------------------
// Background reading

void FrmMain::onCmdReadWordsClicked() {
    leaveReview();
    m_ticks.abandonAll();
    TimerRead->start();
    TimerTest->stop();
    TimerWords->stop();
    // Minimising runs the resize handling at once. Reading is marked as running only afterwards,
    // so that this minimise does not end it.
    showMinimized();
    m_s.readNo = 0;
    m_s.readingAloud = true;
    enableActivityButtons(cmdReadWords);
    enterActivity(Activity::ReadAloud);
}

void FrmMain::onTimerReadTimeout() {
    const TickGuard::Pass tick = m_ticks.enter(TickGuard::Timer::Read);
    if (!tick) {
        return; // dropped, as for the browse tick
    }
    ++m_s.readNo;
    // In an empty unit the empty slot 1 is passed on: the engine gets an empty text.
    const QString word = WordAt(m_words, m_s.readNo - 1).eng;
    // The loop turns before the wait, so that a tick abandoned during it leaves a sound place.
    if (m_s.readNo >= m_s.wordCount) {
        m_s.readNo = 0;
    }
    m_speech.Speak(word);
    waitForSpeech(tick, 20);
}

void FrmMain::onFormResize() {
    // Background reading ends with the first change of size or state after its own minimise,
    // normally the restore from the task bar. Reading is marked as over before the learn-mode
    // entry runs, so a second notice of the same restore finds nothing to end.
    if (!m_s.readingAloud) {
        return;
    }
    TimerRead->stop();
    m_s.readingAloud = false;
    cmdReadWords->setEnabled(true);
    onCmdLearnClicked();
}

void FrmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        runAction(Action::Other, [this] { onFormResize(); }); // minimised, restored, maximised
    }
}

void FrmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    runAction(Action::Other, [this] { onFormResize(); });
}

// ---------------------------------------------------------------------------------------------
// Pronunciation lookup

void FrmMain::onCmdReadClicked() {
    leaveReview();
    m_ticks.abandonAll();
    for (QWidget* w : std::initializer_list<QWidget*>{txtEng, txtInput, txtChn, txtTestEng, txtTestChn}) {
        w->hide();
    }
    txtRead->show();
    Label1->hide();
    Label3->hide();
    lblPhonetic->clear();
    txtRead->setFocus();
    TimerTest->stop();
    TimerWords->stop();
    enableActivityButtons(cmdRead);
    enterActivity(Activity::Lookup);
}

void FrmMain::onTxtReadKeyPress(int code) {
    if (code == SpaceCode) {
        // The text typed so far, before this space reaches the box. Only spaces are trimmed;
        // line breaks stay. Nothing waits for the engine.
        const QString text = TrimSpaces(txtRead->toPlainText());
        m_speech.Speak(text);
        showLookupPhonetic(text);
    } else if (code == EnterCode) {
        // The box then takes the Enter as a line break.
        setText(txtRead, QString());
    }
}

void FrmMain::showLookupPhonetic(const QString& typed) {
    // The word on its own: the box keeps the line breaks of the Enters before it.
    const QString text = typed.trimmed();
    std::optional<QString> phonetic;
    if (!text.isEmpty() && bookWords().holds(text, m_s.bookNo)) {
        const Result<QStringList> found = m_phoneticFile.phonetics({text});
        if (found.ok() && !found->isEmpty() && !found->first().isEmpty()) {
            phonetic = found->first();
        } else if (!found.ok()) {
            reportError(found.error());
        }
    }
    lblPhonetic->setText(phonetic.value_or(QString()));
    lblPhonetic->setVisible(phonetic.has_value() && txtRead->isVisible());
}

} // namespace xinghe
