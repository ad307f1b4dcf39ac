// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Browsing, background reading and pronunciation lookup, driven on the real study window with
// recorded speech and a waiter that does not block.

#include "support/StudyWindow.h"

#include "look/Look.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace xinghe;
using namespace xinghe::test;

namespace {

const QString Wrong = QStringLiteral("it's wrong");

// Builds a WordEntry from a spelling and its meaning, in that member order.
WordEntry entry(const QString& eng, const QString& chn) {
    return {eng, chn};
}

/** Logs the text a box shows each time it is painted. */
class PaintLog final : public QObject {
  public:
    // Holds the caller's list by reference, so the list must outlive the log; the tests' speech
    // and waiter hooks append to the same list, giving one transcript in event order.
    explicit PaintLog(QStringList& log) : m_log(log) {}

    // The text callback runs at paint time, so each line records what the box holds when it is
    // painted, not when it was first watched.
    void watch(QWidget* painted, const QString& name, std::function<QString()> text) {
        m_watched.append({painted, name, std::move(text)});
        painted->installEventFilter(this);
    }

    // A paint of a watched object appends one line for each matching entry; returning false lets
    // the event reach the widget, so logging does not change what is painted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const Watched& w : std::as_const(m_watched)) {
                if (w.painted == watched) {
                    m_log.append(QStringLiteral("paint %1 %2").arg(w.name, w.text()));
                }
            }
        }
        return false;
    }

  private:
    struct Watched {
        QObject* painted;
        QString name;
        std::function<QString()> text;
    };
    QStringList& m_log;
    QList<Watched> m_watched;
};

} // namespace

