// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmHistory.h"

#include "HeatMapCalendar.h"
#include "PlaceBeside.h"
#include "look/Look.h"
#include "record/HistoryReport.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace xinghe {

using namespace look;

namespace {

constexpr int ChartDays = 30;

// Bars and line of the chart, readable beside the calendar's greens.
const QColor LearnedColour(0x4c, 0x8b, 0xd6);
const QColor TestedColour(0xf0, 0xa0, 0x30);
const QColor AccuracyColour(0x2e, 0x9e, 0x4f);

enum Column { ColTitle, ColUnits, ColLearned, ColTested, ColPassed, ColHard, ColGuided, ColScores, ColumnCount };

// The captions and figures use faces the study window has loaded already (宋体 bold, Times New
// Roman bold, 黑体): a face of its own would be loaded at the first opening, which is felt. The
// groups are the study window's etched frames: the style's own group box draws its border from
// an image file, whose first loading also loads the image plugins.
QGroupBox* makeGroup(const QString& title, QWidget* parent) {
    auto* group = new Frame(title, parent);
    group->setFont(look::font(SongTi, 12, true));
    return group;
}

// A big figure over its caption.
QLabel* addTile(QGridLayout* grid, int column, const QString& name, const QString& caption) {
    auto* value = new QLabel(QStringLiteral("0"));
    value->setObjectName(name);
    value->setFont(look::font(TimesNewRoman, 20, true));
    value->setAlignment(Qt::AlignCenter);
    paint(value, PaleBlue, Blue);
    value->setAutoFillBackground(false);
    auto* label = new QLabel(caption);
    label->setFont(look::font(HeiTi, 10));
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(value, 0, column);
    grid->addWidget(label, 1, column);
    return value;
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString count(const std::optional<int>& value) {
    return value ? QString::number(*value) : QStringLiteral("—");
}

QString scoresTip(const QList<UnitRecord>& units) {
    QStringList lines;
    for (const UnitRecord& unit : units) {
        if (unit.bestScore >= 0) {
            lines.append(QStringLiteral("%1：最高 %2 分%3")
                             .arg(UnitName(unit.unit))
                             .arg(unit.bestScore)
                             .arg(unit.passed ? QStringLiteral("，已过关") : QString()));
        }
    }
    return lines.isEmpty() ? QStringLiteral("还没有测验") : lines.join(QLatin1Char('\n'));
}

} // namespace

FrmHistory::FrmHistory(QString dataDir, HistoryHost& host, Today today, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dataDir(std::move(dataDir)), m_host(host), m_today(std::move(today)) {
    if (!m_today) {
        m_today = [] { return QDate::currentDate(); };
    }
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("学习记录"));
    setWindowIcon(historyIcon());
    paint(this, PaleBlue);
    buildControls();
    refresh();
}

FrmHistory::~FrmHistory() = default;

void FrmHistory::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);

    // 1. Today and overall.
    auto* figures = makeGroup(QStringLiteral("今天与累计"), this);
    auto* grid = new QGridLayout(figures);
    grid->setVerticalSpacing(0);
    lblTodayLearned = addTile(grid, 0, QStringLiteral("lblTodayLearned"), QStringLiteral("今天学习（词）"));
    lblTodayTested = addTile(grid, 1, QStringLiteral("lblTodayTested"), QStringLiteral("今天测验（词）"));
    lblTodayAccuracy = addTile(grid, 2, QStringLiteral("lblTodayAccuracy"), QStringLiteral("今天测验正确率"));
    lblTodayTime = addTile(grid, 3, QStringLiteral("lblTodayTime"), QStringLiteral("今天学习时间"));
    lblStreak = addTile(grid, 4, QStringLiteral("lblStreak"), QStringLiteral("连续学习天数"));
    lblDaysStudied = addTile(grid, 5, QStringLiteral("lblDaysStudied"), QStringLiteral("学习天数"));
    lblWordsTested = addTile(grid, 6, QStringLiteral("lblWordsTested"), QStringLiteral("累计测验（词）"));
    lblTimeInAll = addTile(grid, 7, QStringLiteral("lblTimeInAll"), QStringLiteral("累计学习时间"));
    layout->addWidget(figures);

    // 2. The calendar, painted on white.
    auto* year = makeGroup(QStringLiteral("最近十二个月"), this);
    auto* yearLayout = new QHBoxLayout(year);
    calYear = new HeatMapCalendar(year);
    calYear->setFont(look::font(HeiTi, 9));
    paint(calYear, 0x00FFFFFF);
    yearLayout->addStretch();
    yearLayout->addWidget(calYear);
    yearLayout->addStretch();
    layout->addWidget(year);

    // 3. The last 30 days: words as bars on the left axis, accuracy as a line on the right one.
    auto* days = makeGroup(QStringLiteral("最近 30 天"), this);
    auto* daysLayout = new QVBoxLayout(days);
    m_chart = new QChart();
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->legend()->setFont(look::font(HeiTi, 9));
    m_learned = new QBarSet(QStringLiteral("学习词数"));
    m_learned->setColor(LearnedColour);
    m_learned->setBorderColor(LearnedColour);
    m_tested = new QBarSet(QStringLiteral("测验词数"));
    m_tested->setColor(TestedColour);
    m_tested->setBorderColor(TestedColour);
    auto* bars = new QBarSeries();
    bars->append(m_learned);
    bars->append(m_tested);
    m_accuracy = new QLineSeries();
    m_accuracy->setName(QStringLiteral("测验正确率"));
    m_accuracy->setPen(QPen(AccuracyColour, 2));
    m_accuracy->setPointsVisible(true);
    m_chart->addSeries(bars);
    m_chart->addSeries(m_accuracy);

    // Every axis gets its fonts before it joins the chart: an axis still on the default font
    // takes the chart theme's Arial, a face of its own loaded for a title never shown.
    m_axisDays = new QBarCategoryAxis();
    m_axisDays->setLabelsFont(look::font(HeiTi, 7));
    m_axisDays->setTitleFont(look::font(HeiTi, 9));
    m_axisDays->setLabelsAngle(-90);
    m_axisDays->setGridLineVisible(false);
    m_axisWords = new QValueAxis();
    m_axisWords->setTitleText(QStringLiteral("词数"));
    m_axisWords->setLabelFormat(QStringLiteral("%d"));
    m_axisWords->setLabelsFont(look::font(HeiTi, 8));
    m_axisWords->setTitleFont(look::font(HeiTi, 9));
    auto* axisPercent = new QValueAxis();
    axisPercent->setObjectName(QStringLiteral("axisPercent"));
    axisPercent->setRange(0, 100);
    axisPercent->setTickCount(6);
    axisPercent->setLabelFormat(QStringLiteral("%d%"));
    axisPercent->setTitleText(QStringLiteral("正确率"));
    axisPercent->setLabelsFont(look::font(HeiTi, 8));
    axisPercent->setTitleFont(look::font(HeiTi, 9));
    axisPercent->setGridLineVisible(false);
    m_chart->addAxis(m_axisDays, Qt::AlignBottom);
    m_chart->addAxis(m_axisWords, Qt::AlignLeft);
    m_chart->addAxis(axisPercent, Qt::AlignRight);
    bars->attachAxis(m_axisDays);
    bars->attachAxis(m_axisWords);
    m_accuracy->attachAxis(m_axisDays);
    m_accuracy->attachAxis(axisPercent);

    chtDays = new QChartView(m_chart, days);
    chtDays->setObjectName(QStringLiteral("chtDays"));
    chtDays->setRenderHint(QPainter::Antialiasing);
    chtDays->setMinimumHeight(200);
    daysLayout->addWidget(chtDays);
    layout->addWidget(days, 1);

    // 4. The books.
    auto* booksGroup = makeGroup(QStringLiteral("各书进度"), this);
    auto* booksLayout = new QVBoxLayout(booksGroup);
    tblBooks = new QTableWidget(0, ColumnCount, booksGroup);
    tblBooks->setObjectName(QStringLiteral("tblBooks"));
    tblBooks->setFont(look::font(HeiTi, 9));
    tblBooks->setHorizontalHeaderLabels({QStringLiteral("书名"), QStringLiteral("单元数"), QStringLiteral("已学单元"),
                                         QStringLiteral("已测单元"), QStringLiteral("过关单元"),
                                         QStringLiteral("难点词数"), QStringLiteral("系统引导"),
                                         QStringLiteral("各单元最高分")});
    tblBooks->horizontalHeader()->setFont(look::font(SongTi, 10, true));
    tblBooks->horizontalHeader()->setStretchLastSection(true);
    tblBooks->verticalHeader()->setVisible(false);
    tblBooks->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblBooks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblBooks->setWordWrap(false);
    tblBooks->setMinimumHeight(100);
    booksLayout->addWidget(tblBooks);
    layout->addWidget(booksGroup);

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setFont(look::font(HeiTi, 9));
    lblNote->setWordWrap(true);
    layout->addWidget(lblNote);

    resize(std::max(sizeHint().width(), 860), 860);
}

