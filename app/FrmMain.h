// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StudySession.h"
#include "TickGuard.h"
#include "data/DataError.h"
#include "data/PhoneticFile.h"
#include "help/FrmHelp.h"
#include "help/UrlOpener.h"
#include "history/FrmHistory.h"
#include "history/HistoryHost.h"
#include "record/ActivityClock.h"
#include "record/History.h"
#include "schedule/UnitSchedule.h"
#include "study/BookWords.h"
#include "study/LearnRun.h"
#include "study/TestRun.h"
#include "study/UnitWords.h"
#include "study/WordMemories.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

namespace xinghe {

class Clock;
class MessageBoxes;
class SpeechEngine;
class Waiter;

/**
 * The study window: its controls and what it remembers between handlers. It shows, speaks and
 * writes what the study core (study/: the unit's words, the learn run, the test run, the score)
 * decides. Every control is a direct child whose objectName is its name. Handlers are public so
 * tests can run them the way the toolkit would.
 */
class FrmMain final : public QWidget, public HelpHost, public HistoryHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmMain)

  public:
    // Everything that blocks or leaves the program is handed in: the speech engine, the message
    // boxes, the waiter through which every wait of the window handles events and pauses, the
    // opener of the help window's home page, and the clock the study record takes its times from.
    // Tests hand in ones that do not block.
    FrmMain(QString dataDir, SpeechEngine& speech, MessageBoxes& boxes, Waiter& waiter, UrlOpener& opener, Clock& clock,
            QWidget* parent = nullptr);
    ~FrmMain() override;

    const StudySession& session() const { return m_s; }
    // The study core's state: the loaded unit's words and the runs of learn and test mode.
    const UnitWords& words() const { return m_words; }
    const LearnRun& learnRun() const { return m_learn; }
    const TestRun& testRun() const { return m_test; }
    // What the review knows of every word answered, and whether a review is under way.
    const WordMemories& memories() const { return m_memories; }
    bool reviewing() const { return m_beforeReview.has_value(); }
    // The program is asked from outside to end (the session ends): as closing the window does,
    // and true. With a question open, only the time spent is recorded, and false: the caller
    // ends the process.
    bool onEndRequested();

    // Start-up: shows the window, restores book, unit and options, loads the unit and enters
    // learn mode.
    void startUp();

    // Shared procedures.
    void LoadBookUnits();
    void LoadUnitWords();
    void AddHardWord(const QString& eng, const QString& chn);
    void RemoveHardWord(const QString& eng, const QString& chn);
    void ShowScore(int right, int total);
    // Brings the guided plan's schedule up to date and gives its current unit (with Next, a passed
    // test, the unit after the current one); sets newUnit and bookTail and shows the plan's
    // captions, lblNum in its caption's size. A schedule that cannot be read or written keeps the
    // current unit and is reported.
    int UpdateSchedule(ScheduleMove move);

  public slots:
    void onCmdLearnClicked(); // the learn-mode entry
    void onCmdTestClicked();  // the test-mode entry
    void onCmdExitClicked();
    void onCmdHelpClicked();
    void onVScroll1Changed(int value);
    void onChkHearingClicked();
    void onChkSoundClicked();
    void onTxtInputChanged();
    // Every character typed into txtInput, before the box takes it; Enter is 13.
    void onTxtInputKeyPress(int code);
    void onTimerTestTimeout();
    // Selection: the learner chose an entry of a list, or an option became selected.
    void onCmbBookActivated(int index);
    void onCmbUnitActivated(int index);
    void onOptUersClicked();
    void onOptsysClicked();

    // What the help window does to this window.
    void EnableHelpButton() override;
    void EnterLearnMode() override;
    void ReportHelpError(const DataError& error) override;
    void onCmdWordsClicked();     // the browse entry
    void onCmdReadWordsClicked(); // the reading entry
    void onCmdReadClicked();      // the lookup entry
    void onTimerWordsTimeout();
    void onTimerReadTimeout();
    // Every character typed into txtRead, before the box takes it; Enter is 13.
    void onTxtReadKeyPress(int code);
    // Runs whenever the window's size or state changes: restored, minimised or resized.
    void onFormResize();
    // The window 学习记录, from the background's context menu or its shortcut key.
    void onMnuHistoryClicked();
    // 今日复习 (F3): a dictation of the words due today; and 标为熟词 (Ctrl+K): the word of the
    // activity under way is known.
    void onMnuReviewClicked();
    void onMnuKnownClicked();

    // What the record window asks of this window: the folder's books as they are now.
    QList<BookNow> BooksNow() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A right click on the window's background (anywhere no control that takes input lies)
    // offers the record window.
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // What the learner does: a choice of book or unit (the start-up too, which chooses the saved
    // ones), a choice of plan, or any other action.
    enum class Action { Choice, Plan, Other };
    // Runs `handle` as one learner action; run inside an action, it belongs to that one.
    void runAction(Action kind, const std::function<void()>& handle);

    void showAndRestore();
    void buildControls();
    void centreOnScreen();
    void learnInputChanged();
    void learnInputKeyPress(int code);
    void testInputChanged();
    void testInputKeyPress(int code);
    void showWordCount();
    void showTestPosition(int position);
    // The guided plan's captions for `unit`: lblNum shows its number, or "难点" for the
    // difficult-word section, and lblUnit whether the current unit is met for the first time
    // ("单元学习") or reviewed ("单元复习"). With Set lblNum takes its caption's size, 10 for
    // "难点" and 14 for a number; with Keep it keeps the size it has.
    enum class NumSize { Set, Keep };
    void showPlanCaptions(int unit, NumSize size);
    // The unit list shows the current unit: its number, or "难点" for the difficult-word section.
    void showUnitInList();
    // The two branches of ShowScore. The guided one returns BookDone as it read it (0 when it
    // did not read it).
    int guidedScore(bool passed);
    void ownChoiceScore(bool passed);

    // Data access that shows a "系统提示" box on failure and goes on with `fallback`.
    qint16 readShar(int record, qint16 fallback = 0);
    void writeShar(int record, int value);
    QString readBookText();
    QString bookPath() const;
    void reportError(const DataError& error);
    // A text told once an action, as reportError tells failures.
    void tellOnce(const QString& text);
    void inform(const QString& text);

    // Sets a box's text the way the toolkit rules say: the change handling runs only when the
    // text changes.
    static void setText(QLineEdit* box, const QString& text);
    static void setText(QPlainTextEdit* box, const QString& text);
    // Sets a combo box's shown text and selects the item with that text, if any; runs nothing.
    static void setShownText(QComboBox* box, const QString& text);
    // The font size of a list or label (cmbUnit 8 or 14, lblNum 10 or 14); the face stays.
    static void setPointSize(QWidget* control, qreal size);
    void focusInput();
    bool chkHearingTicked() const;
    // The activity buttons as an entry leaves them: the entered activity's button disabled, the
    // other four enabled. The learn-mode entry enables cmdHelp too; the others leave it alone.
    void enableActivityButtons(QPushButton* entered);
    // A tick's wait for the engine: the window's events are handled while it speaks, with a pause
    // of `ms` between its polls. False once the tick has been abandoned: the tick then leaves at
    // once, touching nothing, as its window may be gone.
    bool waitForSpeech(const TickGuard::Pass& tick, int ms);
    // The study record: where the learner is now, an activity entered, and one event appended
    // to history.tsv. A refused append is told once in a run; studying goes on either way.
    StudyPlace studyPlace() const;
    void enterActivity(Activity activity);
    void record(const HistoryEvent& event);
    void recordActivityEnd();
    // Moves a control to place `index` of the tab order; the others keep their order around it.
    void setTabIndex(QWidget* control, int index);
    void applyTabOrder();

    QString m_dataDir;
    SpeechEngine& m_speech;
    MessageBoxes& m_boxes;
    Waiter& m_waiter;
    StudySession m_s;
    UnitWords m_words; // the loaded unit
    LearnRun m_learn;
    TestRun m_test;

    QScrollBar* VScroll1 = nullptr;
    QRadioButton* OptUers = nullptr;
    QRadioButton* Optsys = nullptr;
    QCheckBox* chkSound = nullptr;
    QCheckBox* chkHearing = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdWords = nullptr;
    QTimer* TimerWords = nullptr;
    QTimer* TimerRead = nullptr;
    QPushButton* cmdReadWords = nullptr;
    QTimer* TimerTest = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdLearn = nullptr;
    QPushButton* cmdRead = nullptr;
    QPushButton* cmdExit = nullptr;
    QPlainTextEdit* txtRead = nullptr;
    QComboBox* cmbBook = nullptr;
    QComboBox* cmbUnit = nullptr;
    QLineEdit* txtEng = nullptr;
    QLineEdit* txtInput = nullptr;
    QPlainTextEdit* txtChn = nullptr;
    QLineEdit* txtTestEng = nullptr;
    QPlainTextEdit* txtTestChn = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblUnit = nullptr;
    QLabel* lbl8 = nullptr;
    QLabel* lbl9 = nullptr;
    QLabel* lbl5 = nullptr;
    QLabel* lblWordCount = nullptr;
    QLabel* lblNum = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

    UrlOpener& m_opener;
    QPointer<FrmHelp> m_help; // loaded at its first showing; gone once closed through its frame

    Clock& m_clock;
    ActivityClock m_activities;    // the activity under way since its entry, for its time spent
    bool m_recordRefused = false;  // an append was refused in this run, and told
    QAction* mnuHistory = nullptr; // 学习记录…, in the background's menu and on its key
    QMenu* mnuContext = nullptr;   // made at the first right click
    // The record window, made at its first opening; closing it only hides it.
    QPointer<FrmHistory> m_history;

    TickGuard m_ticks; // a tick is never entered again while it runs, and stops when abandoned
    // The failures told during the learner's action in course, and during the last choice.
    int m_actionDepth = 0;
    Action m_action = Action::Other;
    QSet<QString> m_toldInAction;
    QSet<QString> m_toldAtChoice;
    QList<QWidget*> m_tabOrder; // every control, in the order of its tab index

    // test mode
    void testEnter();
    void testReveal();
    // The entries without what a learner's click adds: the learn entry may keep the learn run
    // where it is, the test entry may go on with the test under way.
    void enterLearnMode(bool reload);
    void enterTestMode(bool restart);
    // The words shown after a learn Enter or a word leaving the run; the end-of-order prompt when
    // the pass is complete.
    void showNextLearnWord(LearnRun::Step step);
    // The next test position after an Enter or a word leaving the test; the score at its end.
    void showTestStep(const TestStep& step);

    // 今日复习 and 熟词 (Review.cpp).
    void readMemories();
    const BookWords& bookWords();
    void showDueCount();
    void startReview();
    void endReview();
    // Leaving a review: the unit's words and runs come back as they were; with `resume` the
    // learner is back in the activity of before.
    void leaveReview(bool resume = false);
    void recordAnswer(const TestAnswer& answer);
    StudyPlace reviewPlace(int bookNo) const;
    void markCurrentKnown();
    void setKnown(const QString& word, bool known);
    // The words of a unit without the known ones, unless every one of them is known.
    UnitWords withoutKnownWords(UnitWords words);

    // 音标: the phonetics of the words loaded, looked up in phonetic.tsv as they are loaded, and
    // shown on a line of their own before a meaning, in a face that has every IPA character; a
    // word without one shows its meaning alone.
    void lookUpPhonetics(const UnitWords& words);
    void showMeaning(QPlainTextEdit* box, const WordEntry& word);
    // The lookup shows the phonetic of the text looked up when it is a word of the book.
    void showLookupPhonetic(const QString& typed);
    PhoneticLookup m_phoneticFile;
    QHash<QString, QString> m_phonetics; // of the words loaded
    QLabel* lblPhonetic = nullptr;       // the lookup's phonetic, where the word box is in learn mode

    WordMemories m_memories;
    std::optional<DataError> m_memoriesError; // history.tsv could not be read
    std::optional<BookWords> m_bookWords;     // read at the first need
    struct BeforeReview {
        UnitWords words;
        LearnRun learn;
        TestRun test;
        StudyMode mode = StudyMode::Learn;
        int wordCount = 0;
    };
    std::optional<BeforeReview> m_beforeReview; // a review is under way
    QList<int> m_reviewBooks;                   // the book of each review word
    QLabel* lblDue = nullptr;                   // 今日复习 N 个词
    QAction* mnuReview = nullptr;
    QAction* mnuKnown = nullptr;
};

} // namespace xinghe
