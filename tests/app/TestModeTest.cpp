// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Test mode and scoring of the study window, on real word books in a temporary data folder.

#include "data/CodePage.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "record/History.h"
#include "schedule/UnitSchedule.h"
#include "support/StudyWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

using namespace xinghe;
using namespace xinghe::test;

namespace {

const QString Title = QStringLiteral("系统提示");
const QString PassOwn =
    QStringLiteral("本章学习完成，并顺利过关，可马上进入下一章的学习。但过几天最好再回来复习一下。");
const QString FailOwn = QStringLiteral("成绩不很好，建议你对本章多加巩固，再进入下一章学习。");
const QString SuggestGuided =
    QStringLiteral("建议你选择“系统引导”的学习模式，它会根据记忆遗忘特点，帮你选择新章节学习或旧章节复习。");
const QString PassGuided = QStringLiteral("庆祝一下吧！你过关了。");
const QString FailGuided = QStringLiteral("很可惜，这一关你还需努力！");
const QString Closing = QStringLiteral("本章学习完成，并顺利过关，请选择下一章学习。");
const QString Finished = QStringLiteral("可喜可贺!\n\n你完成了本书所有单词的学习!开始下一本书吧!");
const QString SectionFull = QStringLiteral("本书“难点”中单词已满，不能再添加。\n\n"
                                           "现在开始对“难点”的单词进行学习，测验通过的会从“难点”中删除，空出位置。");
const QColor Red(255, 0, 0);
const QColor DarkGrey(51, 51, 51);

QByteArray gbk(const QString& text) {
    return CodePage936::encode(text).value();
}

// The plain bytes a word book must hold.
QByteArray bookBytes(const QList<Unit>& units, const Unit& hard) {
    return gbk(DataFolderBuilder::bookText(units, hard));
}

// The tests finished, as the record holds them.
QList<HistoryEvent> testsRecorded(const StudyWindow& study) {
    QList<HistoryEvent> tests;
    const Result<HistoryRead> record = ReadHistory(study.data.dir());
    for (const HistoryEvent& event : record->events) {
        if (event.kind == StudyEvent::Test) {
            tests.append(event);
        }
    }
    return tests;
}

WordEntry entry(const QString& eng, const QString& chn) {
    return {eng, chn};
}

/** One data folder with one book, and the study window started on it. */
class Study : public StudyWindow {
  public:
    explicit Study(const QList<Unit>& units, const Unit& hard = {}, qint16 unitNo = 1) : m_units(units) {
        data.writeSingleBook(units, hard, unitNo);
        start();
        speech.clear();
        boxes.clear();
    }

    template <typename T> T* child(const char* name) const { return find<T>(name); }
    QLineEdit* input() const { return child<QLineEdit>("txtInput"); }
    QLineEdit* testEng() const { return child<QLineEdit>("txtTestEng"); }
    QPlainTextEdit* testChn() const { return child<QPlainTextEdit>("txtTestChn"); }
    QTimer* timerTest() const { return child<QTimer>("TimerTest"); }
    QString position() const { return child<QLabel>("lbl5")->text(); }
    const StudySession& s() const { return session(); }

    void startTest() { child<QPushButton>("cmdTest")->click(); }
    void type(const QString& text) { QTest::keyClicks(input(), text); }
    void enter() { QTest::keyClick(input(), Qt::Key_Return); }
    void answer(const QString& text) {
        type(text);
        enter();
    }
    // Selects the guided plan without running its handling, which belongs to plan selection.
    void selectGuided() {
        auto* optsys = child<QRadioButton>("Optsys");
        const QSignalBlocker blocker(optsys);
        optsys->setChecked(true);
    }
    void writeSchedule(const QByteArray& text) {
        QFile file(data.path(ScheduleFileName));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ScrambledFile::scramble(text));
    }
    QByteArray schedule() const { return ScrambledFile::read(data.path(ScheduleFileName)).value(); }
    QByteArray book() const { return data.readPlainBook(1); }
    QByteArray bookWith(const Unit& hard) const { return bookBytes(m_units, hard); }
    QColor testChnColor() const { return testChn()->palette().color(QPalette::Text); }

