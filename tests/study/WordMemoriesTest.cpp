// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/WordMemories.h"
#include "study/BookWords.h"
#include "study/TestRun.h"

#include <QTest>

using namespace xinghe;

namespace {

const QDate Day(2026, 12, 1);

QDateTime At(int day, int hour = 9) {
    return QDateTime(Day.addDays(day), QTime(hour, 0));
}

QStringList Words(const QList<DueWord>& due) {
    QStringList words;
    for (const DueWord& d : due) {
        words.append(d.word);
    }
    return words;
}

} // namespace

class WordMemoriesTest : public QObject {
    Q_OBJECT

  private slots:
    void grade_fromTheDictation_data();
    void grade_fromTheDictation();
    void due_leastLikelyRememberedFirst();
    void spelling_isTheKey();
    void known_leavesTheReviewUntilTakenBack();
    void forecastAndStates();
    void reviewWords_meaningFromTheirOwnBook();
};

void WordMemoriesTest::grade_fromTheDictation_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("timesSaid");
    QTest::addColumn<int>("grade"); // 0: none
    QTest::addRow("right_at_first_saying") << int(AnswerOutcome::Right) << 1 << int(Grade::Good);
    QTest::addRow("right_after_a_repeat") << int(AnswerOutcome::Right) << 2 << int(Grade::Hard);
    QTest::addRow("right_after_many_repeats") << int(AnswerOutcome::Right) << 9 << int(Grade::Hard);
    QTest::addRow("wrong") << int(AnswerOutcome::Wrong) << 1 << int(Grade::Again);
    QTest::addRow("revealed") << int(AnswerOutcome::Revealed) << 1 << int(Grade::Again);
    QTest::addRow("no_word") << int(AnswerOutcome::NoWord) << 1 << 0;
}

void WordMemoriesTest::grade_fromTheDictation() {
    QFETCH(int, outcome);
    QFETCH(int, timesSaid);
    QFETCH(int, grade);
    TestAnswer answer;
    answer.outcome = static_cast<AnswerOutcome>(outcome);
    answer.timesSaid = timesSaid;
    const std::optional<Grade> given = ReviewGrade(answer);
    QCOMPARE(given ? int(*given) : 0, grade);
}

void WordMemoriesTest::due_leastLikelyRememberedFirst() {
    WordMemories memories;
    // First answers put words off 1 (Again), 2 (Hard) and 3 (Good) days.
    memories.answer(QStringLiteral("again"), 1, At(0), Grade::Again);
    memories.answer(QStringLiteral("hard"), 1, At(0), Grade::Hard);
    memories.answer(QStringLiteral("good"), 2, At(0), Grade::Good);
    QCOMPARE(memories.find(QStringLiteral("good"))->memory.due, Day.addDays(3));
    QVERIFY(memories.due(At(0, 23)).isEmpty());
    QCOMPARE(Words(memories.due(At(1))), QStringList{QStringLiteral("again")});
    QCOMPARE(memories.nextDueAfter(Day.addDays(1)), Day.addDays(2));
    // Overdue words count: on day 5 all three are due, the one put off longest ago (lowest
    // chance) first.
    const QList<DueWord> due = memories.due(At(5));
    QCOMPARE(Words(due), (QStringList{QStringLiteral("again"), QStringLiteral("hard"), QStringLiteral("good")}));
    QVERIFY(due.at(0).retrievability < due.at(1).retrievability);
    QCOMPARE(due.at(2).remembered->bookNo, 2);
    QVERIFY(!memories.nextDueAfter(Day.addDays(5)).isValid());
}

void WordMemoriesTest::spelling_isTheKey() {
    WordMemories memories;
    memories.answer(QStringLiteral("China"), 1, At(0), Grade::Good);
    memories.answer(QStringLiteral("china"), 3, At(0), Grade::Again);
    memories.answer(QStringLiteral("china"), 1, At(0, 10), Grade::Again);
    QCOMPARE(memories.words().size(), 2);
    QCOMPARE(memories.find(QStringLiteral("China"))->answers, 1);
    QCOMPARE(memories.find(QStringLiteral("china"))->wrong, 2);
    QCOMPARE(memories.find(QStringLiteral("china"))->bookNo, 1); // the book of the last answer
}