QString FrmHistory::recordStamp() const {
    const QFileInfo info(QDir(m_dataDir).filePath(HistoryFileName));
    return info.exists() ? QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
                         : QString();
}

void FrmHistory::refresh() {
    const QDate today = m_today();
    m_readStamp = recordStamp();
    QString note;
    Result<HistorySummary> read = ReadHistorySummary(m_dataDir, today);
    if (read.ok()) {
        m_summary = std::move(read).value();
    } else {
        m_summary = SummarizeHistory({}, today);
        note = QStringLiteral("学习记录无法读取：%1").arg(read.error().text());
    }
    if (m_summary.damagedLines > 0) {
        note += QStringLiteral("%1 有 %2 行无法识别，没有计入。").arg(HistoryFileName).arg(m_summary.damagedLines);
    }
    if (m_summary.cutShort) {
        note += QStringLiteral("%1 的最后一行不完整（程序曾意外中断），没有计入。").arg(HistoryFileName);
    }
    if (read.ok() && m_summary.days.empty() && note.isEmpty()) {
        note = QStringLiteral("还没有学习记录：背完一个单元或做完一次测验后，这里就会出现。");
    }
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());

    showFigures();
    calYear->setDays(m_summary);
    showChart();
    showBooks(m_host.BooksNow());
}