  private:
    QList<Unit> m_units;
};

} // namespace

class TestModeTest : public QObject {
    Q_OBJECT

  private slots:
    void entry_asksFirstWord();
    void score_gradeByExactRatio_data();
    void score_gradeByExactRatio();
    void fiftyWordUnit_endsAtPosition51WithTotal50();
    void lastEnter_speaksOkBeforeScoreWhenInputHeldText_data();
    void lastEnter_speaksOkBeforeScoreWhenInputHeldText();
    void reveal_addsWordAndCountsOnlyTypedAnswer_data();
    void reveal_addsWordAndCountsOnlyTypedAnswer();
    void hearing_hidesMeaningUntilTypedRight();
    void fullSection_startsForcedStudy();
    void forcedStudy_failedWordHoldsTest();
    void sectionTest_removesRightAnswers();
    void ownChoice_messagesAndBackToLearn_data();
    void ownChoice_messagesAndBackToLearn();
    void guided_passAdvancesScheduleAndFailRepeatsByNewUnit();
    void guided_passEndsForcedStudy();
    void guided_finishedBook();
    void peeked_carriedIntoNextTest();
    void tick_speaksAndIsNotReentered();
    void scoreBoxesOpen_noRepeatAndTheTestScoredOnce_data();
    void scoreBoxesOpen_noRepeatAndTheTestScoredOnce();
    void damagedBook_reportedAndTestGoesOn_data();
    void damagedBook_reportedAndTestGoesOn();
};

void TestModeTest::entry_asksFirstWord() {
    Study study({DataFolderBuilder::words(3)});
    study.startTest();

    QCOMPARE(study.s().studyMode, StudyMode::Test);
    QCOMPARE(study.speech.spoken, QStringList{QStringLiteral("w1")});
    QVERIFY(study.timerTest()->isActive());
    QCOMPARE(study.testChn()->toPlainText(), QStringLiteral("义1"));
    QVERIFY(study.testEng()->isVisible() && study.testChn()->isVisible());
    QVERIFY(!study.child<QLineEdit>("txtEng")->isVisible());
    QVERIFY(!study.child<QPushButton>("cmdTest")->isEnabled());
    QVERIFY(study.child<QPushButton>("cmdLearn")->isEnabled());
    QCOMPARE(study.position(), QStringLiteral("1"));
    QVERIFY(study.child<QLabel>("lbl9")->isVisible());

    // A right answer shows the word and stops the repetition; Enter moves on at once.
    study.type(QStringLiteral(" w1 "));
    QCOMPARE(study.testEng()->text(), QStringLiteral("w1"));
    QCOMPARE(study.speech.spoken.last(), QStringLiteral("OK!"));
    QVERIFY(!study.timerTest()->isActive());
    study.enter();
    QCOMPARE(study.position(), QStringLiteral("2"));
    QCOMPARE(study.testEng()->text(), QString());
    QCOMPARE(study.testChn()->toPlainText(), QStringLiteral("义2"));
    QCOMPARE(study.speech.spoken.last(), QStringLiteral("w2"));
    QVERIFY(study.timerTest()->isActive());
    QCOMPARE(study.test().rightCount(), 1);

    // Case counts, and a wrong Enter gets no reply of its own.
    study.answer(QStringLiteral("W2"));
    QCOMPARE(study.test().rightCount(), 1);
    QCOMPARE(study.speech.spoken.last(), QStringLiteral("w3"));
    QCOMPARE(study.book(), study.bookWith({entry(QStringLiteral("w2"), QStringLiteral("义2"))}));
}

