// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryHost.h"
#include "record/BooksNow.h"
#include "record/HistorySummary.h"

#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QTableWidget;
class QValueAxis;

namespace xinghe {

class HeatMapCalendar;

/**
 * The window 学习记录: today and overall, a calendar of the last twelve months, the last 30 days as
 * a chart and a table of the books. It reads history.tsv when it is made, again whenever it is
 * shown again, and when it becomes active after the record grew or the day changed; nothing it
 * does writes. It does not block the study window. Closing it through its frame hides it.
 */
class FrmHistory final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmHistory)

  public:
    using Today = std::function<QDate()>;
    // `today` gives the day the figures count up to; by default the machine's local date.
    FrmHistory(QString dataDir, HistoryHost& host, Today today = {}, QWidget* parent = nullptr);
    ~FrmHistory() override;

    // Shows the window without blocking, raised and active, with the figures as they are now.
    // The first time it is placed beside the study window `study` as PlaceBeside places it, which
    // may move the study window over to make room; without one it stays where the system puts it.
    void showWindow(QWidget* study = nullptr);
    const HistorySummary& summary() const { return m_summary; }

  public slots:
    // Reads the record and asks the host again.
    void refresh();

  protected:
    void changeEvent(QEvent* event) override;
    // Esc closes the window as its frame's close button does.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    void showFigures();
    void showChart();
    void showBooks(const QList<BookNow>& books);
    void placeBeside(QWidget* study);
    QString recordStamp() const;

    QString m_dataDir;
    HistoryHost& m_host;
    Today m_today;
    HistorySummary m_summary;
    QString m_readStamp; // the record's size and time when it was read
    bool m_fresh = true; // read by the constructor and not shown yet
    bool m_placed = false;

    QLabel* lblTodayLearned = nullptr;
    QLabel* lblTodayTested = nullptr;
    QLabel* lblTodayAccuracy = nullptr;
    QLabel* lblTodayTime = nullptr;
    QLabel* lblStreak = nullptr;
    QLabel* lblDaysStudied = nullptr;
    QLabel* lblWordsTested = nullptr;
    QLabel* lblTimeInAll = nullptr;
    HeatMapCalendar* calYear = nullptr;
    QChartView* chtDays = nullptr;
    QTableWidget* tblBooks = nullptr;
    QLabel* lblNote = nullptr;

    QChart* m_chart = nullptr;
    QBarSet* m_learned = nullptr;
    QBarSet* m_tested = nullptr;
    QLineSeries* m_accuracy = nullptr;
    QBarCategoryAxis* m_axisDays = nullptr;
    QValueAxis* m_axisWords = nullptr;
};

// The window's icon: a small calendar of green squares on the program's pale blue.
QIcon historyIcon();

} // namespace xinghe
