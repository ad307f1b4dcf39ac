// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing book, unit and plan in the study window, and the guided plan from start-up, on real
// files in a temporary data folder. File bytes are checked after each choice.

#include "support/StudyWindow.h"

#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "schedule/RepeatOrder.h"
#include "schedule/UnitSchedule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>

using namespace xinghe;
using namespace xinghe::test;

namespace {

const QString EmptyHardSection = QStringLiteral("本书的“难点”部分没有您测试不过关的单词!\n\n请选择其它章节学习.");
const QString Learn = QStringLiteral("单元学习");
const QString Review = QStringLiteral("单元复习");
// The unit list has one face and size, for numbers and "难点" alike.
constexpr qreal UnitListPoints = 12.0;

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// shar.dat records 1 ... 12: BookNo, UnitNo, PlanMode, ReturnUnit, BookDone, SoundOn, HideChn,
// FirstRun, two spare records, then the unit counts of books 1 (3 units) and 2 (2 units).
QList<qint16> shar(qint16 bookNo, qint16 unitNo, qint16 planMode = 0, qint16 returnUnit = 0, qint16 bookDone = 0) {
    return {bookNo, unitNo, planMode, returnUnit, bookDone, 1, 0, 1, 0, 0, 3, 2};
}

// The bytes shar.dat holds for these records.
QByteArray sharBytes(const QList<qint16>& records) {
    QByteArray out;
    for (const qint16 value : records) {
        out.append(static_cast<char>(value & 0xFF));
        out.append(static_cast<char>((value >> 8) & 0xFF));
    }
    return out;
}

// A new schedule of a book of `units` units, as it is stored unscrambled.
QByteArray newSchedule(int units) {
    QByteArray text("1");
    for (const int index : RepeatOrder(units + 1)) {
        text += ',' + QByteArray::number(index + 1);
    }
    return text;
}

/** Two books: book 1 of three units (2, 3 and 1 words: w1 ..., w10 ..., w20) with a difficult-word
 * section, book 2 of two units (a1, a2 / b1) with an empty one. */
class Selection : public StudyWindow {
  public:
    explicit Selection(const QList<qint16>& records,
                       const Unit& hard = {{QStringLiteral("hard"), QStringLiteral("难")}}) {
        data.writeBooks({QStringLiteral("初中英语"), QStringLiteral("高中英语")}, QStringLiteral("开源"));
        data.writeBook(
            1, {DataFolderBuilder::words(2), DataFolderBuilder::words(3, 10), DataFolderBuilder::words(1, 20)}, hard);
        data.writeBook(2,
                       {{{QStringLiteral("a1"), QStringLiteral("甲1")}, {QStringLiteral("a2"), QStringLiteral("甲2")}},
                        {{QStringLiteral("b1"), QStringLiteral("乙1")}}});
        data.writeSharRecords(records);
    }

    FrmMain& started() {
        FrmMain& w = start();
        speech.clear();
        boxes.clear();
        return w;
    }

    QComboBox* book() const { return find<QComboBox>("cmbBook"); }
    QComboBox* unit() const { return find<QComboBox>("cmbUnit"); }
    QRadioButton* ownChoice() const { return find<QRadioButton>("OptUers"); }
    QRadioButton* guided() const { return find<QRadioButton>("Optsys"); }
    QLabel* num() const { return find<QLabel>("lblNum"); }
    QLabel* unitCaption() const { return find<QLabel>("lblUnit"); }
    QLineEdit* input() const { return find<QLineEdit>("txtInput"); }
    QString shown() const { return find<QLineEdit>("txtEng")->text(); }

    // The learner opens the list and clicks entry `index`.
    void choose(QComboBox* box, int index) {
        box->showPopup();
        QAbstractItemView* view = box->view();
        QVERIFY(view->isVisible());
        const QRect item = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!view->isVisible());
    }