void TestModeTest::score_gradeByExactRatio_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passed");

    const QString good = QStringLiteral("恭喜您！成绩良好，达到%1分。不要骄傲噢！");
    const QString barely = QStringLiteral("哎哟！%1分，勉强合格。要努力呀！建议你先把这一章巩固好，才进入下一章学习。");
    QTest::addRow("7/8 half to even 88") << 7 << 8 << good.arg(88) << true;
    QTest::addRow("5/8 half to even 62") << 5 << 8 << barely.arg(62) << false;
    QTest::addRow("26/29 shows 90 graded good") << 26 << 29 << good.arg(90) << true;
    QTest::addRow("16/23 shows 70 but fails") << 16 << 23 << barely.arg(70) << false;
    QTest::addRow("7/10 passes") << 7 << 10 << QStringLiteral("70分，成绩一般吧！学习要集中精神才成！") << true;
    QTest::addRow("9/10 top grade") << 9 << 10 << QStringLiteral("恭喜您！成绩优秀，达到90分。您是最棒的！") << true;
    QTest::addRow("1/2 lowest grade") << 1 << 2
                                      << QStringLiteral("只有50分，您的脑袋是榆木做的吗？下次不要令我失望了！")
                                      << false;
}

void TestModeTest::score_gradeByExactRatio() {
    QFETCH(int, right);
    QFETCH(int, total);
    QFETCH(QString, text);
    QFETCH(bool, passed);

    Study study({DataFolderBuilder::words(2), DataFolderBuilder::words(2, 3)}, {}, 2);
    QColor whileOpen;
    study.boxes.onShow = [&] { whileOpen = study.testChnColor(); };
    study.window->ShowScore(static_cast<qint16>(right), static_cast<qint16>(total));

    QCOMPARE(study.testChn()->toPlainText(), text);
    QCOMPARE(study.boxes.texts(), QStringList{passed ? PassOwn : FailOwn});
    QCOMPARE(study.boxes.shown.first().title, Title);
    QCOMPARE(whileOpen, Red);
    QCOMPARE(study.testChnColor(), DarkGrey);
}

void TestModeTest::fiftyWordUnit_endsAtPosition51WithTotal50() {
    const Unit unit = DataFolderBuilder::words(50);
    Study study({unit, DataFolderBuilder::words(1, 51)});
    study.startTest();
    for (int i = 1; i <= 50; ++i) {
        study.answer(i == 7 ? QStringLiteral("wrong") : QStringLiteral("w%1").arg(i));
    }

    // 49 of 50 is 98; a total of 51 would give 96.
    QCOMPARE(study.test().position(), 51);
    QCOMPARE(study.position(), QStringLiteral("51"));
    QCOMPARE(study.testChn()->toPlainText(), QStringLiteral("恭喜您！成绩优秀，达到98分。您是最棒的！"));
    QCOMPARE(study.boxes.texts(), (QStringList{PassOwn, SuggestGuided}));
    QCOMPARE(study.book(), study.bookWith({entry(QStringLiteral("w7"), QStringLiteral("义7"))}));
    QCOMPARE(study.s().studyMode, StudyMode::Learn);
}

void TestModeTest::lastEnter_speaksOkBeforeScoreWhenInputHeldText_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("ok");
    QTest::addRow("right") << QStringLiteral("w2") << true;
    QTest::addRow("wrong") << QStringLiteral("zz") << true;
    QTest::addRow("empty") << QString() << false;
}

void TestModeTest::lastEnter_speaksOkBeforeScoreWhenInputHeldText() {
    QFETCH(QString, last);
    QFETCH(bool, ok);

    Study study({DataFolderBuilder::words(2)});
    study.startTest();
    study.answer(QStringLiteral("w1"));
    study.type(last);
    study.speech.clear();
    std::optional<QStringList> beforeScore;
    bool repeating = true;
    study.boxes.onShow = [&] {
        if (!beforeScore) {
            beforeScore = study.speech.spoken;
            repeating = study.timerTest()->isActive();
        }
    };
    study.enter();

    // The emptied input equals the empty word after the last one; nothing more is said or repeated.
    QCOMPARE(*beforeScore, ok ? QStringList{QStringLiteral("OK!")} : QStringList());
    QVERIFY(!repeating);
    QVERIFY(!study.timerTest()->isActive());
}

