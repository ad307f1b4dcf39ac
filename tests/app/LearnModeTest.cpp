// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Learn mode of the study window: the course through a unit, right and wrong Enters, the
// end-of-order prompt.

#include "support/StudyWindow.h"

#include "schedule/RepeatOrder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace xinghe;
using namespace xinghe::test;

namespace {

const QString Prompt = QStringLiteral("本章学习结束，要测验一下您的成绩吗？选“否”继续学习.");
const QString Wrong = QStringLiteral("it's wrong");

} // namespace

class LearnModeTest : public QObject {
    Q_OBJECT

  private:
    StudyWindow* w = nullptr;
    QLineEdit* txtInput = nullptr;
    QLineEdit* txtEng = nullptr;
    QPlainTextEdit* txtChn = nullptr;

    void startOn(const QList<Unit>& units, const Unit& hard = {}, qint16 unitNo = 1) {
        delete w;
        w = new StudyWindow;
        w->data.writeSingleBook(units, hard, unitNo);
        w->start();
        txtInput = w->find<QLineEdit>("txtInput");
        txtEng = w->find<QLineEdit>("txtEng");
        txtChn = w->find<QPlainTextEdit>("txtChn");
    }

    // The next control of the window in the focus chain, passing over the parts of a control.
    QWidget* nextControl(QWidget* from) const {
        QWidget* at = from->nextInFocusChain();
        while (at->parentWidget() != w->window.get() || !(at->focusPolicy() & Qt::TabFocus)) {
            at = at->nextInFocusChain();
        }
        return at;
    }

    // Types the shown word and presses Enter, the way a learner does.
    void typeShownWordAndEnter() {
        QTest::keyClicks(txtInput, txtEng->text());
        QTest::keyClick(txtInput, Qt::Key_Return);
    }

  private slots:
    void cleanup() {
        delete w;
        w = nullptr;
    }

    void entry_showsAndSpeaksWordOneAndWaitsForInput() {
        startOn({DataFolderBuilder::words(3)});
        QCOMPARE(txtEng->text(), QStringLiteral("w1"));
        QCOMPARE(w->speech.requests, (QStringList{QStringLiteral("register"), QStringLiteral("w1")}));
        QCOMPARE(w->session().studyMode, StudyMode::Learn);
        QCOMPARE(w->learn().orderLeft(), RepeatOrder(3));
        QCOMPARE(w->window->focusWidget(), txtInput);
        QVERIFY(!w->find<QPushButton>("cmdLearn")->isEnabled());
        for (const char* name : {"cmdTest", "cmdRead", "cmdHelp", "cmdReadWords", "cmdWords"}) {
            QVERIFY2(w->find<QPushButton>(name)->isEnabled(), name);
        }
        for (const char* name : {"txtEng", "txtInput", "txtChn", "Label1", "Label3"}) {
            QVERIFY2(w->find<QWidget>(name)->isVisible(), name);
        }
        for (const char* name : {"txtTestEng", "txtTestChn", "txtRead", "lbl5", "lbl8", "lbl9"}) {
            QVERIFY2(!w->find<QWidget>(name)->isVisible(), name);
        }
    }

    void typedMatch_showsMeaningAndSpeaksAgain() {
        startOn({DataFolderBuilder::words(3)});
        w->speech.clear();
        QTest::keyClicks(txtInput, QStringLiteral("w"));
        QVERIFY(txtChn->toPlainText().isEmpty());
        QVERIFY(w->speech.spoken.isEmpty());
        QTest::keyClicks(txtInput, QStringLiteral("1"));
        QCOMPARE(txtChn->toPlainText(), QStringLiteral("义1"));
        QCOMPARE(w->speech.spoken, QStringList{QStringLiteral("w1")});
        // Every change that keeps a matching trimmed text repeats the word.
        QTest::keyClicks(txtInput, QStringLiteral(" "));
        QCOMPARE(w->speech.spoken, (QStringList{QStringLiteral("w1"), QStringLiteral("w1")}));
        QTest::keyClick(txtInput, Qt::Key_Return);
        QCOMPARE(txtEng->text(), QStringLiteral("w2"));
    }

