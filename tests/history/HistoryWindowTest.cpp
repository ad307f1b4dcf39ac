// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window 学习记录 on a fixture record: the figures shown, the books table, the chart's data
// and the calendar's painted squares in an offscreen render.

#include "history/FrmHistory.h"
#include "history/HeatMapCalendar.h"
#include "history/PlaceBeside.h"
#include "record/History.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace xinghe;

namespace {

const QDate Today(2026, 3, 29); // a Sunday

// Two books; 2026-03-27 has no study (only time in 查读音), so the streak is the 28th and the 29th.
// The first line lies a day before the calendar's first day (2025-03-30). Time spent: 30 minutes
// on the 28th, 10 on the 27th, 25 today.
const char* const Fixture = "时间\t事件\t书号\t书名\t单元\t计划\t词数\t错词\t得分\t评语\t单词\t活动\t秒数\n"
                            "2025-03-29T20:00:00+08:00\t学习\t1\t中考词汇\t1\t用户自定\t300\t\t\t\t\t\t\n"
                            "2025-03-30T20:00:00+08:00\t学习\t1\t中考词汇\t1\t用户自定\t5\t\t\t\t\t\t\n"
                            "2026-03-20T20:00:00+08:00\t学习\t1\t中考词汇\t2\t系统引导\t250\t\t\t\t\t\t\n"
                            "2026-03-26T20:00:00+08:00\t测验\t1\t中考词汇\t1\t系统引导\t10\t0\t100\t优秀\t\t\t\n"
                            "2026-03-28T09:00:00+08:00\t学习\t1\t中考词汇\t3\t系统引导\t100\t\t\t\t\t\t\n"
                            "2026-03-28T09:30:00+08:00\t用时\t1\t中考词汇\t3\t系统引导\t\t\t\t\t\t背单词\t1800\n"
                            "2026-03-27T21:00:00+08:00\t用时\t1\t中考词汇\t3\t系统引导\t\t\t\t\t\t查读音\t600\n"
                            "2026-03-29T08:00:00+08:00\t学习\t2\t高考词汇\t1\t用户自定\t40\t\t\t\t\t\t\n"
                            "2026-03-29T08:20:00+08:00\t测验\t2\t高考词汇\t1\t用户自定\t20\t2\t90\t优秀\t\t\t\n"
                            "2026-03-29T08:25:00+08:00\t用时\t2\t高考词汇\t1\t用户自定\t\t\t\t\t\t测验\t1500\n"
                            "2026-03-29T08:20:00+08:00\t加入难点\t2\t高考词汇\t1\t用户自定\t\t\t\t\tabandon\t\t\n";

class FakeHost final : public HistoryHost {
  public:
    QList<BookNow> BooksNow() override {
        ++asked;
        return books;
    }
    QList<BookNow> books{{1, QStringLiteral("中考词汇"), 40, 7, GuidedPlace{33, 164, 9, 10, false}},
                         {2, QStringLiteral("高考词汇"), 60, 0, std::nullopt}};
    int asked = 0;
};

struct Window {
    explicit Window(const QByteArray& record = Fixture) {
        if (!record.isNull()) {
            QFile file(QDir(dir.path()).filePath(HistoryFileName));
            if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size()) {
                qFatal("cannot write the fixture");
            }
        }
        frm = std::make_unique<FrmHistory>(dir.path(), host, [this] { return today; });
    }

    QString text(const char* name) const {
        auto* label = frm->findChild<QLabel*>(QLatin1String(name));
        if (label == nullptr) {
            qFatal("no label %s", name);
        }
        return label->text();
    }
    QTableWidget* table() const { return frm->findChild<QTableWidget*>(QStringLiteral("tblBooks")); }
    HeatMapCalendar* calendar() const { return frm->findChild<HeatMapCalendar*>(QStringLiteral("calYear")); }
    QChart* chart() const { return frm->findChild<QChartView*>(QStringLiteral("chtDays"))->chart(); }
    QStringList row(int r) const {
        QStringList cells;
        for (int c = 0; c < table()->columnCount(); ++c) {
            cells.append(table()->item(r, c)->text());
        }
        return cells;
    }