void TestModeTest::reveal_addsWordAndCountsOnlyTypedAnswer_data() {
    QTest::addColumn<bool>("typeRight");
    QTest::addRow("enter on the question mark") << false;
    QTest::addRow("answer typed after revealing") << true;
}

void TestModeTest::reveal_addsWordAndCountsOnlyTypedAnswer() {
    QFETCH(bool, typeRight);

    Study study({DataFolderBuilder::words(2)});
    study.startTest();
    // The full-width question mark is only typed.
    QKeyEvent fullWidth(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("？"));
    QApplication::sendEvent(study.input(), &fullWidth);
    QCOMPARE(study.testEng()->text(), QString());
    QVERIFY(study.timerTest()->isActive());

    study.speech.clear();
    study.input()->clear();
    study.type(QStringLiteral("?"));
    QCOMPARE(study.testEng()->text(), QStringLiteral("w1"));
    QCOMPARE(study.testChn()->toPlainText(), QStringLiteral("义1"));
    QCOMPARE(study.input()->text(), QStringLiteral("?"));
    QCOMPARE(study.speech.spoken, QStringList{QStringLiteral("w1")});
    QVERIFY(!study.timerTest()->isActive());
    QVERIFY(study.test().peeked());

    if (typeRight) {
        study.input()->clear();
        study.type(QStringLiteral("w1"));
        QVERIFY(!study.speech.spoken.contains(QStringLiteral("OK!")));
    }
    study.enter();

    QCOMPARE(study.test().rightCount(), typeRight ? 1 : 0);
    QVERIFY(!study.test().peeked());
    QCOMPARE(study.position(), QStringLiteral("2"));
    QCOMPARE(study.book(), study.bookWith({entry(QStringLiteral("w1"), QStringLiteral("义1"))}));
}

void TestModeTest::hearing_hidesMeaningUntilTypedRight() {
    Study study({DataFolderBuilder::words(3)});
    auto* hearing = study.child<QCheckBox>("chkHearing");
    hearing->setChecked(true);
    study.startTest();
    QCOMPARE(study.testChn()->toPlainText(), QString());
    study.type(QStringLiteral("w1"));
    QCOMPARE(study.testChn()->toPlainText(), QStringLiteral("义1"));
    study.enter();
    QCOMPARE(study.testChn()->toPlainText(), QString());

    // A change during the test counts from the next word on.
    hearing->setChecked(false);
    QCOMPARE(study.testChn()->toPlainText(), QString());
    study.answer(QStringLiteral("w2"));
    QCOMPARE(study.testChn()->toPlainText(), QStringLiteral("义3"));
}

void TestModeTest::fullSection_startsForcedStudy() {
    const Unit hard = DataFolderBuilder::words(50, 100);
    Study study({DataFolderBuilder::words(3)}, hard);
    const QByteArray before = study.book();
    study.startTest();
    study.answer(QStringLiteral("w1"));
    study.answer(QStringLiteral("nope"));

    QCOMPARE(study.boxes.texts(), QStringList{SectionFull});
    QCOMPARE(study.boxes.shown.first().title, Title);
    QCOMPARE(study.book(), before);
    QCOMPARE(study.data.shar(ReturnUnit), 1);
    QCOMPARE(study.s().unitNo, HardSectionUnit);
    QCOMPARE(study.s().studyMode, StudyMode::Learn);
    QCOMPARE(study.child<QLineEdit>("txtEng")->text(), QStringLiteral("w100"));
    QCOMPARE(study.s().wordCount, 50);
    auto* unitList = study.child<QComboBox>("cmbUnit");
    QCOMPARE(unitList->currentText(), QStringLiteral("难点"));
    QCOMPARE(unitList->font().pointSizeF(), 12.0);
    // The test stopped where the word failed.
    QCOMPARE(study.test().position(), 2);
    QCOMPARE(study.test().rightCount(), 1);
    QVERIFY(!study.timerTest()->isActive());
}

