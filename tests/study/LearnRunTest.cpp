// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/LearnRun.h"

#include <QTest>

using namespace xinghe;

namespace {

// Builds a unit of count words whose English is w0, w1, … with the same index in the meaning, so a
// word's text tells its index; a count of zero gives an empty unit.
UnitWords Words(int count) {
    UnitWords words;
    for (int i = 0; i < count; ++i) {
        words.append({QStringLiteral("w%1").arg(i), QStringLiteral("义%1").arg(i)});
    }
    return words;
}

} // namespace

// Drives LearnRun as the learner would: start(n) lays out the order for n words, enter() checks a
// typed copy of the shown word and tells the next step, and dropShown() takes the shown word out
// of the caller's list.
class LearnRunTest : public QObject {
    Q_OBJECT

  private slots:
    void rightCopies_showEveryWordFourTimes_data();
    void rightCopies_showEveryWordFourTimes();
    void copy_matchesExactlyAfterTrimming_data();
    void copy_matchesExactlyAfterTrimming();
    void wrongCopy_keepsWordAndOrder();
    void emptyUnit_enterHasNothingToBring();
    void start_beginsTheOrderAgain();
    void knownWord_leavesTheRun();
};

// The words shown, from the first showing on, as a learner who always copies right sees them;
// the last Enter completes the pass.
void LearnRunTest::rightCopies_showEveryWordFourTimes_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("shown");
    QTest::addRow("one_word") << 1 << QList<int>{0, 0, 0, 0};
    QTest::addRow("two_words") << 2 << QList<int>{0, 1, 0, 1, 0, 1, 0, 1};
    QTest::addRow("three_words") << 3 << QList<int>{0, 1, 0, 1, 0, 2, 0, 1, 2, 1, 2, 2};
    // No order is listed for fifty words; only the four showings per word and the emptied order
    // are checked.
    QTest::addRow("fifty_words") << 50 << QList<int>(); // counted below
}

void LearnRunTest::rightCopies_showEveryWordFourTimes() {
    QFETCH(int, count);
    QFETCH(QList<int>, shown);
    const UnitWords words = Words(count);
    LearnRun run;
    run.start(words.size());
    // Both the word shown at start and the one shown after the completing Enter are counted, which
    // is how one word gives four zeros from three Enters.
    QList<int> seen{run.shown()};
    QList<int> times(count, 0);
    ++times[run.shown()];
    for (;;) {
        // Typing the shown word's own English is always a right copy, so only Next or Complete may
        // come back.
        const LearnRun::Step step = run.enter(words, words.at(run.shown()).eng);
        QVERIFY(step == LearnRun::Step::Next || step == LearnRun::Step::Complete);
        seen.append(run.shown());
        ++times[run.shown()];
        if (step == LearnRun::Step::Complete) {
            break;
        }
    }
    if (!shown.isEmpty()) {
        QCOMPARE(seen, shown);
    }
    // Every word, in the fifty-word row as well, must come exactly four times, and no order may be
    // left once the pass completes.
    QCOMPARE(times, QList<int>(count, 4));
    QVERIFY(run.orderLeft().isEmpty());
}

void LearnRunTest::copy_matchesExactlyAfterTrimming_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::addRow("same") << QStringLiteral("China") << QStringLiteral("China") << true;
    // Only spaces around the input are taken off, not tabs, and the stored word is compared as it
    // stands, so a stored trailing space can never be typed.
    QTest::addRow("spaces_around_input") << QStringLiteral("tea") << QStringLiteral("  tea ") << true;
    QTest::addRow("other_case") << QStringLiteral("china") << QStringLiteral("China") << false;
    QTest::addRow("tab_is_not_trimmed") << QStringLiteral("tea") << QStringLiteral("tea\t") << false;
    QTest::addRow("stored_space_never_matches") << QStringLiteral("tea ") << QStringLiteral("tea ") << false;
    QTest::addRow("prefix") << QStringLiteral("teacher") << QStringLiteral("teach") << false;
}