    void oneWordUnit_threeRightEntersThenPrompt() {
        startOn({DataFolderBuilder::words(1)});
        QCOMPARE(w->learn().orderLeft(), QList<int>({0, 0, 0}));
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(w->boxes.shown.isEmpty());
            w->speech.clear();
            typeShownWordAndEnter();
            QCOMPARE(txtEng->text(), QStringLiteral("w1"));
            QVERIFY(txtInput->text().isEmpty());
            QVERIFY(txtChn->toPlainText().isEmpty());
            QCOMPARE(w->speech.spoken.mid(1, 1), QStringList{QStringLiteral("w1")});
        }
        QCOMPARE(w->boxes.shown.size(), 1);
    }

    void threeWordUnit_followsTheRepetitionOrder() {
        startOn({DataFolderBuilder::words(3)});
        QStringList shown;
        QStringList spokenAfterEnter;
        for (int i = 0; i < 11; ++i) {
            QVERIFY2(w->boxes.shown.isEmpty(), qPrintable(QString::number(i)));
            QTest::keyClicks(txtInput, txtEng->text());
            w->speech.clear();
            QTest::keyClick(txtInput, Qt::Key_Return);
            shown.append(txtEng->text());
            spokenAfterEnter.append(w->speech.spoken.value(0));
        }
        const QStringList expected{QStringLiteral("w2"), QStringLiteral("w1"), QStringLiteral("w2"),
                                   QStringLiteral("w1"), QStringLiteral("w3"), QStringLiteral("w1"),
                                   QStringLiteral("w2"), QStringLiteral("w3"), QStringLiteral("w2"),
                                   QStringLiteral("w3"), QStringLiteral("w3")};
        // The prompt's default No has reloaded the unit after the eleventh word: look at what was
        // spoken right after each Enter instead.
        QCOMPARE(spokenAfterEnter, expected);
        QCOMPARE(shown.mid(0, 10), expected.mid(0, 10));
        QCOMPARE(w->boxes.shown.size(), 1);
        QCOMPARE(w->boxes.shown[0].title, QStringLiteral("星河记词"));
        QCOMPARE(w->boxes.shown[0].text, Prompt);
        QVERIFY(w->boxes.shown[0].yesNo);
    }

    void prompt_comesWhileTheLastWordIsShown() {
        startOn({DataFolderBuilder::words(1)});
        QString shownAtPrompt;
        QStringList spokenAtPrompt;
        w->boxes.onShow = [this, &shownAtPrompt, &spokenAtPrompt] {
            shownAtPrompt = txtEng->text();
            spokenAtPrompt = w->speech.spoken;
        };
        typeShownWordAndEnter();
        typeShownWordAndEnter();
        QTest::keyClicks(txtInput, txtEng->text());
        w->speech.clear();
        QTest::keyClick(txtInput, Qt::Key_Return);
        QCOMPARE(shownAtPrompt, QStringLiteral("w1"));
        QCOMPARE(spokenAtPrompt, QStringList{QStringLiteral("w1")});
    }

    void promptNo_startsTheUnitOver() {
        startOn({DataFolderBuilder::words(2)});
        w->boxes.answers = {false};
        const QList<int> order = w->learn().orderLeft();
        QTest::keyClicks(txtInput, QStringLiteral("w1"));
        QTest::keyClick(txtInput, Qt::Key_Return);
        for (int guard = 0; w->boxes.shown.isEmpty() && guard < 20; ++guard) {
            w->speech.clear();
            typeShownWordAndEnter();
        }
        QCOMPARE(w->boxes.shown.size(), 1);
        QCOMPARE(txtEng->text(), QStringLiteral("w1"));
        QCOMPARE(w->speech.spoken.last(), QStringLiteral("w1"));
        QCOMPARE(w->learn().orderLeft(), order);
        QCOMPARE(w->session().studyMode, StudyMode::Learn);
        QCOMPARE(w->window->focusWidget(), txtInput);
    }

    void promptYes_entersTestMode() {
        startOn({DataFolderBuilder::words(1)});
        w->boxes.answers = {true};
        for (int i = 0; i < 3; ++i) {
            typeShownWordAndEnter();
        }
        QCOMPARE(w->session().studyMode, StudyMode::Test);
    }

    void wrongEnter_clearsInputOnlyAndSaysSo() {
        startOn({DataFolderBuilder::words(3)});
        QTest::keyClicks(txtInput, QStringLiteral("w1x"));
        const QList<int> order = w->learn().orderLeft();
        w->speech.clear();
        QTest::keyClick(txtInput, Qt::Key_Return);
        QVERIFY(txtInput->text().isEmpty());
        QCOMPARE(txtEng->text(), QStringLiteral("w1"));
        QCOMPARE(w->speech.spoken, QStringList{Wrong});
        QCOMPARE(w->learn().orderLeft(), order);

        // A meaning already shown stays shown.
        QTest::keyClicks(txtInput, QStringLiteral("w1"));
        QTest::keyClicks(txtInput, QStringLiteral("x"));
        QTest::keyClick(txtInput, Qt::Key_Return);
        QCOMPARE(txtChn->toPlainText(), QStringLiteral("义1"));
        QCOMPARE(txtEng->text(), QStringLiteral("w1"));
    }

    void enterKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addRow("return") << int(Qt::Key_Return);
        QTest::addRow("keypad_enter") << int(Qt::Key_Enter);
    }

    void enterKeys() {
        QFETCH(int, key);
        startOn({DataFolderBuilder::words(3)});
        QTest::keyClicks(txtInput, QStringLiteral("w1"));
        QTest::keyClick(txtInput, Qt::Key(key));
        QCOMPARE(txtEng->text(), QStringLiteral("w2"));
    }

    void comparison_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::addRow("exact") << QStringLiteral("apple") << QStringLiteral("apple") << true;
        QTest::addRow("input_spaces_trimmed") << QStringLiteral("apple") << QStringLiteral("  apple  ") << true;
        QTest::addRow("capital_never_matches") << QStringLiteral("apple") << QStringLiteral("Apple") << false;
        QTest::addRow("stored_capital") << QStringLiteral("Apple") << QStringLiteral("apple") << false;
        QTest::addRow("inner_space_counts") << QStringLiteral("ice cream") << QStringLiteral("ice  cream") << false;
        QTest::addRow("two_words") << QStringLiteral("ice cream") << QStringLiteral("ice cream ") << true;
        QTest::addRow("stored_trailing_space") << QStringLiteral("apple ") << QStringLiteral("apple ") << false;
    }

    void comparison() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        startOn({{{stored, QStringLiteral("苹果")}, {QStringLiteral("pear"), QStringLiteral("梨")}}});
        w->speech.clear();
        QTest::keyClicks(txtInput, typed);
        QCOMPARE(txtChn->toPlainText(), right ? QStringLiteral("苹果") : QString());
        QTest::keyClick(txtInput, Qt::Key_Return);
        QCOMPARE(txtEng->text(), right ? QStringLiteral("pear") : stored);
        QCOMPARE(w->speech.spoken.last(), right ? QStringLiteral("pear") : Wrong);
    }

    void emptyUnit_rightEnterDoesNothing_typedEnterIsWrong() {
        // An empty difficult-word section, saved as the current unit.
        startOn({DataFolderBuilder::words(2)}, {}, 2);
        QCOMPARE(w->session().wordCount, qint16(0));
        QVERIFY(txtEng->text().isEmpty());
        w->speech.clear();
        w->boxes.clear();
        // An empty input (spaces trimmed) matches the empty word, and there is no entry to take.
        QTest::keyClick(txtInput, Qt::Key_Return);
        QVERIFY(w->speech.spoken.isEmpty());
        QTest::keyClicks(txtInput, QStringLiteral("  "));
        w->speech.clear();
        QTest::keyClick(txtInput, Qt::Key_Return);
        QVERIFY(w->speech.spoken.isEmpty());
        QCOMPARE(txtInput->text(), QStringLiteral("  "));
        // Anything else typed is a wrong word like in any unit.
        QTest::keyClicks(txtInput, QStringLiteral("abc"));
        QTest::keyClick(txtInput, Qt::Key_Return);
        // Emptying the box makes it match the empty word: its change handling speaks that first.
        QCOMPARE(w->speech.spoken, (QStringList{QString(), Wrong}));
        QVERIFY(txtInput->text().isEmpty());
        QVERIFY(w->boxes.shown.isEmpty());
        QCOMPARE(w->session().studyMode, StudyMode::Learn);
    }

    void emptyUnit_ownChoice_movesUnitListEarlyInTabOrder() {
        startOn({DataFolderBuilder::words(2)}, {}, 2);
        // Tab index 1: right after txtTestChn (hidden), so right before txtChn.
        auto* cmbUnit = w->find<QComboBox>("cmbUnit");
        QCOMPARE(nextControl(cmbUnit), w->find<QWidget>("txtTestEng"));
        QCOMPARE(nextControl(w->find<QWidget>("txtTestChn")), cmbUnit);
        QCOMPARE(nextControl(w->find<QWidget>("txtEng")), w->find<QWidget>("cmbBook"));
    }

    void entryFromLearnMode_withEmptyInput_runsNoChangeHandling() {
        startOn({DataFolderBuilder::words(3)});
        QTest::keyClicks(txtInput, QStringLiteral("w1"));
        QCOMPARE(txtChn->toPlainText(), QStringLiteral("义1"));
        w->speech.clear();
        w->window->onCmdLearnClicked(); // the box held text: the learn branch ran, found no match
        QCOMPARE(w->speech.spoken, QStringList{QStringLiteral("w1")});
        w->speech.clear();
        w->window->onCmdLearnClicked();
        QCOMPARE(w->speech.spoken, QStringList{QStringLiteral("w1")});
    }

    // Whatever brings the learner into learn mode, word 1 is shown without a meaning, the one of
    // another word included, until it is typed right.
    void entry_meaningBoxWaitsForTheWord_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("learn_button_from_a_test_at_word_2") << QStringLiteral("test");
        QTest::addRow("end_of_background_reading") << QStringLiteral("reading");
        QTest::addRow("guided_plan_chosen") << QStringLiteral("guided");
        QTest::addRow("return_from_help") << QStringLiteral("help");
    }

    void entry_meaningBoxWaitsForTheWord() {
        QFETCH(QString, how);
        startOn({DataFolderBuilder::words(3)});
        typeShownWordAndEnter(); // on to word 2, whose meaning is then typed up
        QTest::keyClicks(txtInput, QStringLiteral("w2"));
        QCOMPARE(txtChn->toPlainText(), QStringLiteral("义2"));

        if (how == QStringLiteral("test")) {
            w->find<QPushButton>("cmdTest")->click();
            QTest::keyClicks(txtInput, QStringLiteral("w1"));
            QTest::keyClick(txtInput, Qt::Key_Return);
            QCOMPARE(w->test().position(), qint16(2));
            w->find<QPushButton>("cmdLearn")->click();
        } else if (how == QStringLiteral("reading")) {
            w->find<QPushButton>("cmdReadWords")->click();
            w->window->showNormal();
        } else if (how == QStringLiteral("guided")) {
            w->find<QWidget>("Optsys")->setFocus();
            QTest::keyClick(w->find<QWidget>("Optsys"), Qt::Key_Space);
        } else {
            w->window->EnterLearnMode();
        }

        QCOMPARE(w->session().studyMode, StudyMode::Learn);
        QCOMPARE(txtEng->text(), QStringLiteral("w1"));
        QCOMPARE(txtChn->toPlainText(), QString());
        QTest::keyClicks(txtInput, QStringLiteral("w1"));
        QCOMPARE(txtChn->toPlainText(), QStringLiteral("义1"));
    }
};

QTEST_MAIN(LearnModeTest)
#include "LearnModeTest.moc"