void TestModeTest::forcedStudy_failedWordHoldsTest() {
    Study study({DataFolderBuilder::words(3), DataFolderBuilder::words(2, 4)}, {}, 2);
    QVERIFY(WriteShar(study.data.dir(), ReturnUnit, 1).ok());
    study.startTest();
    study.answer(QStringLiteral("w5"));

    // The failed word is added, but the test stays on it until it is typed right.
    const QByteArray added = study.bookWith({entry(QStringLiteral("w4"), QStringLiteral("义4"))});
    QCOMPARE(study.book(), added);
    QCOMPARE(study.position(), QStringLiteral("1"));
    QCOMPARE(study.test().asked().eng, QStringLiteral("w4"));
    QCOMPARE(study.input()->text(), QStringLiteral("w5"));
    QVERIFY(study.timerTest()->isActive());
    QCOMPARE(study.test().rightCount(), 0);

    study.input()->clear();
    study.answer(QStringLiteral("w4"));
    QCOMPARE(study.position(), QStringLiteral("2"));
    QCOMPARE(study.test().rightCount(), 1);
    QCOMPARE(study.book(), added);
    QCOMPARE(study.data.shar(ReturnUnit), 1);
}

void TestModeTest::sectionTest_removesRightAnswers() {
    const WordEntry a = entry(QStringLiteral("alpha"), QStringLiteral("甲"));
    const WordEntry b = entry(QStringLiteral("beta"), QStringLiteral("乙"));
    const WordEntry c = entry(QStringLiteral("gamma"), QStringLiteral("丙"));
    Study study({DataFolderBuilder::words(2)}, {a, b, c}, 2);
    auto* count = study.child<QLabel>("lblWordCount");
    QCOMPARE(count->text(), QStringLiteral("本书共 1 单元,本单元共 3 个词"));
    study.startTest();

    study.answer(QStringLiteral("alpha"));
    QCOMPARE(study.book(), study.bookWith({b, c}));
    QCOMPARE(count->text(), QStringLiteral("本书共 1 单元,本单元共 2 个词"));

    // A wrong answer finds the word already there.
    study.answer(QStringLiteral("bet"));
    QCOMPARE(study.book(), study.bookWith({b, c}));
    QCOMPARE(count->text(), QStringLiteral("本书共 1 单元,本单元共 2 个词"));

    study.answer(QStringLiteral("gamma"));
    QCOMPARE(study.book(), study.bookWith({b}));
    // The score reloads the smaller section in learn mode.
    QCOMPARE(study.testChn()->toPlainText(),
             QStringLiteral("哎哟！67分，勉强合格。要努力呀！建议你先把这一章巩固好，才进入下一章学习。"));
    QCOMPARE(study.boxes.texts(), QStringList{FailOwn});
    QCOMPARE(count->text(), QStringLiteral("本书共 1 单元,本单元共 1 个词"));
}

void TestModeTest::ownChoice_messagesAndBackToLearn_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("right");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("unit 1 passed") << 1 << 2 << QStringList{PassOwn, SuggestGuided};
    QTest::addRow("unit 1 failed") << 1 << 1 << QStringList{FailOwn, SuggestGuided};
    QTest::addRow("unit 2 passed") << 2 << 2 << QStringList{PassOwn};
    QTest::addRow("unit 2 failed") << 2 << 0 << QStringList{FailOwn};
}