void FrmHistory::showFigures() {
    const DayFigures today = m_summary.todayFigures();
    lblTodayLearned->setText(QString::number(today.learned));
    lblTodayTested->setText(QString::number(today.tested));
    lblTodayAccuracy->setText(PercentText(today.accuracy()));
    lblTodayTime->setText(DurationText(today.seconds));
    lblStreak->setText(QString::number(m_summary.streak));
    lblDaysStudied->setText(QString::number(m_summary.daysStudied));
    lblWordsTested->setText(QString::number(m_summary.wordsTestedInAll));
    lblTimeInAll->setText(DurationText(m_summary.secondsInAll));
}

void FrmHistory::showChart() {
    const QList<DayFigures> days = m_summary.lastDays(ChartDays);
    QStringList labels;
    QList<qreal> learned;
    QList<qreal> tested;
    QList<QPointF> accuracy;
    int most = 0;
    for (int i = 0; i < days.size(); ++i) {
        const DayFigures& day = days.at(i);
        labels.append(m_summary.today.addDays(i - ChartDays + 1).toString(QStringLiteral("M/d")));
        learned.append(day.learned);
        tested.append(day.tested);
        most = std::max({most, day.learned, day.tested});
        // Days without a test have no accuracy: the line goes from one test day to the next.
        if (const auto ratio = day.accuracy()) {
            accuracy.append(QPointF(i, *ratio * 100));
        }
    }
    m_learned->remove(0, m_learned->count());
    m_learned->append(learned);
    m_tested->remove(0, m_tested->count());
    m_tested->append(tested);
    m_accuracy->replace(accuracy);
    m_axisDays->clear();
    m_axisDays->append(labels);
    m_axisWords->setRange(0, std::max(most, 10));
    m_axisWords->applyNiceNumbers();
}