    QByteArray sharFile() const { return fileBytes(data.path(SharFileName)); }
    QByteArray schedule() const { return ScrambledFile::read(data.path(ScheduleFileName)).valueOr({}); }
    bool scheduleExists() const { return QFile::exists(data.path(ScheduleFileName)); }
    void writeSchedule(const QByteArray& text) const {
        QFile file(data.path(ScheduleFileName));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ScrambledFile::scramble(text));
    }

    // Passes the test of the loaded unit by typing every word right.
    void passTest() {
        while (session().studyMode == StudyMode::Test && !test().asked().eng.isEmpty()) {
            QTest::keyClicks(input(), test().asked().eng);
            QTest::keyClick(input(), Qt::Key_Return);
        }
    }
};

} // namespace

class SelectionTest : public QObject {
    Q_OBJECT

  private slots:
    void unit_chosenByTheLearnerIsLearnt() {
        Selection w(shar(1, 1));
        w.started();
        w.choose(w.unit(), 1);

        QCOMPARE(w.session().unitNo, qint16(2));
        QCOMPARE(w.shown(), QStringLiteral("w10"));
        QCOMPARE(w.session().studyMode, StudyMode::Learn);
        QCOMPARE(w.speech.spoken, QStringList{QStringLiteral("w10")});
        QCOMPARE(w.unit()->font().pointSizeF(), UnitListPoints);
        QCOMPARE(w.unit()->currentText(), QStringLiteral("2"));
        QVERIFY(w.input()->hasFocus());
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 2)));
        QVERIFY(w.boxes.shown.isEmpty());

        // The entry already shown, chosen again, runs the handling again: word 1 anew.
        w.speech.clear();
        w.choose(w.unit(), 1);
        QCOMPARE(w.speech.spoken, QStringList{QStringLiteral("w10")});
    }

    void unit_typedOrWheeledRunsNothing() {
        Selection w(shar(1, 1));
        w.started();
        QLineEdit* text = w.unit()->lineEdit();
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("2"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(w.session().unitNo, qint16(1));
        QVERIFY(w.speech.spoken.isEmpty());
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 1)));

        // Nor does the wheel turned over a closed list.
        for (QComboBox* box : {w.book(), w.unit()}) {
            QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        }
        QCOMPARE(w.session().bookNo, qint16(1));
        QCOMPARE(w.session().unitNo, qint16(1));
        QCOMPARE(w.book()->currentIndex(), 0);
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 1)));
    }

    void unit_hardSectionWithWords() {
        Selection w(shar(1, 1));
        w.started();
        w.choose(w.unit(), 3);

        QCOMPARE(w.session().unitNo, HardSectionUnit);
        QCOMPARE(w.session().wordCount, qint16(1));
        QCOMPARE(w.shown(), QStringLiteral("hard"));
        QCOMPARE(w.session().studyMode, StudyMode::Learn);
        QCOMPARE(w.session().bookTail, EntrySeparator + KeyChar);
        QCOMPARE(w.unit()->currentText(), QStringLiteral("难点"));
        QCOMPARE(w.unit()->font().pointSizeF(), UnitListPoints);
        QVERIFY(w.boxes.shown.isEmpty());
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 4)));
    }

    void unit_hardSectionEmpty() {
        Selection w(shar(1, 2), {});
        w.started();
        // Learn mode has started on the empty section, with nothing spoken, when the message comes.
        bool learntFirst = false;
        w.boxes.onShow = [&w, &learntFirst] {
            learntFirst = w.session().unitNo == HardSectionUnit && w.session().wordCount == 0 && w.shown().isEmpty() &&
                          w.speech.spoken.isEmpty() && w.unit()->font().pointSizeF() == UnitListPoints;
        };
        w.choose(w.unit(), 3);

        QCOMPARE(w.boxes.texts(), QStringList{EmptyHardSection});
        QVERIFY(learntFirst);
        // Then unit 1 is chosen in its place: the list, the loaded unit and UnitNo agree.
        QCOMPARE(w.unit()->currentText(), QStringLiteral("1"));
        QCOMPARE(w.unit()->font().pointSizeF(), UnitListPoints);
        QCOMPARE(w.session().unitNo, qint16(1));
        QCOMPARE(w.session().wordCount, qint16(2));
        QCOMPARE(w.shown(), QStringLiteral("w1"));
        QCOMPARE(w.speech.spoken, QStringList{QStringLiteral("w1")});
        QCOMPARE(w.session().studyMode, StudyMode::Learn);
        QVERIFY(w.input()->hasFocus());
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 1)));

        // Enter on the typed word is right, not "it's wrong".
        w.speech.clear();
        QTest::keyClicks(w.input(), QStringLiteral("w1"));
        QTest::keyClick(w.input(), Qt::Key_Return);
        QCOMPARE(w.shown(), QStringLiteral("w2"));
    }

    void book_ownChoice() {
        Selection w(shar(1, 2, 0, 3, 1));
        w.writeSchedule("1,2,1");
        w.started();
        w.choose(w.book(), 1);

        QVERIFY(!w.scheduleExists());
        QCOMPARE(w.session().bookNo, qint16(2));
        QCOMPARE(w.session().unitNo, qint16(1));
        QCOMPARE(w.session().unitCount, qint16(2));
        QCOMPARE(w.shown(), QStringLiteral("a1"));
        QCOMPARE(w.session().studyMode, StudyMode::Learn);
        QCOMPARE(w.unit()->currentText(), QStringLiteral("1"));
        QCOMPARE(w.unit()->count(), 3);
        QVERIFY(w.unit()->isVisible());
        QVERIFY(!w.num()->isVisible());
        QVERIFY(w.input()->hasFocus());
        QVERIFY(w.boxes.shown.isEmpty());
        // BookDone and ReturnUnit stay as they were.
        QCOMPARE(w.sharFile(), sharBytes(shar(2, 1, 0, 3, 1)));
    }

    void book_guidedStartsANewSchedule() {
        Selection w(shar(1, 2, 1, 3, 1));
        w.writeSchedule("2,1,2,1,3");
        w.started();
        QVERIFY(w.guided()->isChecked());
        w.choose(w.book(), 1);

        QCOMPARE(w.schedule(), newSchedule(2));
        QCOMPARE(w.session().bookNo, qint16(2));
        QCOMPARE(w.session().unitNo, qint16(1));
        QVERIFY(w.session().newUnit);
        QCOMPARE(w.num()->text(), QStringLiteral("1"));
        QCOMPARE(w.unitCaption()->text(), Learn);
        QVERIFY(w.num()->isVisible());
        QVERIFY(!w.unit()->isVisible());
        QCOMPARE(w.unit()->currentText(), QStringLiteral("1"));
        QCOMPARE(w.session().studyMode, StudyMode::Learn);
        QCOMPARE(w.shown(), QStringLiteral("a1"));
        // Unit 1 is entered twice: once by the guided option's handling, once by the book's.
        QCOMPARE(w.speech.spoken, (QStringList{QStringLiteral("a1"), QStringLiteral("a1")}));
        QVERIFY(w.boxes.shown.isEmpty());
        QCOMPARE(w.sharFile(), sharBytes(shar(2, 1, 1, 3, 1)));
    }

    void book_startsAtUnitOneWhateverTheOldUnit_data() {
        QTest::addColumn<qint16>("oldUnit");
        QTest::addRow("unit_past_the_new_book") << qint16(3); // book 2 has two units
        QTest::addRow("hard_section") << qint16(4);
    }

    // A book starts at its unit 1: nothing is said of a difficult-word section nobody chose, and
    // the list never shows one.
    void book_startsAtUnitOneWhateverTheOldUnit() {
        QFETCH(qint16, oldUnit);
        Selection w(shar(1, oldUnit));
        w.started();
        QStringList listed;
        QObject::connect(w.unit(), &QComboBox::editTextChanged, w.unit(),
                         [&](const QString& text) { listed.append(text); });
        w.choose(w.book(), 1);

        QVERIFY(w.boxes.shown.isEmpty());
        QVERIFY2(!listed.contains(QStringLiteral("难点")), qPrintable(listed.join(QLatin1Char(' '))));
        QCOMPARE(w.session().unitNo, 1);
        QCOMPARE(w.shown(), QStringLiteral("a1"));
        QCOMPARE(w.unit()->currentText(), QStringLiteral("1"));
        QCOMPARE(w.find<QLabel>("lblWordCount")->text(), QStringLiteral("本书共 2 单元,本单元共 2 个词"));
        QCOMPARE(w.sharFile(), sharBytes(shar(2, 1)));
    }

    void guided_leaveAndReturnResumesTheSchedule() {
        Selection w(shar(1, 1));
        w.started();
        w.guided()->click();
        QCOMPARE(w.schedule(), newSchedule(3));
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 1, 1)));
        // A new schedule's first unit is shown in the label's own size.
        QCOMPARE(w.num()->text(), QStringLiteral("1"));
        QCOMPARE(w.num()->font().pointSizeF(), 10.8);
        QCOMPARE(w.unitCaption()->text(), Learn);

        // Passing unit 1 moves the schedule on to unit 2, learnt for the first time.
        w.find<QPushButton>("cmdTest")->click();
        w.passTest();
        QCOMPARE(w.schedule(), newSchedule(3).mid(2));
        QCOMPARE(w.session().unitNo, qint16(2));
        QCOMPARE(w.num()->text(), QStringLiteral("2"));
        QCOMPARE(w.unitCaption()->text(), Learn);
        QCOMPARE(w.session().studyMode, StudyMode::Learn);

        // The own-choice plan shows the unit and leaves the schedule alone, tests included.
        w.ownChoice()->click();
        QVERIFY(w.unit()->isVisible());
        QVERIFY(!w.num()->isVisible());
        QCOMPARE(w.unit()->currentText(), QStringLiteral("2"));
        QCOMPARE(w.unitCaption()->text(), QStringLiteral("单元"));
        QCOMPARE(w.session().unitNo, qint16(2));
        // The list, the loaded unit and UnitNo agree: the next start opens unit 2.
        QCOMPARE(w.shown(), QStringLiteral("w10"));
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 2, 0)));
        w.choose(w.unit(), 2);
        w.find<QPushButton>("cmdTest")->click();
        w.passTest();
        QCOMPARE(w.schedule(), newSchedule(3).mid(2));

        // Back in the guided plan: its current entry, unit 2, still met for the first time.
        w.speech.clear();
        w.guided()->click();
        QCOMPARE(w.session().unitNo, qint16(2));
        QVERIFY(w.session().newUnit);
        QCOMPARE(w.unitCaption()->text(), Learn);
        QCOMPARE(w.session().studyMode, StudyMode::Learn);
        QCOMPARE(w.speech.spoken, QStringList{QStringLiteral("w10")});
        QCOMPARE(w.schedule(), newSchedule(3).mid(2));
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 3, 1)));
    }

    void ownChoice_duringLookupLeavesTheFocus() {
        Selection w(shar(1, 2, 1));
        w.writeSchedule("2,1,2,1,3");
        w.started();
        w.find<QPushButton>("cmdRead")->click();
        auto* lookup = w.find<QPlainTextEdit>("txtRead");
        QVERIFY(lookup->hasFocus());
        w.ownChoice()->click();
        QVERIFY(lookup->hasFocus());
        QVERIFY(!w.input()->isVisible());
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 2, 0)));
    }

    void guided_leftOnTheHardSectionShowsIt() {
        Selection w(shar(1, 1, 1));
        w.writeSchedule("4,3,4,4");
        w.started();
        QCOMPARE(w.session().unitNo, HardSectionUnit);
        QCOMPARE(w.num()->text(), QStringLiteral("难点"));
        w.ownChoice()->click();
        QCOMPARE(w.unit()->currentText(), QStringLiteral("难点"));
        QCOMPARE(w.session().unitNo, HardSectionUnit);
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 4, 0)));
    }

    // A reading of the schedule shows the unit's number at 14 points, or "难点" at 10 for the
    // difficult-word section, and whether the unit is met for the first time.
    void scheduleReading_showsThePlanCaptions_data() {
        QTest::addColumn<QByteArray>("schedule");
        QTest::addColumn<qint16>("unit");
        QTest::addColumn<QString>("num");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<QString>("caption");
        QTest::addRow("unit_met_first") << QByteArray("3,1,3,3,3") << qint16(3) << QStringLiteral("3") << 14.0 << Learn;
        QTest::addRow("unit_reviewed") << QByteArray("2,1,2,3") << qint16(2) << QStringLiteral("2") << 14.0 << Review;
        QTest::addRow("hard_section") << QByteArray("4,4,4,4,1") << qint16(HardSectionUnit) << QStringLiteral("难点")
                                      << 10.0 << Learn;
        // Used up: unit 0, and the window's own answer to "met for the first time" stays.
        QTest::addRow("used_up") << QByteArray("4") << qint16(0) << QStringLiteral("0") << 14.0 << Review;
    }

    void scheduleReading_showsThePlanCaptions() {
        QFETCH(QByteArray, schedule);
        QFETCH(qint16, unit);
        QFETCH(QString, num);
        QFETCH(qreal, size);
        QFETCH(QString, caption);
        Selection w(shar(1, 1));
        w.started();
        QCOMPARE(w.num()->font().pointSizeF(), 10.8);
        w.writeSchedule(schedule);

        QCOMPARE(w.window->UpdateSchedule(ScheduleMove::Stay), unit);
        QCOMPARE(w.num()->text(), num);
        QCOMPARE(w.num()->font().pointSizeF(), size);
        QCOMPARE(w.unitCaption()->text(), caption);
    }

    void startUp_guidedLandsOnTheScheduledUnit_data() {
        QTest::addColumn<QByteArray>("schedule");
        QTest::addColumn<qint16>("unit");
        QTest::addColumn<StudyMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addRow("first_meeting_learnt") << QByteArray("3,1,2,3,2,3,3") << qint16(3) << StudyMode::Learn << Learn;
        QTest::addRow("later_meeting_tested") << QByteArray("2,1,2,3,2,3,3") << qint16(2) << StudyMode::Test << Review;
    }

    void startUp_guidedLandsOnTheScheduledUnit() {
        QFETCH(QByteArray, schedule);
        QFETCH(qint16, unit);
        QFETCH(StudyMode, mode);
        QFETCH(QString, caption);
        Selection w(shar(1, 1, 1));
        w.writeSchedule(schedule);
        w.start();

        QVERIFY(w.guided()->isChecked());
        QVERIFY(!w.unit()->isVisible());
        QVERIFY(w.num()->isVisible());
        QCOMPARE(w.session().unitNo, unit);
        QCOMPARE(w.num()->text(), QString::number(unit));
        QCOMPARE(w.unitCaption()->text(), caption);
        QCOMPARE(w.session().studyMode, mode);
        QCOMPARE(w.words().first().eng, DataFolderBuilder::words(1, unit == 2 ? 10 : 20).first().eng);
        // Reading the schedule changes neither it nor the records (UnitNo stays 1).
        QCOMPARE(w.schedule(), schedule);
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 1, 1)));
        QVERIFY(w.boxes.shown.isEmpty());
    }

    void startUp_ownChoiceRunsNoPlanHandling() {
        Selection w(shar(1, 2));
        w.start();
        QVERIFY(w.ownChoice()->isChecked());
        QVERIFY(w.unit()->isVisible());
        QCOMPARE(w.unitCaption()->text(), QStringLiteral("单元"));
        QVERIFY(!w.scheduleExists());
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 2)));

        // A click on the option already selected does not select it again: nothing runs.
        w.speech.clear();
        w.ownChoice()->click();
        QVERIFY(w.speech.spoken.isEmpty());
        QCOMPARE(w.sharFile(), sharBytes(shar(1, 2)));
    }

    void damagedSchedule_reportedAndThePlanGoesOn() {
        Selection w(shar(1, 2));
        w.writeSchedule("2,x");
        w.started();
        w.guided()->click();
        QCOMPARE(w.boxes.shown.size(), 1);
        QVERIFY(w.boxes.shown.first().text.contains(ScheduleFileName));
        QCOMPARE(w.boxes.shown.first().title, QStringLiteral("系统提示"));
        QCOMPARE(w.session().unitNo, qint16(2)); // the unit it had
        QCOMPARE(w.schedule(), QByteArray("2,x"));
    }

    void startUp_damagedScheduleReportedOnce() {
        Selection w(shar(1, 2, 1));
        w.writeSchedule("2,x");
        w.start();
        QCOMPARE(w.boxes.shown.size(), 1);
        QVERIFY(w.boxes.shown.first().text.contains(ScheduleFileName));
        QVERIFY(w.guided()->isChecked());
        QCOMPARE(w.session().unitNo, qint16(2)); // the saved unit
        QCOMPARE(w.schedule(), QByteArray("2,x"));
    }

    // A word book that cannot be read is told once per choice, not once per loading of the unit,
    // and the learn-mode entries after that choice do not tell it again.
    void unreadableBook_oneBoxPerChoice_data() {
        QTest::addColumn<bool>("guidedPlan");
        QTest::addColumn<bool>("missing"); // else a code cut off at its end
        QTest::addRow("own_choice_missing") << false << true;
        QTest::addRow("own_choice_damaged") << false << false;
        QTest::addRow("guided_missing") << true << true;
        QTest::addRow("guided_damaged") << true << false;
    }

    void unreadableBook_oneBoxPerChoice() {
        QFETCH(bool, guidedPlan);
        QFETCH(bool, missing);
        Selection w(shar(1, 1, guidedPlan ? 1 : 0));
        w.writeSchedule(newSchedule(3));
        if (missing) {
            QVERIFY(QFile::remove(w.data.path(WordBookFileName(2))));
        } else {
            w.data.writeRawBook(2, QByteArray("a1?*&\xd2"));
        }
        w.started();
        const auto boxes = [&w] {
            for (const auto& box : std::as_const(w.boxes.shown)) {
                if (box.title != QStringLiteral("系统提示") || !box.text.contains(WordBookFileName(2))) {
                    return QStringLiteral("unexpected: ") + box.text;
                }
            }
            return QString::number(w.boxes.shown.size());
        };

        w.choose(w.book(), 1);
        QCOMPARE(boxes(), QStringLiteral("1"));
        QCOMPARE(w.session().bookNo, qint16(2));
        QCOMPARE(w.session().studyMode, StudyMode::Learn);

        auto* cmdLearn = w.find<QPushButton>("cmdLearn");
        for (int i = 0; i < 2; ++i) {
            w.find<QPushButton>("cmdTest")->click();
            cmdLearn->click();
        }
        QCOMPARE(boxes(), QStringLiteral("1"));
        // Nor does a choice of plan, which loads the unit again.
        for (QRadioButton* plan : guidedPlan ? QList{w.ownChoice(), w.guided()} : QList{w.guided(), w.ownChoice()}) {
            plan->click();
        }
        QCOMPARE(boxes(), QStringLiteral("1"));

        // Another failure of the same book is told at the next learn-mode entry.
        if (missing) {
            w.data.writeRawBook(2, QByteArray("a1?*&\xd2"));
        } else {
            QVERIFY(QFile::remove(w.data.path(WordBookFileName(2))));
        }
        w.find<QPushButton>("cmdTest")->click();
        cmdLearn->click();
        QCOMPARE(boxes(), QStringLiteral("2"));

        // The next choice of a unit tells the failure again, once.
        if (guidedPlan) {
            w.ownChoice()->click();
        }
        w.choose(w.unit(), 1);
        QCOMPARE(boxes(), QStringLiteral("3"));
    }

    void undeletableSchedule_reportedOnABookChange() {
        Selection w(shar(1, 2));
        w.started();
        // A folder with a file in it stands where the schedule file should be: it cannot go.
        QVERIFY(QDir(w.data.dir()).mkpath(ScheduleFileName));
        QFile stuck(QDir(w.data.path(ScheduleFileName)).filePath(QStringLiteral("x")));
        QVERIFY(stuck.open(QIODevice::WriteOnly));
        stuck.close();

        w.choose(w.book(), 1);
        QCOMPARE(w.boxes.shown.size(), 1);
        QVERIFY(w.boxes.shown.first().text.contains(ScheduleFileName));
        QCOMPARE(w.session().bookNo, qint16(2));
        QCOMPARE(w.shown(), QStringLiteral("a1"));
    }
};

QTEST_MAIN(SelectionTest)
#include "SelectionTest.moc"