void TestModeTest::ownChoice_messagesAndBackToLearn() {
    QFETCH(int, unit);
    QFETCH(int, right);
    QFETCH(QStringList, messages);

    Study study({DataFolderBuilder::words(2), DataFolderBuilder::words(2, 3)}, {}, static_cast<qint16>(unit));
    study.startTest();
    const int first = 2 * unit - 1;
    study.answer(right >= 1 ? QStringLiteral("w%1").arg(first) : QStringLiteral("x"));
    study.speech.clear();
    study.answer(right >= 2 ? QStringLiteral("w%1").arg(first + 1) : QStringLiteral("x"));

    QCOMPARE(study.boxes.texts(), messages);
    QCOMPARE(study.s().studyMode, StudyMode::Learn);
    QCOMPARE(study.s().unitNo, unit);
    QCOMPARE(study.child<QPlainTextEdit>("txtChn")->toPlainText(), Closing);
    QCOMPARE(study.child<QLineEdit>("txtEng")->text(), QStringLiteral("w%1").arg(first));
    QCOMPARE(study.speech.spoken.last(), QStringLiteral("w%1").arg(first));
    QCOMPARE(study.data.shar(ReturnUnit), 0);
    QVERIFY(!QFile::exists(study.data.path(ScheduleFileName)));
}

void TestModeTest::guided_passAdvancesScheduleAndFailRepeatsByNewUnit() {
    Study study({DataFolderBuilder::words(2), DataFolderBuilder::words(2, 3)});
    study.selectGuided();
    study.writeSchedule("1,2,2,2,2,1");
    auto* num = study.child<QLabel>("lblNum");
    auto* unitLabel = study.child<QLabel>("lblUnit");

    // The unit from start-up is not new: a fail tests it again, and the schedule stays.
    study.window->ShowScore(5, 8);
    QCOMPARE(study.boxes.texts(), QStringList{FailGuided});
    QCOMPARE(study.schedule(), QByteArray("1,2,2,2,2,1"));
    QCOMPARE(study.s().studyMode, StudyMode::Test);
    QVERIFY(study.timerTest()->isActive());
    QCOMPARE(study.test().asked().eng, QStringLiteral("w1"));

    // A pass drops the entry; unit 2 comes for the first time and is learnt.
    study.boxes.clear();
    study.window->ShowScore(7, 8);
    QCOMPARE(study.boxes.texts(), QStringList{PassGuided});
    QCOMPARE(study.schedule(), QByteArray("2,2,2,2,1"));
    QCOMPARE(study.s().unitNo, 2);
    QVERIFY(study.s().newUnit);
    QCOMPARE(num->text(), QStringLiteral("2"));
    QCOMPARE(num->font().pointSizeF(), 14.0);
    QCOMPARE(unitLabel->text(), QStringLiteral("单元学习"));
    QCOMPARE(study.s().studyMode, StudyMode::Learn);
    QCOMPARE(study.child<QLineEdit>("txtEng")->text(), QStringLiteral("w3"));

    // A new unit that fails is learnt again.
    study.boxes.clear();
    study.window->ShowScore(16, 23);
    QCOMPARE(study.boxes.texts(), QStringList{FailGuided});
    QCOMPARE(study.schedule(), QByteArray("2,2,2,2,1"));
    QCOMPARE(study.s().studyMode, StudyMode::Learn);
    QVERIFY(!study.timerTest()->isActive());

    // The next pass makes unit 2 a review: test mode.
    study.window->ShowScore(7, 10);
    QCOMPARE(study.schedule(), QByteArray("2,2,2,1"));
    QCOMPARE(unitLabel->text(), QStringLiteral("单元复习"));
    QCOMPARE(study.s().studyMode, StudyMode::Test);
    QCOMPARE(study.test().asked().eng, QStringLiteral("w3"));
    QCOMPARE(study.data.shar(ReturnUnit), 0);
}