void FrmHistory::showBooks(const QList<BookNow>& books) {
    const QList<BookRow> rows = BookRows(m_summary, books);
    tblBooks->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const BookRow& row = rows.at(r);
        auto* title = cell(row.title, Qt::AlignLeft);
        title->setToolTip(row.unitCount ? QStringLiteral("第 %1 本").arg(row.bookNo)
                                        : QStringLiteral("第 %1 本，已不在书单中").arg(row.bookNo));
        tblBooks->setItem(r, ColTitle, title);
        tblBooks->setItem(r, ColUnits, cell(count(row.unitCount)));
        tblBooks->setItem(r, ColLearned, cell(QString::number(row.unitsLearned)));
        tblBooks->setItem(r, ColTested, cell(QString::number(row.unitsTested)));
        tblBooks->setItem(r, ColPassed, cell(QString::number(row.unitsPassed)));
        tblBooks->setItem(r, ColHard, cell(count(row.hardWords)));
        tblBooks->setItem(r, ColGuided,
                          cell(row.guided ? GuidedPlaceText(*row.guided) : QStringLiteral("—"), Qt::AlignLeft));
        auto* scores = cell(BestScoresText(row.units), Qt::AlignLeft);
        scores->setToolTip(scoresTip(row.units));
        tblBooks->setItem(r, ColScores, scores);
    }
    tblBooks->resizeColumnsToContents();
    // Fitted to their contents the columns put the longest title and the captions against the
    // grid lines: half a line's height more keeps them apart.
    const int margin = tblBooks->fontMetrics().height() / 2;
    for (int c = 0; c < ColScores; ++c) {
        tblBooks->setColumnWidth(c, tblBooks->columnWidth(c) + margin);
    }
}

void FrmHistory::showWindow(QWidget* study) {
    if (!std::exchange(m_fresh, false)) {
        refresh();
    }
    if (!m_placed) {
        m_placed = true;
        placeBeside(study);
    }
    show();
    raise();
    activateWindow();
}

void FrmHistory::placeBeside(QWidget* study) {
    const QRect beside = study != nullptr ? study->frameGeometry() : QRect();
    const QScreen* screen = study != nullptr ? QGuiApplication::screenAt(beside.center()) : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect room = screen->availableGeometry();
    // Before its first showing the window has no frame yet: it will get one like the study
    // window's, with room kept for a caption bar at least.
    QSize frame = study != nullptr ? beside.size() - study->size() : QSize();
    frame = QSize(std::max(frame.width(), 0), std::max(frame.height(), 32));
    // A low screen gets a lower window; the chart gives up its height first.
    if (height() + frame.height() > room.height()) {
        resize(width(), std::max(minimumSizeHint().height(), room.height() - frame.height()));
    }
    if (study == nullptr) {
        return;
    }
    const SideBySide place = PlaceBeside(size() + frame, beside, room);
    if (place.study != beside.topLeft()) {
        study->move(place.study);
    }
    move(place.record);
}

void FrmHistory::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Back to the window after studying: the record or the day may have moved on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() &&
        (recordStamp() != m_readStamp || m_today() != m_summary.today)) {
        refresh();
    }
}

void FrmHistory::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QIcon historyIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(bgr(PaleBlue));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A white sheet with a blue top, as a calendar page, and four weeks of green squares.
    p.setPen(QPen(QColor(0x40, 0x50, 0x70), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6, 8, 52, 50), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(bgr(Blue));
    p.drawRoundedRect(QRectF(7, 9, 50, 11), 4, 4);
    constexpr int levels[4][4] = {{1, 0, 2, 3}, {2, 4, 1, 0}, {3, 2, 4, 2}, {0, 3, 4, 4}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            p.setBrush(HeatMapCalendar::levelColour(levels[row][column]));
            p.drawRect(QRectF(12 + column * 11, 24 + row * 8, 8, 6));
        }
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace xinghe
