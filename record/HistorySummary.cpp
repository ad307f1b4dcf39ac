// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistorySummary.h"

#include "HistoryReader.h"
#include "study/TestScore.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace xinghe {

// Right answers over words asked: 20 tested with 3 wrong gives 0.85. A day with no tests gives
// none instead of dividing by zero.
std::optional<double> DayFigures::accuracy() const {
    if (tested == 0) {
        return std::nullopt;
    }
    return static_cast<double>(tested - wrong) / tested;
}

DayFigures HistorySummary::day(QDate date) const {
    const auto found = days.find(date);
    return found == days.end() ? DayFigures{} : found->second;
}

QList<DayFigures> HistorySummary::lastDays(int count) const {
    QList<DayFigures> out;
    out.reserve(count);
    // Counts back from count - 1 to 0, so count 3 gives the day before yesterday, yesterday and
    // today, and count 0 gives an empty list.
    for (int back = count - 1; back >= 0; --back) {
        out.append(day(today.addDays(-back)));
    }
    return out;
}

QDate CalendarStart(QDate today) {
    return today.addYears(-1).addDays(1);
}

namespace {

// The difficult-word section sorts after every unit.
int unitOrder(int unit) {
    return unit == HardSectionUnit ? INT_MAX : unit;
}

/** Sums lines as they come. */
class Summer {
  public:
    explicit Summer(QDate today) { m_s.today = today; }

    // Answer and known-word lines are dropped before the book is touched. Hard-word lines still
    // create the book and refresh its name, but add nothing to any day or unit.
    void operator()(const historyline::Line& line) {
        // The answers and known words are the review's: the summary counts tests whole.
        if (line.kind == StudyEvent::Answer || line.kind == StudyEvent::KnownAdded ||
            line.kind == StudyEvent::KnownRemoved) {
            return;
        }
        BookSums& book = m_books[line.bookNo];
        // Comparing first avoids copying the name on every line; the name from the book's latest
        // line wins.
        if (book.name != line.bookName) {
            book.name = line.bookName.toByteArray();
        }
        if (line.kind == StudyEvent::HardAdded || line.kind == StudyEvent::HardRemoved) {
            return;
        }
        // Lines come mostly in time order: the day of the line before is the likely one.
        if (m_lastDay == m_s.days.end() || m_lastDay->first != line.date) {
            m_lastDay = m_s.days.try_emplace(line.date).first;
        }
        DayFigures& day = m_lastDay->second;
        // Time-spent lines can create a day that is not a day of study, since studied() looks only
        // at passes and tests.
        if (line.kind == StudyEvent::TimeSpent) {
            day.seconds += line.seconds;
            m_s.secondsInAll += line.seconds;
            return;
        }
        if (line.kind == StudyEvent::Test) {
            day.tested += line.words;
            day.wrong += line.wrong;
            ++day.tests;
            m_s.wordsTestedInAll += line.words;
            if (line.unit == ReviewUnit) {
                return; // a review counts as a test of its day, of no unit of a book
            }
        }
        // The map key is unitOrder, so the difficult-word section sorts last; the unit field keeps
        // the number as written.
        UnitRecord& unit = book.units.try_emplace(unitOrder(line.unit)).first->second;
        unit.unit = line.unit;
        if (line.kind == StudyEvent::LearnPass) {
            day.learned += line.words;
            ++day.passes;
            m_s.wordsLearnedInAll += line.words;
            unit.learned = true;
        } else {
            unit.tested = true;
            // Once a unit has passed, it stays passed. bestScore starts at -1, so any score of 0
            // or more replaces it.
            unit.passed = unit.passed || ScoreTest(line.words - line.wrong, line.words).passed;
            unit.bestScore = std::max(unit.bestScore, line.score);
        }
    }

    HistorySummary finish(int damagedLines, bool cutShort) {
        m_s.damagedLines = damagedLines;
        m_s.cutShort = cutShort;
        m_s.daysStudied = static_cast<int>(
            std::count_if(m_s.days.begin(), m_s.days.end(), [](const auto& day) { return day.second.studied(); }));
        // The streak starts today if today has study, else yesterday, and counts back to the first
        // day without. Study yesterday and the day before, but none today, gives 2.
        QDate day = m_s.today;
        if (!m_s.day(day).studied()) {
            day = day.addDays(-1);
        }
        while (m_s.day(day).studied()) {
            ++m_s.streak;
            day = day.addDays(-1);
        }
        // m_books is ordered by book number and each book's units by unitOrder, so the output
        // keeps those orders. The difficult-word section is listed but left out of the three unit
        // counts.
        for (const auto& [bookNo, sums] : m_books) {
            BookRecord book;
            book.bookNo = bookNo;
            book.name = historyline::unescape(sums.name);
            for (const auto& entry : sums.units) {
                const UnitRecord& unit = entry.second;
                book.units.append(unit);
                if (unit.unit != HardSectionUnit) {
                    book.unitsLearned += unit.learned ? 1 : 0;
                    book.unitsTested += unit.tested ? 1 : 0;
                    book.unitsPassed += unit.passed ? 1 : 0;
                }
            }
            m_s.books.append(std::move(book));
        }
        return std::move(m_s);
    }

  private:
    struct BookSums {
        QByteArray name; // as written, the latest
        std::map<int, UnitRecord> units;
    };
    HistorySummary m_s;
    std::map<int, BookSums> m_books;
    // It is declared after m_s, so m_s.days already exists when this is set to its end.
    std::map<QDate, DayFigures>::iterator m_lastDay = m_s.days.end();
};

} // namespace

HistorySummary SummarizeHistory(QByteArrayView bytes, QDate today) {
    Summer summer(today);
    int damaged = 0;
    bool cutShort = false;
    historyline::forEachLine(historyline::withoutBom(bytes), summer, damaged, cutShort);
    return summer.finish(damaged, cutShort);
}

Result<HistorySummary> ReadHistorySummary(const QString& dataDir, QDate today) {
    Summer summer(today);
    int damaged = 0;
    bool cutShort = false;
    // std::function holds its own copy of the callable; without std::ref, the lines would be
    // summed into that copy and finish would see none of them.
    if (Status scanned = historyline::scanFile(dataDir, std::ref(summer), damaged, cutShort); !scanned.ok()) {
        return scanned.error();
    }
    return summer.finish(damaged, cutShort);
}

} // namespace xinghe
