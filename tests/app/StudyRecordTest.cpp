// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study record as the study window keeps it: the lines its learn, test and difficult-word
// code writes to history.tsv, the time spent in each activity, a disk that refuses the record,
// and the window 学习记录 opened from the background's menu and from its key.

#include "data/CodePage.h"
#include "data/WordBook.h"
#include "record/History.h"
#include "schedule/UnitSchedule.h"
#include "support/FileSizeLimit.h"
#include "support/StudyWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>

using namespace xinghe;
using namespace xinghe::test;

namespace {

const QString Grade67 = QStringLiteral("哎哟！67分，勉强合格。要努力呀！建议你先把这一章巩固好，才进入下一章学习。");
const QString Grade100 = QStringLiteral("恭喜您！成绩优秀，达到100分。您是最棒的！");
const QString LearnPrompt = QStringLiteral("本章学习结束，要测验一下您的成绩吗？选“否”继续学习.");

constexpr int px(int twips) {
    return (twips + 7) / 15;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record's lines after its header.
QStringList recordLines(const StudyWindow& w) {
    const QByteArray bytes = fileBytes(w.data.path(HistoryFileName));
    if (bytes.isEmpty()) {
        return {};
    }
    if (!bytes.startsWith(HistoryHeaderLine()) || !bytes.endsWith('\n')) {
        return {QStringLiteral("not a record: ") + QString::fromUtf8(bytes)};
    }
    return QString::fromUtf8(bytes.mid(HistoryHeaderLine().size())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A line of 2026-03-29 at UTC+8, the fake clock's day: the time, then the fields from 事件 on
// (the rest empty).
QString line(const char* time, QStringList fields) {
    while (fields.size() < 15) {
        fields.append(QString());
    }
    return QStringLiteral("2026-03-29T%1+08:00\t").arg(QLatin1String(time)) + fields.join(QLatin1Char('\t'));
}

template <typename... Texts> QStringList fields(const Texts&... texts) {
    return {QString::fromUtf8(texts)...};
}

// An answer's line: the word, its outcome and grade, said once, no time taken (the clock stands).
QString answered(const char* unit, const char* plan, const char* word, const char* outcome, const char* grade) {
    return line("09:00:00",
                fields("答题", "1", "测试书", unit, plan, "", "", "", "", word, "", "0", outcome, grade, "1"));
}

// Types each shown word and presses Enter until the unit's order is done and its question comes.
void learnThroughTheUnit(StudyWindow& w) {
    auto* eng = w.find<QLineEdit>("txtEng");
    auto* input = w.find<QLineEdit>("txtInput");
    for (int guard = 0; guard < 250 && w.boxes.shown.isEmpty(); ++guard) {
        QTest::keyClicks(input, eng->text());
        QTest::keyClick(input, Qt::Key_Return);
    }
}

void answer(StudyWindow& w, const QString& text) {
    auto* input = w.find<QLineEdit>("txtInput");
    QTest::keyClicks(input, text);
    QTest::keyClick(input, Qt::Key_Return);
}

// The record window the study window made, found among the shown windows by its name.
QWidget* shownRecordWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("frmHistory") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

QMenu* shownMenu(const StudyWindow& w) {
    auto* menu = w.window->findChild<QMenu*>(QStringLiteral("mnuContext"));
    return menu != nullptr && menu->isVisible() ? menu : nullptr;
}

} // namespace

class StudyRecordTest : public QObject {
    Q_OBJECT

  private slots:
    // A pass over the unit is one line, written when its last entry is taken, with the unit's
    // words; the Enters before it write nothing.
    void learnPass_oneLineWhenTheOrderIsDone() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        w.start();
        w.clock.advance(10 * 60);
        learnThroughTheUnit(w);
        QCOMPARE(w.boxes.texts(), QStringList{LearnPrompt});
        QCOMPARE(recordLines(w), QStringList{line("09:10:00", fields("学习", "1", "测试书", "1", "用户自定", "3"))});
    }

    // A test's line has the words asked, the wrong answers and the score and grade shown; each
    // word added to or removed from the difficult-word section has its own line before it.
    void test_scoreAndDifficultWords_data() {
        QTest::addColumn<QList<Unit>>("units");
        QTest::addColumn<Unit>("hard");
        QTest::addColumn<int>("unitNo");
        QTest::addColumn<QByteArray>("schedule"); // the guided plan's, when it is selected
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("unit_one_wrong")
            << QList<Unit>{DataFolderBuilder::words(3)} << Unit{} << 1 << QByteArray()
            << QStringList{QStringLiteral("w1"), QStringLiteral("x"), QStringLiteral("w3")}
            << QStringList{answered("1", "用户自定", "w1", "对", "3"),
                           line("09:00:00", fields("加入难点", "1", "测试书", "1", "用户自定", "", "", "", "", "w2")),
                           answered("1", "用户自定", "w2", "错", "1"), answered("1", "用户自定", "w3", "对", "3"),
                           line("09:00:00", fields("测验", "1", "测试书", "1", "用户自定", "3", "1", "67") << Grade67)};

        // A wrong answer to a word already in the section adds nothing, so it has no line.
        const Unit hard{{QStringLiteral("alpha"), QStringLiteral("甲")},
                        {QStringLiteral("beta"), QStringLiteral("乙")},
                        {QStringLiteral("gamma"), QStringLiteral("丙")}};
        QTest::addRow("section_two_removed")
            << QList<Unit>{DataFolderBuilder::words(2)} << hard << 2 << QByteArray()
            << QStringList{QStringLiteral("alpha"), QStringLiteral("bet"), QStringLiteral("gamma")}
            << QStringList{
                   line("09:00:00", fields("移出难点", "1", "测试书", "难点", "用户自定", "", "", "", "", "alpha")),
                   answered("难点", "用户自定", "alpha", "对", "3"),
                   answered("难点", "用户自定", "beta", "错", "1"),
                   line("09:00:00", fields("移出难点", "1", "测试书", "难点", "用户自定", "", "", "", "", "gamma")),
                   answered("难点", "用户自定", "gamma", "对", "3"),
                   line("09:00:00", fields("测验", "1", "测试书", "难点", "用户自定", "3", "1", "67") << Grade67)};

        // The pass moves the guided plan on to unit 2: the line keeps the unit tested.
        QTest::addRow("guided_pass") << QList<Unit>{DataFolderBuilder::words(2), DataFolderBuilder::words(2, 3)}
                                     << Unit{} << 1 << QByteArray("1,2,2,2,2,1")
                                     << QStringList{QStringLiteral("w1"), QStringLiteral("w2")}
                                     << QStringList{answered("1", "系统引导", "w1", "对", "3"),
                                                    answered("1", "系统引导", "w2", "对", "3"),
                                                    line("09:00:00",
                                                         fields("测验", "1", "测试书", "1", "系统引导", "2", "0", "100")
                                                             << Grade100)};
    }

    void test_scoreAndDifficultWords() {
        QFETCH(QList<Unit>, units);
        QFETCH(Unit, hard);
        QFETCH(int, unitNo);
        QFETCH(QByteArray, schedule);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, expected);
        StudyWindow w;
        w.data.writeSingleBook(units, hard, qint16(unitNo));
        w.start();
        if (!schedule.isNull()) {
            QFile file(w.data.path(ScheduleFileName));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ScrambledFile::scramble(schedule)) > 0);
            file.close();
            auto* optsys = w.find<QRadioButton>("Optsys");
            const QSignalBlocker blocker(optsys); // selected as start-up leaves it, without a new schedule
            optsys->setChecked(true);
        }
        w.find<QPushButton>("cmdTest")->click();
        for (const QString& text : std::as_const(answers)) {
            answer(w, text);
        }
        QCOMPARE(recordLines(w), expected);
    }

    // Each activity's time runs from its entry to the next entry, or to the end of the program;
    // another unit starts a new stay.
    void activities_timeFromEntryToNextEntry() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(2), DataFolderBuilder::words(2, 3)});
        w.start();
        const auto click = [&w](const char* name) { w.find<QPushButton>(name)->click(); };
        w.clock.advance(90);
        click("cmdTest");
        w.clock.advance(30);
        click("cmdWords");
        w.clock.advance(12);
        click("cmdRead");
        w.clock.advance(20);
        click("cmdReadWords");
        w.clock.advance(600);
        w.window->onFormResize(); // the window restored from the task bar: learning again
        w.clock.advance(45);
        w.window->onCmbUnitActivated(1);
        w.clock.advance(75);
        w.window->close();

        const auto spent = [](const char* time, const char* unit, const char* activity, const char* seconds) {
            return line(time, fields("用时", "1", "测试书", unit, "用户自定", "", "", "", "", "", activity, seconds));
        };
        QCOMPARE(recordLines(w),
                 (QStringList{spent("09:01:30", "1", "背单词", "90"), spent("09:02:00", "1", "测验", "30"),
                              spent("09:02:12", "1", "单词浏览", "12"), spent("09:02:32", "1", "查读音", "20"),
                              spent("09:12:32", "1", "后台朗读", "600"), spent("09:13:17", "1", "背单词", "45"),
                              spent("09:14:32", "2", "背单词", "75")}));
    }

    // A disk that takes no more: every append is refused, one box says so for the whole run,
    // and learning, testing and the difficult words go on as before. Run in a child whose files
    // may not grow.
    void fullDisk_oneBoxAndStudyingGoesOn() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        const QByteArray before =
            HistoryHeaderLine() +
            FormatHistoryLine(LearnPassEvent(w.clock.now, {1, QStringLiteral("测试书"), 1, StudyPlan::OwnChoice}, 3));
        QFile file(w.data.path(HistoryFileName));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        file.close();
        // The word book and shar.dat are smaller than the record: they are still written.
        QVERIFY(fileBytes(w.data.path(WordBookFileName(1))).size() < before.size());

        const ChildResult child = RunWithFileSizeLimit(before.size(), AtLimit::WriteFails, [&w] {
            w.start();
            w.boxes.answers = {true}; // the unit learnt, the test taken at once
            learnThroughTheUnit(w);
            for (const char* text : {"w1", "x", "w3"}) {
                answer(w, QString::fromLatin1(text));
            }
            w.window->close();
            return w.boxes.texts().join(QStringLiteral("\n|\n")) + QStringLiteral("\n|\n") +
                   QString::fromLatin1(w.data.readPlainBook(1).toHex());
        });
        QVERIFY(!child.crashed);
        const QStringList shown = child.text.split(QStringLiteral("\n|\n"));
        QCOMPARE(shown.size(), 5);
        QVERIFY2(shown.at(0).startsWith(QStringLiteral("学习记录无法保存：history.tsv：")), qPrintable(shown.at(0)));
        QVERIFY2(shown.at(0).endsWith(QStringLiteral("\n学习照常进行，本次运行不再提示。")), qPrintable(shown.at(0)));
        QCOMPARE(
            shown.mid(1, 3),
            (QStringList{LearnPrompt, QStringLiteral("成绩不很好，建议你对本章多加巩固，再进入下一章学习。"),
                         QStringLiteral("建议你选择“系统引导”的学习模式，它会根据记忆遗忘特点，帮你选择新章节学习或"
                                        "旧章节复习。")}));
        // The wrong word reached the difficult-word section; the record lost no byte it had.
        const QByteArray book =
            CodePage936::encode(DataFolderBuilder::bookText({DataFolderBuilder::words(3)},
                                                            {{QStringLiteral("w2"), QStringLiteral("义2")}}))
                .value();
        QCOMPARE(shown.at(4).toLatin1(), book.toHex());
        QCOMPARE(fileBytes(w.data.path(HistoryFileName)), before);
    }

    // A right click where no input control lies offers the record window: on the window itself,
    // on a caption and inside a frame, but not on a button.
    void contextMenu_onTheBackgroundOnly_data() {
        QTest::addColumn<QPoint>("at"); // twips in the window
        QTest::addColumn<QString>("under");
        QTest::addColumn<bool>("offered");
        QTest::addRow("window") << QPoint(3360, 480) << QString() << true;
        QTest::addRow("caption") << QPoint(1000, 6500) << QStringLiteral("Label10") << true;
        QTest::addRow("frame") << QPoint(300, 800) << QStringLiteral("Frame1") << true;
        QTest::addRow("button") << QPoint(6786, 2346) << QStringLiteral("cmdLearn") << false;
    }

    void contextMenu_onTheBackgroundOnly() {
        QFETCH(QPoint, at);
        QFETCH(QString, under);
        QFETCH(bool, offered);
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        w.start();
        const QPoint point(px(at.x()), px(at.y()));
        const QWidget* child = w.window->childAt(point);
        QCOMPARE(child != nullptr ? child->objectName() : QString(), under);
        QTest::mouseClick(w.window->windowHandle(), Qt::RightButton, {}, point);
        QCOMPARE(shownMenu(w) != nullptr, offered);
        QVERIFY(shownRecordWindow() == nullptr);
    }

    // The menu's one entry opens 学习记录 beside the study window, which goes on unblocked; the
    // window shows today's figures by the study window's clock and the folder's books.
    void contextMenu_opensTheRecordBesideTheWindow() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        QVERIFY(AppendHistoryEvent(w.data.dir(),
                                   LearnPassEvent(w.clock.now.addSecs(-3600), {1, QStringLiteral("测试书"), 1}, 30))
                    .ok());
        w.start();
        QTest::mouseClick(w.window->windowHandle(), Qt::RightButton, {}, QPoint(px(3360), px(480)));
        QMenu* menu = shownMenu(w);
        QVERIFY(menu != nullptr);
        QAction* entry = w.window->findChild<QAction*>(QStringLiteral("mnuHistory"));
        QVERIFY(menu->actions().contains(entry));
        QCOMPARE(entry->text(), QStringLiteral("学习记录…"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F2));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());

        QWidget* history = shownRecordWindow();
        QVERIFY(history != nullptr);
        QCOMPARE(history->windowTitle(), QStringLiteral("学习记录"));
        QVERIFY(!history->isModal() && w.window->isEnabled());
        QCOMPARE(history->findChild<QLabel*>(QStringLiteral("lblTodayLearned"))->text(), QStringLiteral("30"));
        QCOMPARE(history->findChild<QTableWidget*>(QStringLiteral("tblBooks"))->item(0, 0)->text(),
                 QStringLiteral("测试书"));

        const QRect study = w.window->frameGeometry();
        const QRect room = w.window->screen()->availableGeometry();
        if (study.right() + history->frameGeometry().width() > room.right()) {
            QSKIP("the screen has no room beside the study window");
        }
        QCOMPARE(history->frameGeometry().left(), study.right() + 1);
        QCOMPARE(history->frameGeometry().top(), study.top());
    }

    // F2 opens the record window from the input box, which neither takes the key nor hears it.
    void shortcut_opensTheRecordFromTheInputBox() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        w.start();
        w.window->activateWindow();
        if (!QTest::qWaitForWindowActive(w.window.get())) {
            QSKIP("this platform does not activate windows");
        }
        auto* input = w.find<QLineEdit>("txtInput");
        QTest::keyClicks(input, QStringLiteral("w"));
        w.speech.clear();
        QTest::keyClick(input, Qt::Key_F2);
        QWidget* history = shownRecordWindow();
        QVERIFY(history != nullptr);
        QCOMPARE(input->text(), QStringLiteral("w"));
        QVERIFY(w.speech.requests.isEmpty());

        // Closed through its frame it only hides; the key shows the same window again.
        history->close();
        QVERIFY(shownRecordWindow() == nullptr);
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QTest::keyClick(input, Qt::Key_F2);
        QCOMPARE(shownRecordWindow(), history);
    }
};

QTEST_MAIN(StudyRecordTest)
#include "StudyRecordTest.moc"