void TestModeTest::guided_passEndsForcedStudy() {
    const Unit hard = DataFolderBuilder::words(2, 10);
    Study study({DataFolderBuilder::words(2), DataFolderBuilder::words(2, 3)}, hard, 3);
    study.selectGuided();
    study.writeSchedule("2,1,2");
    QVERIFY(WriteShar(study.data.dir(), ReturnUnit, 1).ok());
    QVERIFY(WriteShar(study.data.dir(), BookDone, 1).ok());

    study.window->ShowScore(1, 1);

    QCOMPARE(study.data.shar(ReturnUnit), 0);
    QCOMPARE(study.data.shar(BookDone), 0);
    QCOMPARE(study.schedule(), QByteArray("2,1,2"));
    QCOMPARE(study.s().unitNo, 1);
    QCOMPARE(study.child<QLabel>("lblNum")->text(), QStringLiteral("1"));
    QCOMPARE(study.child<QLabel>("lblUnit")->text(), QStringLiteral("单元复习"));
    QCOMPARE(study.s().studyMode, StudyMode::Test);
    QCOMPARE(study.test().asked().eng, QStringLiteral("w1"));
    QCOMPARE(study.book(), study.bookWith(hard));
}

void TestModeTest::guided_finishedBook() {
    Study study({DataFolderBuilder::words(2), DataFolderBuilder::words(2, 3)});
    study.selectGuided();
    study.writeSchedule("1,3");
    QColor whileOpen;
    study.boxes.onShow = [&] { whileOpen = study.testChnColor(); };

    study.window->ShowScore(8, 8);

    QCOMPARE(study.boxes.texts(), (QStringList{PassGuided, Finished}));
    QCOMPARE(study.schedule(), QByteArray("3"));
    QCOMPARE(study.data.shar(BookDone), 1);
    QCOMPARE(study.s().unitNo, HardSectionUnit);
    QCOMPARE(study.child<QLabel>("lblNum")->text(), QStringLiteral("难点"));
    // The empty section is tested, and its meaning box shows the two lines.
    QCOMPARE(study.s().studyMode, StudyMode::Test);
    QCOMPARE(study.s().wordCount, 0);
    QCOMPARE(study.testChn()->toPlainText(), Finished);
    QCOMPARE(whileOpen, Red);
    QCOMPARE(study.testChnColor(), DarkGrey);
}

void TestModeTest::peeked_carriedIntoNextTest() {
    Study study({DataFolderBuilder::words(2)});
    study.startTest();
    study.type(QStringLiteral("?"));
    // Leaving for learn mode abandons the test and keeps its state.
    study.child<QPushButton>("cmdLearn")->click();
    QVERIFY(!study.timerTest()->isActive());
    QCOMPARE(study.s().studyMode, StudyMode::Learn);
    QVERIFY(study.test().peeked());
    QCOMPARE(study.test().position(), 1);

    study.startTest();
    QCOMPARE(study.testEng()->text(), QStringLiteral("w1"));
    study.speech.clear();
    study.type(QStringLiteral("w1"));
    QVERIFY(study.speech.spoken.isEmpty());
    QVERIFY(study.timerTest()->isActive());
    study.enter();

    QCOMPARE(study.test().rightCount(), 1);
    QCOMPARE(study.book(), study.bookWith({entry(QStringLiteral("w1"), QStringLiteral("义1"))}));
    QCOMPARE(study.testEng()->text(), QString());
}

void TestModeTest::tick_speaksAndIsNotReentered() {
    Study study({DataFolderBuilder::words(2)});
    study.startTest();
    study.speech.clear();

    // While the word sounds (one poll), another tick comes and a "?" is typed.
    int polls = 0;
    study.speech.isSpeaking = [&] {
        if (polls++ > 0) {
            return false;
        }
        study.window->onTimerTestTimeout();
        study.type(QStringLiteral("?"));
        return true;
    };
    study.window->onTimerTestTimeout();

    QCOMPARE(study.speech.spoken, (QStringList{QStringLiteral("w1"), QStringLiteral("w1")}));
    QVERIFY(study.test().peeked());
    QVERIFY(!study.timerTest()->isActive());
    QCOMPARE(study.waiter.sleeps, QList<int>{20});

    // Once the tick is over the next one runs.
    study.window->onTimerTestTimeout();
    QCOMPARE(study.speech.spoken.size(), 3);
}