    QTemporaryDir dir;
    FakeHost host;
    QDate today = Today;
    std::unique_ptr<FrmHistory> frm;
};

} // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void figures_todayStreakAndTotals() {
        Window w;
        w.frm->showWindow();
        QVERIFY(!w.frm->isModal());
        QCOMPARE(w.frm->windowTitle(), QStringLiteral("学习记录"));
        QCOMPARE(w.text("lblTodayLearned"), QStringLiteral("40"));
        QCOMPARE(w.text("lblTodayTested"), QStringLiteral("20"));
        QCOMPARE(w.text("lblTodayAccuracy"), QStringLiteral("90%"));
        QCOMPARE(w.text("lblStreak"), QStringLiteral("2")); // the 27th was missed
        QCOMPARE(w.text("lblDaysStudied"), QStringLiteral("6"));
        QCOMPARE(w.text("lblWordsTested"), QStringLiteral("30"));
        QCOMPARE(w.text("lblTodayTime"), QStringLiteral("25 分钟"));
        QCOMPARE(w.text("lblTimeInAll"), QStringLiteral("1 小时 5 分钟"));
        QVERIFY(w.frm->findChild<QLabel*>(QStringLiteral("lblNote"))->isHidden());

        // The next morning, before any study: the streak still stands, today is empty.
        w.today = Today.addDays(1);
        w.frm->refresh();
        QCOMPARE(w.text("lblStreak"), QStringLiteral("2"));
        QCOMPARE(w.text("lblTodayLearned"), QStringLiteral("0"));
        QCOMPARE(w.text("lblTodayAccuracy"), QStringLiteral("—"));
        QCOMPARE(w.text("lblTodayTime"), QStringLiteral("0 分钟"));
        QCOMPARE(w.text("lblTimeInAll"), QStringLiteral("1 小时 5 分钟"));
    }

    // The record's figures beside the host's figures now, one row per book.
    void booksTable_recordAndNow() {
        Window w;
        QCOMPARE(w.host.asked, 1);
        QCOMPARE(w.table()->rowCount(), 2);
        QCOMPARE(w.row(0),
                 (QStringList{QStringLiteral("中考词汇"), QStringLiteral("40"), QStringLiteral("3"),
                              QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("7"),
                              QStringLiteral("第 33/164 项：第 9 单元，接着第 10 单元"), QStringLiteral("1:100")}));
        QCOMPARE(w.row(1), (QStringList{QStringLiteral("高考词汇"), QStringLiteral("60"), QStringLiteral("1"),
                                        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                                        QStringLiteral("—"), QStringLiteral("1:90")}));
        QCOMPARE(w.table()->item(0, 7)->toolTip(), QStringLiteral("第 1 单元：最高 100 分，已过关"));
    }

    // Each square takes the shade of the words practised on its day (learned and tested).
    void calendar_paintsEachDayInItsShade_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("level");
        QTest::addRow("today_60_words") << Today << 2;
        QTest::addRow("yesterday_100_words") << QDate(2026, 3, 28) << 3;
        QTest::addRow("missed_day") << QDate(2026, 3, 27) << 0;
        QTest::addRow("test_of_10_words") << QDate(2026, 3, 26) << 1;
        QTest::addRow("250_words") << QDate(2026, 3, 20) << 4;
        QTest::addRow("first_day_of_the_calendar") << QDate(2025, 3, 30) << 1;
        QTest::addRow("no_record_at_all") << QDate(2025, 9, 1) << 0;
    }

    void calendar_paintsEachDayInItsShade() {
        QFETCH(QDate, date);
        QFETCH(int, level);
        Window w;
        w.frm->showWindow();
        HeatMapCalendar* calendar = w.calendar();
        const QImage image = calendar->grab().toImage();
        const QRect square = calendar->squareRect(date);
        QVERIFY(!square.isEmpty());
        QVERIFY(calendar->rect().contains(square));
        QCOMPARE(image.pixelColor(square.center()), HeatMapCalendar::levelColour(level));
        QCOMPARE(calendar->dateAt(square.center()), date);
    }

    // The calendar runs from a year ago to today, a column per week, Monday on top; the day
    // before it and the days after today have no square.
    void calendar_coversTheLastTwelveMonths() {
        Window w;
        w.frm->showWindow();
        HeatMapCalendar* calendar = w.calendar();
        QCOMPARE(calendar->start(), QDate(2025, 3, 30));
        QVERIFY(calendar->squareRect(QDate(2025, 3, 29)).isEmpty());
        QVERIFY(calendar->squareRect(Today.addDays(1)).isEmpty());
        const QRect monday = calendar->squareRect(QDate(2026, 3, 23));
        const QRect sunday = calendar->squareRect(Today);
        QCOMPARE(sunday.left(), monday.left());
        QVERIFY(sunday.top() > monday.top());
        QCOMPARE(calendar->squareRect(QDate(2026, 3, 22)).top(), sunday.top()); // the week before
        QVERIFY(calendar->squareRect(QDate(2026, 3, 22)).left() < sunday.left());
        // Every square lies inside the widget's own size.
        QVERIFY(calendar->rect().contains(calendar->squareRect(calendar->start())));
        QVERIFY(calendar->rect().contains(sunday));
        QVERIFY(calendar->rect().contains(calendar->legendRect()));
        QCOMPARE(HeatMapCalendar::level(0), 0);
        QCOMPARE(HeatMapCalendar::level(39), 1);
        QCOMPARE(HeatMapCalendar::level(40), 2);
        QCOMPARE(HeatMapCalendar::level(199), 3);
        QCOMPARE(HeatMapCalendar::level(200), 4);
    }

    // Thirty days ending today: bars of words learned and tested, the accuracy line only on
    // days with a test.
    void chart_lastThirtyDays() {
        Window w;
        QChart* chart = w.chart();
        auto* bars = qobject_cast<QBarSeries*>(chart->series().at(0));
        auto* line = qobject_cast<QLineSeries*>(chart->series().at(1));
        QVERIFY(bars != nullptr && line != nullptr);
        const QBarSet* learned = bars->barSets().at(0);
        const QBarSet* tested = bars->barSets().at(1);
        QCOMPARE(learned->count(), 30);
        QCOMPARE(learned->at(29), 40.0);
        QCOMPARE(tested->at(29), 20.0);
        QCOMPARE(learned->at(28), 100.0);
        QCOMPARE(learned->at(20), 250.0);
        QCOMPARE(tested->at(26), 10.0);
        QCOMPARE(line->points(), (QList<QPointF>{{26, 100}, {29, 90}}));
        auto* days = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
        QCOMPARE(days->categories().size(), 30);
        QCOMPARE(days->categories().first(), QStringLiteral("2/28"));
        QCOMPARE(days->categories().last(), QStringLiteral("3/29"));
    }

    // Where the window goes beside the study window (frames of 870 × 800 and 516 × 600) on a
    // screen's free area: the record window's left and top, the study window's left.
    void placeBeside_data() {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QPoint>("study");
        QTest::addColumn<QPoint>("record");
        QTest::addColumn<int>("studyLeft");
        const QRect laptop(0, 0, 1600, 870); // a panel at the bottom
        const QRect small(0, 0, 1366, 738);
        QTest::addRow("room_on_the_right") << laptop << QPoint(100, 40) << QPoint(616, 40) << 100;
        QTest::addRow("room_on_the_left_only") << laptop << QPoint(1000, 40) << QPoint(130, 40) << 1000;
        // Centred on 1600 px neither side has room, both fit: the study window moves left, also
        // when it stands a little right of the middle; clearly right of it, it moves right.
        QTest::addRow("centred_study_moves_over") << laptop << QPoint(542, 150) << QPoint(730, 70) << 214;
        QTest::addRow("a_little_right_of_the_middle") << laptop << QPoint(642, 0) << QPoint(730, 0) << 214;
        QTest::addRow("clearly_right_of_the_middle") << laptop << QPoint(643, 0) << QPoint(0, 0) << 870;
        QTest::addRow("just_fits_beside") << QRect(0, 0, 1386, 900) << QPoint(400, 0) << QPoint(516, 0) << 0;
        QTest::addRow("panel_on_the_left") << QRect(60, 0, 1540, 900) << QPoint(542, 0) << QPoint(730, 0) << 214;
        // Too narrow for both: the study window stays, the record window goes against an edge.
        QTest::addRow("narrow_screen_more_room_right") << small << QPoint(425, 0) << QPoint(496, 0) << 425;
        QTest::addRow("narrow_screen_more_room_left") << small << QPoint(500, 0) << QPoint(0, 0) << 500;
        QTest::addRow("narrow_screen_short_too") << QRect(0, 0, 800, 600) << QPoint(100, 300) << QPoint(0, 0) << 100;
        // The top follows the study window, kept on the screen.
        QTest::addRow("study_low_on_the_screen") << laptop << QPoint(100, 200) << QPoint(616, 70) << 100;
        QTest::addRow("study_above_the_screen") << laptop << QPoint(100, -30) << QPoint(616, 0) << 100;
    }

    void placeBeside() {
        QFETCH(QRect, room);
        QFETCH(QPoint, study);
        QFETCH(QPoint, record);
        QFETCH(int, studyLeft);
        const SideBySide place = PlaceBeside(QSize(870, 800), QRect(study, QSize(516, 600)), room);
        QCOMPARE(place.record, record);
        QCOMPARE(place.study, QPoint(studyLeft, study.y()));
    }

    // The study window centred on a 1600 px screen: the record window opens beside it, not over it.
    void showWindow_besideTheCentredStudyWindow() {
        Window w;
        QWidget study;
        study.resize(507, 473);
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        study.move(room.center() - QPoint(study.width() / 2, study.height() / 2));
        study.show();
        QVERIFY(QTest::qWaitForWindowExposed(&study));
        const int width = w.frm->frameGeometry().width();
        if (width + study.frameGeometry().width() > room.width()) {
            QSKIP("the screen is too narrow for both windows");
        }
        w.frm->showWindow(&study);
        const QRect record = w.frm->frameGeometry();
        const QRect placed = study.frameGeometry();
        QVERIFY2(!record.intersects(placed),
                 qPrintable(QStringLiteral("%1 %2").arg(record.left()).arg(placed.right())));
        QCOMPARE(record.left(), placed.right() + 1);
        QVERIFY(room.contains(record) && room.contains(placed));
    }

    // Esc closes the window wherever the focus is in it; it opens again as it was.
    void escape_closesTheWindow() {
        Window w;
        w.frm->showWindow();
        QTest::keyClick(w.table(), Qt::Key_Escape);
        QVERIFY(!w.frm->isVisible());
        w.frm->showWindow();
        QVERIFY(w.frm->isVisible());
        QTest::keyClick(w.frm.get(), Qt::Key_Escape);
        QVERIFY(!w.frm->isVisible());
    }

    // Shown again, the window reads the record and asks the host anew.
    void showAgain_readsTheRecordAnew() {
        Window w;
        w.frm->showWindow();
        QCOMPARE(w.host.asked, 1); // made and shown: read once
        const StudyPlace place{2, QStringLiteral("高考词汇"), 2, StudyPlan::OwnChoice};
        QVERIFY(AppendHistoryEvent(w.dir.path(),
                                   LearnPassEvent(QDateTime(Today, QTime(21, 0), QTimeZone(8 * 3600)), place, 15))
                    .ok());
        w.frm->hide();
        w.host.books[1].hardWords = 3;
        w.frm->showWindow();
        QCOMPARE(w.host.asked, 2);
        QCOMPARE(w.text("lblTodayLearned"), QStringLiteral("55"));
        QCOMPARE(w.row(1).at(2), QStringLiteral("2")); // units 1 and 2 learned
        QCOMPARE(w.row(1).at(5), QStringLiteral("3"));
    }

    // Coming back to the window after studying in the study window shows the new figures.
    void activated_afterTheRecordGrew_readsItAgain() {
        Window w;
        w.frm->showWindow();
        if (!QTest::qWaitForWindowActive(w.frm.get())) {
            QSKIP("this platform does not activate windows");
        }
        QWidget other;
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other)) {
            QSKIP("this platform does not activate windows");
        }
        const StudyPlace place{2, QStringLiteral("高考词汇"), 2, StudyPlan::OwnChoice};
        QVERIFY(AppendHistoryEvent(w.dir.path(),
                                   LearnPassEvent(QDateTime(Today, QTime(21, 0), QTimeZone(8 * 3600)), place, 15))
                    .ok());
        w.frm->activateWindow();
        QTRY_COMPARE(w.text("lblTodayLearned"), QStringLiteral("55"));
    }

    // No record yet: zeros, an empty chart, the books as they are, and a word on how it fills.
    void noRecord_showsZerosAndTheBooks() {
        Window w{QByteArray()};
        w.frm->showWindow();
        QCOMPARE(w.text("lblStreak"), QStringLiteral("0"));
        QCOMPARE(w.text("lblTodayAccuracy"), QStringLiteral("—"));
        QCOMPARE(w.table()->rowCount(), 2);
        QCOMPARE(w.row(0).at(2), QStringLiteral("0"));
        QCOMPARE(w.text("lblNote"), QStringLiteral("还没有学习记录：背完一个单元或做完一次测验后，这里就会出现。"));
        const QImage image = w.calendar()->grab().toImage();
        QCOMPARE(image.pixelColor(w.calendar()->squareRect(Today).center()), HeatMapCalendar::levelColour(0));
    }

    // A damaged record still opens: the readable lines count, the rest is named below.
    void damagedRecord_opensAndSaysSo() {
        Window w{QByteArray(Fixture) + "garbage\n2026-03-29T09:00:00+08:00\t学习\t2\t高"};
        QCOMPARE(w.text("lblTodayLearned"), QStringLiteral("40"));
        const QString note = w.text("lblNote");
        QVERIFY2(note.contains(QStringLiteral("history.tsv 有 1 行无法识别，没有计入。")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("最后一行不完整")), qPrintable(note));
    }

    // A record that cannot be read at all (here a folder in its place) is named; the window
    // still opens with the books.
    void unreadableRecord_opensAndSaysWhy() {
        Window w{QByteArray()};
        QVERIFY(QDir(w.dir.path()).mkdir(HistoryFileName));
        w.frm->refresh();
        QCOMPARE(w.text("lblNote"), QStringLiteral("学习记录无法读取：history.tsv：无法读取：同名的是一个文件夹"));
        QCOMPARE(w.text("lblDaysStudied"), QStringLiteral("0"));
        QCOMPARE(w.table()->rowCount(), 2);
    }
};

QTEST_MAIN(HistoryWindowTest)
#include "HistoryWindowTest.moc"