void LearnRunTest::copy_matchesExactlyAfterTrimming() {
    QFETCH(QString, word);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    // The word under test comes first in a two-word unit, so it is shown after start and a right
    // copy brings Next rather than Complete.
    const UnitWords words{{word, QStringLiteral("义")}, {QStringLiteral("next"), QStringLiteral("下")}};
    LearnRun run;
    run.start(words.size());
    QCOMPARE(run.matches(words, typed), matches);
    QCOMPARE(run.enter(words, typed), matches ? LearnRun::Step::Next : LearnRun::Step::Wrong);
}

void LearnRunTest::wrongCopy_keepsWordAndOrder() {
    const UnitWords words = Words(3);
    LearnRun run;
    run.start(words.size());
    // After the first right copy w1 is shown, so typing w0 again and typing nothing are both
    // wrong.
    QVERIFY(run.enter(words, QStringLiteral("w0")) == LearnRun::Step::Next);
    const QList<int> left = run.orderLeft();
    const int shown = run.shown();
    QCOMPARE(run.enter(words, QStringLiteral("w0")), LearnRun::Step::Wrong);
    QCOMPARE(run.enter(words, QString()), LearnRun::Step::Wrong);
    // A wrong copy must leave the shown word and the remaining order exactly as they were.
    QCOMPARE(run.shown(), shown);
    QCOMPARE(run.orderLeft(), left);
}

// The empty input matches the empty word of a unit without words, but there is nothing to show.
void LearnRunTest::emptyUnit_enterHasNothingToBring() {
    const UnitWords none;
    LearnRun run;
    run.start(0);
    QVERIFY(run.orderLeft().isEmpty());
    // Trimmed to nothing, the spaces equal the empty word; Enter then gives Nothing, while any
    // other text is still Wrong.
    QVERIFY(run.matches(none, QStringLiteral("  ")));
    QCOMPARE(run.enter(none, QString()), LearnRun::Step::Nothing);
    QCOMPARE(run.enter(none, QStringLiteral("x")), LearnRun::Step::Wrong);
}

void LearnRunTest::start_beginsTheOrderAgain() {
    const UnitWords words = Words(4);
    LearnRun run;
    run.start(words.size());
    // The order as start() lays it out; a second start() after two right copies must bring it back
    // and show word 0 again.
    const QList<int> full = run.orderLeft();
    run.enter(words, QStringLiteral("w0"));
    run.enter(words, words.at(run.shown()).eng);
    run.start(words.size());
    QCOMPARE(run.shown(), 0);
    QCOMPARE(run.orderLeft(), full);
}

// A word marked known leaves the words and the order; the others keep coming their four times.
void LearnRunTest::knownWord_leavesTheRun() {
    UnitWords words = Words(3);
    LearnRun run;
    run.start(words.size());
    QCOMPARE(run.enter(words, QStringLiteral("w0")), LearnRun::Step::Next); // w1 shown
    // dropShown removes w1 from words itself, leaving two, and gives Next because words remain.
    QCOMPARE(run.dropShown(words), LearnRun::Step::Next);
    QCOMPARE(words.size(), 2);
    // After the drop, shown() indexes the shortened list, so each word is read through it.
    QStringList seen{words.at(run.shown()).eng};
    for (;;) {
        const LearnRun::Step step = run.enter(words, words.at(run.shown()).eng);
        seen.append(words.at(run.shown()).eng);
        if (step == LearnRun::Step::Complete) {
            break;
        }
    }
    QVERIFY(!seen.contains(QStringLiteral("w1")));
    // w0 is not counted, since its first showing and copy came before seen began.
    QCOMPARE(seen.count(QStringLiteral("w2")), 4);
    // The last word left leaves nothing to show.
    UnitWords one = Words(1);
    run.start(one.size());
    // Dropping the only word empties the list and gives Nothing rather than Next.
    QCOMPARE(run.dropShown(one), LearnRun::Step::Nothing);
    QVERIFY(one.isEmpty());
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(LearnRunTest)
#include "LearnRunTest.moc"