// The learner reads the score's boxes for a while: the repeat does not run behind them, and an
// Enter given after the last word (here while a repeat of the empty word would wait for the
// engine) counts nothing. The test is scored and written once, and the guided plan moves once.
void TestModeTest::scoreBoxesOpen_noRepeatAndTheTestScoredOnce_data() {
    QTest::addColumn<bool>("guided");
    QTest::addRow("guided") << true;
    QTest::addRow("own_choice") << false;
}

void TestModeTest::scoreBoxesOpen_noRepeatAndTheTestScoredOnce() {
    QFETCH(bool, guided);
    Study study({DataFolderBuilder::words(3), DataFolderBuilder::words(2, 10)});
    if (guided) {
        study.selectGuided();
        study.writeSchedule("1,1,1,1,2,2,2,2,3");
    }
    study.startTest();
    study.speech.clear();
    QStringList repeats;
    study.boxes.onShow = [&] {
        // Three seconds pass with the box open.
        if (!study.timerTest()->isActive()) {
            return;
        }
        bool handled = false;
        study.speech.isSpeaking = [&] {
            if (!handled) {
                handled = true;
                study.enter(); // the box is closed, and the learner presses Enter
                return true;
            }
            return false;
        };
        study.window->onTimerTestTimeout();
        study.speech.isSpeaking = nullptr;
        repeats.append(study.test().asked().eng);
    };
    for (const QString& word : {QStringLiteral("w1"), QStringLiteral("w2"), QStringLiteral("w3")}) {
        study.answer(word);
    }
    study.boxes.onShow = nullptr;

    QCOMPARE(repeats, QStringList());
    QVERIFY(!study.speech.spoken.contains(QString()));
    const QList<HistoryEvent> tests = testsRecorded(study);
    QCOMPARE(tests.size(), 1);
    QCOMPARE(tests.first().words, 3);
    QCOMPARE(tests.first().score, 100);
    if (guided) {
        QCOMPARE(study.boxes.texts(), QStringList{PassGuided});
        QCOMPARE(study.schedule(), QByteArray("1,1,1,2,2,2,2,3"));
    }
    // An Enter after the test counts nothing, also from browsing.
    study.child<QPushButton>("cmdWords")->click();
    study.window->onTimerWordsTimeout();
    study.boxes.clear();
    study.enter();
    QVERIFY(study.boxes.shown.isEmpty());
    QCOMPARE(testsRecorded(study).size(), 1);
}

void TestModeTest::damagedBook_reportedAndTestGoesOn_data() {
    QTest::addColumn<bool>("section");
    QTest::addRow("failed word of a unit") << false;
    QTest::addRow("right word of the section") << true;
}

void TestModeTest::damagedBook_reportedAndTestGoesOn() {
    QFETCH(bool, section);

    const Unit hard = DataFolderBuilder::words(2, 10);
    Study study({DataFolderBuilder::words(2)}, hard, section ? 2 : 1);
    study.startTest();
    // The word book is damaged behind the window's back: it ends in half a character.
    const QByteArray damaged = study.book() + QByteArray("\x81", 1);
    study.data.writeRawBook(1, damaged);

    study.answer(section ? QStringLiteral("w10") : QStringLiteral("nope"));

    QCOMPARE(study.boxes.shown.size(), 1);
    QCOMPARE(study.boxes.shown.first().title, Title);
    QVERIFY(study.boxes.shown.first().text.contains(WordBookFileName(1)));
    QCOMPARE(study.book(), damaged);
    QCOMPARE(study.position(), QStringLiteral("2"));
    QCOMPARE(study.s().wordCount, 2);
    QVERIFY(study.timerTest()->isActive());
}

QTEST_MAIN(TestModeTest)
#include "TestModeTest.moc"