// Every test builds a fresh window with startOn and cleanup destroys it, so no test sees another's
// speech, timers or data.
class BrowsingTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<StudyWindow> w;

    void startOn(const QList<Unit>& units, const Unit& hard = {}, qint16 unitNo = 1) {
        // hard fills the difficult-word section, which the tests below open with unitNo 2; speech
        // and boxes are cleared after start, so checks see only what the test's own actions
        // record.
        w = std::make_unique<StudyWindow>();
        w->data.writeSingleBook(units, hard, unitNo);
        w->start();
        w->speech.clear();
        w->boxes.clear();
    }

    // Looks a child up by object name through the window's find; the type defaults to QWidget for
    // the visibility and enabled checks.
    template <typename W = QWidget> W* control(const char* name) const { return w->find<W>(name); }
    QTimer* timer(const char* name) const { return control<QTimer>(name); }
    QLineEdit* line(const char* name) const { return control<QLineEdit>(name); }
    QPlainTextEdit* box(const char* name) const { return control<QPlainTextEdit>(name); }
    QString lbl5() const { return control<QLabel>("lbl5")->text(); }
    // The caption's left edge, which moves right once the browse number in lbl5 gets a second
    // digit.
    int lbl9Left() const { return control<QLabel>("lbl9")->x(); }
    void click(const char* name) const { control<QPushButton>(name)->click(); }
    const StudySession& s() const { return w->session(); }

    // The speech of one browse tick.
    QStringList browseTick() {
        // Calling the timeout slot directly runs one tick at once, without waiting for TimerWords'
        // 1200 ms; clearing speech first leaves only this tick's words in the result.
        w->speech.clear();
        w->window->onTimerWordsTimeout();
        return w->speech.spoken;
    }

    void checkVisible(const QStringList& shown, const QStringList& hidden) const {
        for (const QString& name : shown) {
            // isVisible is true only when the widget and all its ancestors are shown, so this
            // checks what the learner actually sees; the failure message names the widget.
            QVERIFY2(w->find<QWidget>(name)->isVisible(), qPrintable(name + QStringLiteral(" hidden")));
        }
        for (const QString& name : hidden) {
            QVERIFY2(!w->find<QWidget>(name)->isVisible(), qPrintable(name + QStringLiteral(" shown")));
        }
    }
    void checkEnabled(const QStringList& enabled, const char* disabled) const {
        for (const QString& name : enabled) {
            QVERIFY2(w->find<QWidget>(name)->isEnabled(), qPrintable(name));
        }
        // In every use below, the one disabled control is the button of the activity just entered.
        QVERIFY2(!control(disabled)->isEnabled(), disabled);
    }
    // Whether `upper` is the control seen at the middle of `lower`'s place.
    bool liesAbove(const char* upper, const char* lower) const {
        // childAt returns the topmost child at a point, so finding the upper control or one of its
        // descendants at the centre of the lower one means it covers that spot.
        QWidget* seen = w->window->childAt(control(lower)->geometry().center());
        return seen != nullptr && (seen == control(upper) || control(upper)->isAncestorOf(seen));
    }

  private slots:
    // Runs after each test function; destroying the window here leaves the next test to build its
    // own.
    void cleanup() { w.reset(); }

    // -------------------------------------------------------------------------------------
    // Browsing

    void entry_startsBrowsingAndLeavesTheModeToTheFirstTick() {
        startOn({DataFolderBuilder::words(3)});
        QTest::keyClicks(line("txtInput"), QStringLiteral("typed"));
        // Entering browsing starts TimerWords but leaves the study mode as Learn; only the first
        // tick switches it to Browse.
        click("cmdWords");

        QVERIFY(timer("TimerWords")->isActive());
        QCOMPARE(timer("TimerWords")->interval(), 1200);
        QCOMPARE(s().browseNo, qint16(0));
        QCOMPARE(s().studyMode, StudyMode::Learn);
        checkVisible({QStringLiteral("lbl5"), QStringLiteral("lbl8"), QStringLiteral("lbl9"), QStringLiteral("txtEng"),
                      QStringLiteral("txtChn"), QStringLiteral("txtInput"), QStringLiteral("Label1"),
                      QStringLiteral("Label3")},
                     {QStringLiteral("txtRead")});
        checkEnabled({QStringLiteral("cmdTest"), QStringLiteral("cmdLearn"), QStringLiteral("cmdRead"),
                      QStringLiteral("cmdReadWords"), QStringLiteral("cmdHelp")},
                     "cmdWords");
        QCOMPARE(line("txtInput")->text(), QStringLiteral("typed")); // the entry sets no text
        QVERIFY(w->speech.spoken.isEmpty());

        // words(3) gives w1 to w3: the first tick spells w1, where only the letter w is spoken and
        // the digit 1 is not, then says the whole word.
        QCOMPARE(browseTick(), (QStringList{QStringLiteral("w"), QStringLiteral("w1")}));
        QCOMPARE(s().studyMode, StudyMode::Browse);
    }

    void tick_spellingTranscript() {
        // Each letter is on the screen before it is spoken; every character is followed by a
        // wait for the engine, then the pause and the whole word.
        startOn({{entry(QStringLiteral("don't"), QStringLiteral("不要"))}});
        // Browsing is entered before the log is set up, so the transcript holds only the tick's
        // own paints, speech and waits.
        click("cmdWords");
        QStringList log;
        PaintLog paints(log);
        QLineEdit* txtInput = line("txtInput");
        QLineEdit* txtEng = line("txtEng");
        QPlainTextEdit* txtChn = box("txtChn");
        paints.watch(txtEng, QStringLiteral("txtEng"), [txtEng] { return txtEng->text(); });
        paints.watch(txtChn->viewport(), QStringLiteral("txtChn"), [txtChn] { return txtChn->toPlainText(); });
        paints.watch(txtInput, QStringLiteral("txtInput"), [txtInput] { return txtInput->text(); });
        // Speech, engine polls and sleeps go into the same list as the paints, so their relative
        // order can be compared.
        w->speech.onSpeak = [&log](const QString& text) { log.append(QStringLiteral("say ") + text); };
        // Answering false at once ends each wait after one poll, so each character adds exactly
        // one wait line.
        w->speech.isSpeaking = [&log] {
            log.append(QStringLiteral("wait"));
            return false;
        };
        w->waiter.onSleep = [&log](int ms) { log.append(QStringLiteral("sleep %1").arg(ms)); };

        w->window->onTimerWordsTimeout();

        // Before the first letter the word and its meaning are on the screen, in whatever order
        // the toolkit paints them.
        const qsizetype firstLetter = log.indexOf(QStringLiteral("paint txtInput d"));
        // Only the part from the first letter's paint onward is compared line by line.
        QVERIFY(firstLetter >= 0);
        QVERIFY(log.mid(0, firstLetter).contains(QStringLiteral("paint txtEng don't")));
        QVERIFY(log.mid(0, firstLetter).contains(QStringLiteral("paint txtChn 不要")));
        // The one pass of pending events before the pause may paint the boxes again.
        for (qsizetype i = log.indexOf(QStringLiteral("sleep 300")) - 1;
             i >= 0 && log[i].startsWith(QStringLiteral("paint")); --i) {
            // Walks back from the line before sleep 300 and drops the run of paint lines there, so
            // the expected transcript does not depend on whether that pass repaints.
            log.removeAt(i);
        }
        // For don't, d, o and n each appear and are then said; the apostrophe is shown and waited
        // for but not said; then t, the 300 ms pause and the whole word.
        const QStringList spelling{QStringLiteral("paint txtInput d"),
                                   QStringLiteral("say d"),
                                   QStringLiteral("wait"),
                                   QStringLiteral("paint txtInput do"),
                                   QStringLiteral("say o"),
                                   QStringLiteral("wait"),
                                   QStringLiteral("paint txtInput don"),
                                   QStringLiteral("say n"),
                                   QStringLiteral("wait"),
                                   QStringLiteral("paint txtInput don'"),
                                   QStringLiteral("wait"), // not spoken
                                   QStringLiteral("paint txtInput don't"),
                                   QStringLiteral("say t"),
                                   QStringLiteral("wait"),
                                   QStringLiteral("sleep 300"),
                                   QStringLiteral("say don't"),
                                   QStringLiteral("wait")};
        QCOMPARE(log.mid(firstLetter), spelling);
        QCOMPARE(txtInput->text(), QStringLiteral("don't"));
    }

    void tick_speaksLettersFromCapitalAToSmallZ_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("letters");
        QTest::addRow("apostrophe") << QStringLiteral("don't")
                                    << QStringList{QStringLiteral("d"), QStringLiteral("o"), QStringLiteral("n"),
                                                   QStringLiteral("t")};
        QTest::addRow("underscore") << QStringLiteral("a_b")
                                    << QStringList{QStringLiteral("a"), QStringLiteral("_"), QStringLiteral("b")};
        QTest::addRow("hyphen_space_digit")
            << QStringLiteral("X-ray 2")
            << QStringList{QStringLiteral("X"), QStringLiteral("r"), QStringLiteral("a"), QStringLiteral("y")};
        QTest::addRow("signs_between_the_letters")
            << QStringLiteral("A[\\]^`z")
            << QStringList{QStringLiteral("A"), QStringLiteral("["), QStringLiteral("\\"), QStringLiteral("]"),
                           QStringLiteral("^"), QStringLiteral("`"), QStringLiteral("z")};
        QTest::addRow("just_outside") << QStringLiteral("@{~") << QStringList{};
        QTest::addRow("above_z") << QStringLiteral("café")
                                 << QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("f")};
        QTest::addRow("chinese") << QStringLiteral("中文") << QStringList{};
    }

    void tick_speaksLettersFromCapitalAToSmallZ() {
        QFETCH(QString, word);
        QFETCH(QStringList, letters);
        // Whatever letters are said, the tick ends with the whole word, shows it in all three
        // boxes, numbers it 1 and sleeps once for 300 ms.
        startOn({{entry(word, QStringLiteral("义"))}});
        click("cmdWords");
        QCOMPARE(browseTick(), letters + QStringList{word});
        QCOMPARE(line("txtInput")->text(), word);
        QCOMPARE(line("txtEng")->text(), word);
        QCOMPARE(box("txtChn")->toPlainText(), QStringLiteral("义"));
        QCOMPARE(lbl5(), QStringLiteral("1"));
        QCOMPARE(w->waiter.sleeps, QList<int>{300});
    }

    void ticks_goRoundTheUnitWithOneEmptyTick_data() {
        // Each tick shows the next word and one empty tick follows the last: with two words the
        // ticks show w1, w2, nothing, then w1 again; with none every tick is empty.
        QTest::addColumn<int>("words");
        // The word each tick shows; empty for a tick that shows and speaks nothing.
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("empty_unit") << 0 << QStringList{QString(), QString(), QString()};
        QTest::addRow("one_word") << 1 << QStringList{QStringLiteral("w1"), QString(), QStringLiteral("w1"), QString()};
        QTest::addRow("two_words") << 2
                                   << QStringList{QStringLiteral("w1"), QStringLiteral("w2"), QString(),
                                                  QStringLiteral("w1"), QStringLiteral("w2")};
    }

    void ticks_goRoundTheUnitWithOneEmptyTick() {
        QFETCH(int, words);
        QFETCH(QStringList, shown);
        if (words == 0) {
            // An empty unit comes from opening unit 2, the difficult-word section, with no hard
            // words written.
            startOn({DataFolderBuilder::words(2)}, {}, 2); // the empty difficult-word section
        } else {
            startOn({DataFolderBuilder::words(words)});
        }
        QCOMPARE(s().wordCount, qint16(words));
        click("cmdWords");
        // Empty ticks leave txtEng and lbl5 unchanged, so the expected values carry over from the
        // last word shown, starting from what the entry left.
        QString lastShown = line("txtEng")->text();
        QString lastNumber = lbl5();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QString at = QStringLiteral("tick %1").arg(i + 1);
            const QStringList spoken = browseTick();
            QCOMPARE(s().studyMode, StudyMode::Browse);
            if (shown[i].isEmpty()) {
                QVERIFY2(spoken.isEmpty(), qPrintable(at));
                // The empty tick leaves browseNo at 0, and the next tick starts again from w1.
                QCOMPARE(s().browseNo, qint16(0));
            } else {
                QCOMPARE(spoken.last(), shown[i]);
                lastShown = shown[i];
                lastNumber = QString::number(s().browseNo);
                QCOMPARE(line("txtInput")->text(), shown[i]);
            }
            QCOMPARE(line("txtEng")->text(), lastShown);
            QCOMPARE(lbl5(), lastNumber);
        }
    }

    void tick_movesTheCaptionBesideTwoDigitNumbers() {
        startOn({DataFolderBuilder::words(11)});
        click("cmdWords");
        for (int i = 1; i <= 11; ++i) {
            browseTick();
            QCOMPARE(lbl5(), QString::number(i));
            // From 10 on, lbl9 sits at 3600 rather than 3450, in the units look::px converts,
            // leaving room for the second digit.
            QCOMPARE(lbl9Left(), look::px(i > 9 ? 3600 : 3450));
        }
    }

    void entryFromATest_stopsItsTimerAndLeavesItsBoxesBeneath() {
        startOn({DataFolderBuilder::words(3)});
        click("cmdTest");
        // The test's timer is running before browsing is entered, so its stopping below comes from
        // the entry.
        QVERIFY(timer("TimerTest")->isActive());
        click("cmdWords");
        QVERIFY(!timer("TimerTest")->isActive());
        QCOMPARE(s().studyMode, StudyMode::Test); // until the first tick
        checkVisible({QStringLiteral("txtTestEng"), QStringLiteral("txtTestChn"), QStringLiteral("txtEng"),
                      QStringLiteral("txtChn")},
                     {});
        // The test boxes stay shown, but the browsing boxes cover them; liesAbove checks this at
        // the centre of each test box.
        QVERIFY(liesAbove("txtEng", "txtTestEng"));
        QVERIFY(liesAbove("txtChn", "txtTestChn"));
        browseTick();
        QCOMPARE(s().studyMode, StudyMode::Browse);
        QVERIFY(!timer("TimerTest")->isActive());
    }

    void entryFromLookup_leavesTheCaptionsHidden() {
        startOn({DataFolderBuilder::words(3)});
        click("cmdRead");
        // After lookup, entering browsing shows the word boxes and numbering again, while Label1
        // and Label3, which the plain entry in the first test shows, stay hidden.
        click("cmdWords");
        checkVisible({QStringLiteral("txtEng"), QStringLiteral("txtChn"), QStringLiteral("txtInput"),
                      QStringLiteral("lbl5"), QStringLiteral("lbl8"), QStringLiteral("lbl9"), QStringLiteral("Label2")},
                     {QStringLiteral("Label1"), QStringLiteral("Label3"), QStringLiteral("txtRead")});
    }

    void helpButton_browsingGoesOn() {
        // Clicked while a word is spelled, the help button lets the tick finish its word.
        startOn({{entry(QStringLiteral("ox"), QStringLiteral("牛")),
                  entry(QStringLiteral("hen"), QStringLiteral("母鸡"))}});
        click("cmdWords");
        bool clicked = false;
        // The first poll queues a click on cmdHelp and reports the letter still sounding, so the
        // click arrives while the tick waits; every later poll reports done.
        w->speech.isSpeaking = [&] {
            if (!clicked) {
                clicked = true;
                QMetaObject::invokeMethod(control<QPushButton>("cmdHelp"), &QPushButton::click, Qt::QueuedConnection);
                return true;
            }
            return false;
        };
        // The tick finishes ox in full and the timer keeps running, so help does not end browsing;
        // the next tick moves on to hen.
        QCOMPARE(browseTick(), (QStringList{QStringLiteral("o"), QStringLiteral("x"), QStringLiteral("ox")}));
        QVERIFY(clicked);
        QCOMPARE(line("txtInput")->text(), QStringLiteral("ox"));
        QVERIFY(timer("TimerWords")->isActive());
        QCOMPARE(browseTick().last(), QStringLiteral("hen"));
    }

    // While the second letter of "apple" sounds, the learner leaves browsing: the tick stops at
    // once, and the activity entered starts from a clean input box.
    void leavingDuringASpelling_stopsTheTickAtOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("spoken"); // the tick's letters, then what the entry says
        QTest::addColumn<QString>("input");      // txtInput afterwards
        const QString a = QStringLiteral("a");
        const QString p = QStringLiteral("p");
        // For learn and test, the entry clears the box and says the first word, apple, after the
        // tick's two letters.
        QTest::addRow("learn") << QStringLiteral("cmdLearn") << QStringList{a, p, QStringLiteral("apple")} << QString();
        QTest::addRow("test") << QStringLiteral("cmdTest") << QStringList{a, p, QStringLiteral("apple")} << QString();
        // Lookup and reading hide or minimise the box; what was spelled stays until learn mode.
        QTest::addRow("lookup") << QStringLiteral("cmdRead") << QStringList{a, p} << QStringLiteral("ap");
        QTest::addRow("reading") << QStringLiteral("cmdReadWords") << QStringList{a, p} << QStringLiteral("ap");
        // Unit index 1 is the difficult-word section, whose only word ox is what its entry says.
        QTest::addRow("unit_choice") << QStringLiteral("cmbUnit") << QStringList{a, p, QStringLiteral("ox")}
                                     << QString();
    }

    void leavingDuringASpelling_stopsTheTickAtOnce() {
        QFETCH(QString, how);
        QFETCH(QStringList, spoken);
        QFETCH(QString, input);
        startOn({{entry(QStringLiteral("apple"), QStringLiteral("苹果")),
                  entry(QStringLiteral("pear"), QStringLiteral("梨"))},
                 {entry(QStringLiteral("ox"), QStringLiteral("牛"))}});
        click("cmdWords");
        bool left = false;
        int polls = 0;
        // Polls do nothing until a and p are said; the first poll after that queues the leaving
        // action once, then reports speaking for up to 30 polls, so the tick is still waiting when
        // the action runs.
        w->speech.isSpeaking = [&] {
            if (w->speech.spoken.size() != 2) {
                return false;
            }
            if (!left) {
                left = true;
                QMetaObject::invokeMethod(
                    w->window.get(),
                    [this, how] {
                        if (how == QStringLiteral("cmbUnit")) {
                            w->window->onCmbUnitActivated(1);
                        } else {
                            w->find<QPushButton>(how)->click();
                        }
                    },
                    Qt::QueuedConnection);
            }
            return ++polls < 30; // the letter sounds on for a while
        };
        browseTick();
        // Delivers anything still queued, so the checks see the window after the leave has fully
        // run.
        QApplication::processEvents();

        QVERIFY(left);
        QCOMPARE(w->speech.spoken, spoken);
        QCOMPARE(line("txtInput")->text(), input);
        // TimerWords is stopped, so no later browse tick follows the leave.
        QVERIFY(!timer("TimerWords")->isActive());

        if (how == QStringLiteral("cmdTest")) {
            // The first test word typed into the clean box is right and stays out of the
            // difficult-word section.
            const QByteArray book = w->data.readPlainBook(1);
            QTest::keyClicks(line("txtInput"), QStringLiteral("apple"));
            QTest::keyClick(line("txtInput"), Qt::Key_Return);
            QCOMPARE(w->test().rightCount(), 1);
            QCOMPARE(w->data.readPlainBook(1), book);
        }
    }

    // A test tick or a reading tick waiting for the engine stops waiting as soon as the learner
    // leaves its activity.
    void leavingDuringATestOrReadingTick_endsItsWait_data() {
        QTest::addColumn<bool>("reading"); // else a test
        QTest::addColumn<QString>("how");
        // Help and browse count as leaving a test; reading is left by restoring the window it
        // minimised.
        QTest::addRow("test_then_learn") << false << QStringLiteral("cmdLearn");
        QTest::addRow("test_then_browse") << false << QStringLiteral("cmdWords");
        QTest::addRow("test_then_help") << false << QStringLiteral("cmdHelp");
        QTest::addRow("reading_then_restore") << true << QStringLiteral("restore");
    }

    void leavingDuringATestOrReadingTick_endsItsWait() {
        QFETCH(bool, reading);
        QFETCH(QString, how);
        startOn({DataFolderBuilder::words(3)});
        click(reading ? "cmdReadWords" : "cmdTest");
        w->speech.clear();
        int polls = 0;
        w->speech.isSpeaking = [&] {
            // The first poll queues the leave, while the speech would go on reporting busy for 50
            // polls.
            if (++polls == 1) {
                QMetaObject::invokeMethod(
                    w->window.get(),
                    [this, how] {
                        if (how == QStringLiteral("restore")) {
                            w->window->showNormal();
                        } else {
                            w->find<QPushButton>(how)->click();
                        }
                    },
                    Qt::QueuedConnection);
            }
            return polls < 50; // the word sounds on for 50 polls
        };
        if (reading) {
            w->window->onTimerReadTimeout();
        } else {
            w->window->onTimerTestTimeout();
        }
        // A single poll shows the wait ended as soon as the queued leave ran, not after the 50
        // polls; neither timer is left running.
        QCOMPARE(polls, 1);
        QVERIFY(!timer("TimerTest")->isActive());
        QVERIFY(!timer("TimerRead")->isActive());
        QCOMPARE(w->speech.spoken.first(), QStringLiteral("w1"));
    }

    void exitDuringASpelling_endsTheEventLoopSilently() {
        startOn({{entry(QStringLiteral("apple"), QStringLiteral("苹果"))}});
        click("cmdWords");
        timer("TimerWords")->stop(); // the tick below is the only one
        int polls = 0;
        w->speech.isSpeaking = [&] {
            if (++polls == 1) {
                QMetaObject::invokeMethod(control<QPushButton>("cmdExit"), &QPushButton::click, Qt::QueuedConnection);
            }
            return polls < 20;
        };
        // Starting the tick from the event loop puts the exit click, queued on the first poll,
        // inside QApplication::exec.
        QTimer::singleShot(0, w->window.get(), [this] { w->window->onTimerWordsTimeout(); });
        QTimer stuck; // ends the loop should the exit not
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, qApp, &QCoreApplication::quit);
        stuck.start(10000);
        QElapsedTimer clock;
        clock.start();
        QApplication::exec();

        // A hidden window, one spoken letter and one poll show the tick stopped at once; under 5 s
        // shows the 10 s guard did not end the loop.
        QVERIFY(!w->window->isVisible());
        QCOMPARE(w->speech.spoken, QStringList{QStringLiteral("a")});
        QCOMPARE(polls, 1);
        QVERIFY(clock.elapsed() < 5000);
    }

    void ticksFallingDueDuringATick_areDropped() {
        startOn({DataFolderBuilder::words(3)});
        click("cmdWords");
        int nested = 0;
        // The first poll re-enters both timeout slots: the nested browse tick is dropped, while
        // the read tick speaks w1 between the letter w and the word w1.
        w->speech.isSpeaking = [&] {
            if (nested++ == 0) {
                w->window->onTimerWordsTimeout();
                w->window->onTimerReadTimeout(); // the other timer's tick is not blocked
            }
            return false;
        };
        QCOMPARE(browseTick(), (QStringList{QStringLiteral("w"), QStringLiteral("w1"), QStringLiteral("w1")}));
        // browseNo stays at 1, so the dropped tick did not move on; the next tick shows w2.
        QCOMPARE(s().browseNo, qint16(1));
        QCOMPARE(browseTick().last(), QStringLiteral("w2"));

        nested = 0;
        // Now a read tick falls due inside a read tick.
        w->speech.isSpeaking = [&] {
            if (nested++ == 0) {
                w->window->onTimerReadTimeout();
            }
            return false;
        };
        w->speech.clear();
        w->window->onTimerReadTimeout();
        // Only the outer read tick speaks, w2, and readNo moves once, from 1 to 2, so the nested
        // tick was dropped.
        QCOMPARE(w->speech.spoken, QStringList{QStringLiteral("w2")});
        QCOMPARE(s().readNo, qint16(2));
        w->window->onTimerReadTimeout();
        QCOMPARE(w->speech.spoken.last(), QStringLiteral("w3"));
    }

    void windowClosedWhileATickWaits_data() {
        QTest::addColumn<bool>("browse");
        QTest::addColumn<int>("atPoll"); // the engine poll during which the window goes
        // For ox the polls come after o, after x and after the whole word, so poll 1 falls
        // mid-spelling and poll 3 in the wait after the word.
        QTest::addRow("browse_while_spelling") << true << 1;
        QTest::addRow("browse_after_the_word") << true << 3;
        QTest::addRow("reading") << false << 1;
    }

    void windowClosedWhileATickWaits() {
        QFETCH(bool, browse);
        QFETCH(int, atPoll);
        startOn({{entry(QStringLiteral("ox"), QStringLiteral("牛"))}});
        int polls = 0;
        w->speech.isSpeaking = [&] {
            if (++polls == atPoll) {
                // The window is destroyed from inside its own tick's wait; the checks below expect
                // the tick to return with no further speech.
                w->window.reset();
            }
            return false;
        };
        if (browse) {
            w->window->onTimerWordsTimeout();
        } else {
            w->window->onTimerReadTimeout();
        }
        QVERIFY(!w->window);
        // Browsing closed at poll 3 has said o, x and ox; closed at poll 1, in either tick, only
        // the first item was said.
        QCOMPARE(w->speech.spoken.size(), browse && atPoll == 3 ? 3 : 1);
    }

    // -------------------------------------------------------------------------------------
    // Background reading

    void reading_loopsUntilTheWindowComesBack_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("restored") << QStringLiteral("restored");
        QTest::addRow("state_change_notice") << QStringLiteral("notice");
        QTest::addRow("resized") << QStringLiteral("resized");
    }

    void reading_loopsUntilTheWindowComesBack() {
        QFETCH(QString, how);
        startOn({DataFolderBuilder::words(3)});
        click("cmdWords");
        browseTick();
        // Reading minimises the window, and the checks below show that its own minimise does not
        // end reading.
        click("cmdReadWords");

        // Its own minimise does not end it, neither at once nor when the platform reports it.
        QVERIFY(w->window->isMinimized());
        QApplication::processEvents();
        QVERIFY(s().readingAloud);
        QVERIFY(timer("TimerRead")->isActive());
        // Reading runs on TimerRead at 1500 ms, with the browse and test timers stopped.
        QCOMPARE(timer("TimerRead")->interval(), 1500);
        QVERIFY(!timer("TimerWords")->isActive());
        QVERIFY(!timer("TimerTest")->isActive());
        checkEnabled({QStringLiteral("cmdLearn"), QStringLiteral("cmdTest"), QStringLiteral("cmdWords"),
                      QStringLiteral("cmdRead")},
                     "cmdReadWords");
        QCOMPARE(s().studyMode, StudyMode::Browse); // the entry leaves the mode and the boxes
        QCOMPARE(line("txtEng")->text(), QStringLiteral("w1"));

        w->speech.clear();
        for (int i = 0; i < 7; ++i) {
            // Seven ticks over three words wrap twice: w1 w2 w3 w1 w2 w3 w1, leaving readNo at 1,
            // the word last read.
            w->window->onTimerReadTimeout();
        }
        QCOMPARE(w->speech.spoken,
                 (QStringList{QStringLiteral("w1"), QStringLiteral("w2"), QStringLiteral("w3"), QStringLiteral("w1"),
                              QStringLiteral("w2"), QStringLiteral("w3"), QStringLiteral("w1")}));
        QCOMPARE(s().readNo, qint16(1));
        QVERIFY(s().readingAloud);

        w->speech.clear();
        if (how == QStringLiteral("restored")) {
            w->window->showNormal();
        } else if (how == QStringLiteral("notice")) {
            // The event's argument is the old state, so this reports a window leaving the
            // minimised state.
            QWindowStateChangeEvent notice(Qt::WindowMinimized);
            QApplication::sendEvent(w->window.get(), &notice);
        } else {
            // A resize alone also counts as the window coming back.
            w->window->resize(w->window->width() + 40, w->window->height());
        }
        QApplication::processEvents();

        QVERIFY(!s().readingAloud);
        QVERIFY(!timer("TimerRead")->isActive());
        // Coming back ends reading and enters learn mode, whose button is then the one disabled.
        QCOMPARE(s().studyMode, StudyMode::Learn);
        checkEnabled({QStringLiteral("cmdReadWords"), QStringLiteral("cmdTest"), QStringLiteral("cmdWords")},
                     "cmdLearn");
        QCOMPARE(w->speech.spoken, QStringList{QStringLiteral("w1")}); // the learn-mode entry ran once

        // Later changes of size or state find no reading to end.
        w->window->resize(w->window->width() + 40, w->window->height());
        w->window->showMinimized();
        w->window->showNormal();
        QApplication::processEvents();
        QCOMPARE(w->speech.spoken, QStringList{QStringLiteral("w1")});
    }

    void reading_emptyUnitPassesEmptyTexts() {
        startOn({DataFolderBuilder::words(2)}, {}, 2);
        click("cmdReadWords");
        for (int i = 0; i < 3; ++i) {
            w->window->onTimerReadTimeout();
            // With no words, each tick reads an empty text and readNo stays 0.
            QCOMPARE(s().readNo, qint16(0));
        }
        QCOMPARE(w->speech.spoken, (QStringList{QString(), QString(), QString()}));
    }

    // -------------------------------------------------------------------------------------
    // Pronunciation lookup

    void lookup_entryShowsTheLookupBoxOnly() {
        startOn({DataFolderBuilder::words(3)});
        click("cmdTest");
        click("cmdRead");
        checkVisible({QStringLiteral("txtRead"), QStringLiteral("Label2"), QStringLiteral("lbl5")},
                     {QStringLiteral("txtEng"), QStringLiteral("txtInput"), QStringLiteral("txtChn"),
                      QStringLiteral("txtTestEng"), QStringLiteral("txtTestChn"), QStringLiteral("Label1"),
                      QStringLiteral("Label3")});
        // Focus goes to txtRead, so typing reaches the lookup box at once.
        QCOMPARE(w->window->focusWidget(), control("txtRead"));
        QVERIFY(!timer("TimerTest")->isActive());
        QVERIFY(!timer("TimerWords")->isActive());
        checkEnabled({QStringLiteral("cmdLearn"), QStringLiteral("cmdTest"), QStringLiteral("cmdWords"),
                      QStringLiteral("cmdReadWords")},
                     "cmdRead");
        // Lookup does not change the study mode; the test entered earlier remains.
        QCOMPARE(s().studyMode, StudyMode::Test);
    }

    void lookup_spaceSpeaksWhatWasTypedAndEnterStartsAfresh() {
        startOn({DataFolderBuilder::words(3)});
        click("cmdRead");
        QPlainTextEdit* txtRead = box("txtRead");

        QTest::keyClick(txtRead, Qt::Key_Space); // an empty box: an empty text
        QTest::keyClicks(txtRead, QStringLiteral("ice cream"));
        QTest::keyClick(txtRead, Qt::Key_Space);
        // Each space says the box's text as it stood before the space, trimmed of spaces: empty,
        // ice, then ice cream; the spaces themselves stay in the box.
        QCOMPARE(txtRead->toPlainText(), QStringLiteral(" ice cream "));
        QCOMPARE(w->speech.spoken, (QStringList{QString(), QStringLiteral("ice"), QStringLiteral("ice cream")}));

        QTest::keyClick(txtRead, Qt::Key_Return);
        QCOMPARE(txtRead->toPlainText(), QStringLiteral("\n")); // emptied, then the key is typed
        QTest::keyClicks(txtRead, QStringLiteral("hi"));
        w->speech.clear();
        QTest::keyClick(txtRead, Qt::Key_Space);
        QCOMPARE(w->speech.spoken, QStringList{QStringLiteral("\nhi")}); // only spaces are trimmed

        // The box keeps its text for the next lookup.
        click("cmdLearn");
        click("cmdRead");
        QCOMPARE(txtRead->toPlainText(), QStringLiteral("\nhi "));
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets and QApplication::exec need; the
// moc include is required because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(BrowsingTest)
#include "BrowsingTest.moc"