void WordMemoriesTest::known_leavesTheReviewUntilTakenBack() {
    WordMemories memories;
    memories.answer(QStringLiteral("tea"), 1, At(0), Grade::Again);
    memories.setKnown(QStringLiteral("tea"), true);
    memories.setKnown(QStringLiteral("milk"), true); // never answered
    QVERIFY(memories.due(At(4)).isEmpty());
    QVERIFY(!memories.nextDueAfter(Day).isValid());
    QCOMPARE(memories.knownWords(), (QStringList{QStringLiteral("milk"), QStringLiteral("tea")}));
    QCOMPARE(memories.states().known, 2);
    memories.setKnown(QStringLiteral("tea"), false);
    QCOMPARE(Words(memories.due(At(4))), QStringList{QStringLiteral("tea")});
    memories.setKnown(QStringLiteral("milk"), false);
    QVERIFY(memories.due(At(4)).size() == 1);
    QCOMPARE(memories.states().known, 0);
}

void WordMemoriesTest::forecastAndStates() {
    WordMemories memories;
    memories.answer(QStringLiteral("a"), 1, At(0), Grade::Good); // due day 3
    memories.answer(QStringLiteral("b"), 1, At(0), Grade::Good);
    memories.answer(QStringLiteral("c"), 1, At(0), Grade::Again); // due day 1
    for (int day = 0; day < 200; day += 40) {
        memories.answer(QStringLiteral("d"), 1, At(day), Grade::Good); // a long interval by now
    }
    const QMap<QDate, int> forecast = memories.forecast(Day, 30);
    QCOMPARE(forecast.size(), 30);
    QCOMPARE(forecast.value(Day.addDays(1)), 1);
    QCOMPARE(forecast.value(Day.addDays(3)), 2);
    QCOMPARE(forecast.value(Day.addDays(2)), 0);
    const MemoryStates states = memories.states();
    QCOMPARE(states.learning, 3);
    QCOMPARE(states.remembered, 1);
}

// A review takes each word's meaning from the book of its last answer, else from the first book
// that holds it, and passes over a word no book holds any more.
void WordMemoriesTest::reviewWords_meaningFromTheirOwnBook() {
    const QString book1 =
        BookText({{{QStringLiteral("tea"), QStringLiteral("茶")}, {QStringLiteral("sun"), QStringLiteral("太阳")}}},
                 {{QStringLiteral("gone"), QStringLiteral("走了")}});
    const QString book2 = BookText({{{QStringLiteral("tea"), QStringLiteral("茶叶")}}}, {});
    const BookWords books = BookWords::FromTexts({book1, book2});
    WordMemories memories;
    memories.answer(QStringLiteral("tea"), 2, At(0), Grade::Again);
    memories.answer(QStringLiteral("lost"), 1, At(0), Grade::Again); // in no book now
    memories.answer(QStringLiteral("sun"), 2, At(0), Grade::Hard);   // book 2 lacks it
    memories.answer(QStringLiteral("gone"), 1, At(0), Grade::Good);  // in the difficult-word section
    const QList<DueWord> due = memories.due(At(9));
    QCOMPARE(due.size(), 4);
    QCOMPARE(OfferableCount(due, books), 3);
    const ReviewWords review = ChooseReviewWords(due, books, 30);
    QCOMPARE(review.words.size(), 3);
    QCOMPARE(review.books.size(), 3);
    for (qsizetype i = 0; i < review.words.size(); ++i) {
        const WordEntry& w = review.words.at(i);
        if (w.eng == QStringLiteral("tea")) {
            QCOMPARE(w.chn, QStringLiteral("茶叶"));
            QCOMPARE(review.books.at(i), 2);
        } else if (w.eng == QStringLiteral("sun")) {
            QCOMPARE(w.chn, QStringLiteral("太阳"));
            QCOMPARE(review.books.at(i), 1);
        } else {
            QCOMPARE(w, WordEntry({QStringLiteral("gone"), QStringLiteral("走了")}));
        }
    }
    QCOMPARE(ChooseReviewWords(due, books, 2).words.size(), 2);
}

QTEST_APPLESS_MAIN(WordMemoriesTest)
#include "WordMemoriesTest.moc"
