// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/TestRun.h"

#include <QTest>

using namespace xinghe;

namespace {

const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0));

UnitWords Words(const QStringList& english) {
    UnitWords words;
    for (const QString& eng : english) {
        words.append({eng, QStringLiteral("义") + eng});
    }
    return words;
}

// The book's difficult-word section as a test sees it: every add and remove is written down.
// Forced study starts at the add numbered `fullAt` (from 1; 0: under way from the start; -1:
// never), as when that add finds the section full.
struct RecordedHardWords final : HardWords {
    void add(const WordEntry& word) override {
        calls.append(QStringLiteral("add:") + word.eng);
        if (++adds == fullAt) {
            forced = true;
        }
    }
    void remove(const WordEntry& word) override { calls.append(QStringLiteral("remove:") + word.eng); }
    bool forcedStudy() override { return forced; }

    int fullAt = -1;
    int adds = 0;
    bool forced = false;
    QStringList calls;
};

QString Token(const TestStep& step) {
    static const char* const letters[] = {"R", "W", "V", "N"};
    QString token = QLatin1String(letters[static_cast<int>(step.answer.outcome)]);
    if (step.held) {
        token += QLatin1Char('!');
    }
    if (step.finished) {
        token += QLatin1Char('$');
    }
    return token;
}

} // namespace

class TestRunTest : public QObject {
    Q_OBJECT

  private slots:
    void testLoop_data();
    void testLoop();
    void enter_beforeAnyTest_hasNoPosition();
    void typedRight_onlyWithoutQuestionMark_data();
    void typedRight_onlyWithoutQuestionMark();
    void revealed_outlivesTheTest();
    void answer_saysHowOftenAndHowLongTheWordWasAsked();
    void fiftyWords_endAtPositionFiftyOne();
    void reloadedUnit_isAnsweredAtTheSamePosition();
    void finishedTest_takesNoMoreAnswers();
    void knownWord_leavesTheTest();
};

// Each answer is what the box holds at Enter; "?x" is "?" first, then x typed over it. Each step
// is R (right), W (wrong), V (revealed) or N (no word), then ! when forced study held the test on
// the word and $ when the test ended.
void TestRunTest::testLoop_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("hardSection");
    QTest::addColumn<bool>("hideMeaning");
    QTest::addColumn<int>("fullAt");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("position");

    const QStringList abc{QStringLiteral("apple"), QStringLiteral("bread"), QStringLiteral("cheese")};
    QTest::addRow("all_right") << abc << false << false << -1
                               << QStringList{QStringLiteral("apple"), QStringLiteral(" bread "),
                                              QStringLiteral("cheese")}
                               << QStringList{QStringLiteral("R"), QStringLiteral("R"), QStringLiteral("R$")}
                               << QStringList() << 3 << 4;
    QTest::addRow("wrong_and_empty_go_to_section")
        << abc << false << false << -1 << QStringList{QStringLiteral("Apple"), QString(), QStringLiteral("cheese")}
        << QStringList{QStringLiteral("W"), QStringLiteral("W"), QStringLiteral("R$")}
        << QStringList{QStringLiteral("add:apple"), QStringLiteral("add:bread")} << 1 << 4;
    // A revealed word is missed; typed right over the "?" it still counts for the score.
    QTest::addRow("revealed") << abc << false << true << -1
                              << QStringList{QStringLiteral("??"), QStringLiteral("?bread"), QStringLiteral("cheese")}
                              << QStringList{QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("R$")}
                              << QStringList{QStringLiteral("add:apple"), QStringLiteral("add:bread")} << 2 << 4;
    // In a test of the section a right answer takes the word out; a wrong one adds it (the section
    // already holds it, so the book stays as it is).
    QTest::addRow("section_test") << abc << true << false << -1
                                  << QStringList{QStringLiteral("apple"), QStringLiteral("x"), QStringLiteral("cheese")}
                                  << QStringList{QStringLiteral("R"), QStringLiteral("W"), QStringLiteral("R$")}
                                  << QStringList{QStringLiteral("remove:apple"), QStringLiteral("add:bread"),
                                                 QStringLiteral("remove:cheese")}
                                  << 2 << 4;
    // The add that finds the section full starts forced study: from then on a wrong answer keeps
    // the test on its word, counting nothing.
    QTest::addRow("section_fills") << abc << false << false << 2
                                   << QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
                                                  QStringLiteral("bread"), QStringLiteral("cheese")}
                                   << QStringList{QStringLiteral("W"), QStringLiteral("W!"), QStringLiteral("W!"),
                                                  QStringLiteral("R"), QStringLiteral("R$")}
                                   << QStringList{QStringLiteral("add:apple"), QStringLiteral("add:bread"),
                                                  QStringLiteral("add:bread")}
                                   << 2 << 4;
    QTest::addRow("forced_study_under_way")
        << abc << false << false << 0
        << QStringList{QStringLiteral("?apple"), QStringLiteral("apple"), QStringLiteral("bread")}
        << QStringList{QStringLiteral("V!"), QStringLiteral("R"), QStringLiteral("R")}
        << QStringList{QStringLiteral("add:apple")} << 2 << 3;
    QTest::addRow("one_word") << QStringList{QStringLiteral("I")} << false << true << -1
                              << QStringList{QStringLiteral("i")} << QStringList{QStringLiteral("W$")}
                              << QStringList{QStringLiteral("add:I")} << 0 << 2;
    // A slot without a word (its meaning kept) ends the test where its meaning is shown. Where the
    // meaning is hidden the test goes on over it: it cannot be missed, and an empty answer to it
    // is right.
    const QStringList gap{QStringLiteral("tea"), QString(), QStringLiteral("milk")};
    QTest::addRow("empty_slot_ends") << gap << false << false << -1 << QStringList{QStringLiteral("tea")}
                                     << QStringList{QStringLiteral("R$")} << QStringList() << 1 << 2;
    QTest::addRow("empty_slot_hidden") << gap << false << true << -1
                                       << QStringList{QStringLiteral("tea"), QStringLiteral("x"), QString()}
                                       << QStringList{QStringLiteral("R"), QStringLiteral("N"), QStringLiteral("W$")}
                                       << QStringList{QStringLiteral("add:milk")} << 1 << 4;
}

void TestRunTest::testLoop() {
    QFETCH(QStringList, words);
    QFETCH(bool, hardSection);
    QFETCH(bool, hideMeaning);
    QFETCH(int, fullAt);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    QFETCH(int, right);
    QFETCH(int, position);

    const UnitWords unit = Words(words);
    RecordedHardWords hard;
    hard.fullAt = fullAt;
    hard.forced = fullAt == 0;
    TestRun run;
    run.start(unit, Start);
    QStringList seen;
    for (const QString& answer : answers) {
        QString typed = answer;
        if (typed.startsWith(QLatin1Char('?'))) {
            run.reveal();
            typed = typed.mid(1);
        }
        const std::optional<TestStep> step = run.enter(unit, typed, Start, {hideMeaning, hardSection}, hard);
        QVERIFY(step.has_value());
        seen.append(Token(*step));
    }
    QCOMPARE(seen, steps);
    QCOMPARE(hard.calls, calls);
    QCOMPARE(run.rightCount(), right);
    QCOMPARE(run.position(), position);
    QCOMPARE(run.asked(), WordAt(unit, position - 1));
}

void TestRunTest::enter_beforeAnyTest_hasNoPosition() {
    RecordedHardWords hard;
    TestRun run;
    QCOMPARE(run.position(), 0);
    QVERIFY(!run.enter(Words({QStringLiteral("tea")}), QStringLiteral("tea"), Start, {}, hard));
    QVERIFY(hard.calls.isEmpty());
}

void TestRunTest::typedRight_onlyWithoutQuestionMark_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("revealed");
    QTest::addColumn<bool>("right");
    QTest::addRow("right") << QStringLiteral("tea ") << false << true;
    QTest::addRow("right_after_question_mark") << QStringLiteral("tea") << true << false;
    QTest::addRow("case") << QStringLiteral("Tea") << false << false;
}

void TestRunTest::typedRight_onlyWithoutQuestionMark() {
    QFETCH(QString, typed);
    QFETCH(bool, revealed);
    QFETCH(bool, right);
    TestRun run;
    run.start(Words({QStringLiteral("tea")}), Start);
    if (revealed) {
        run.reveal();
    }
    QCOMPARE(run.typedRight(typed), right);
}

// A "?" left without an Enter makes the first word of the next test count as revealed.
void TestRunTest::revealed_outlivesTheTest() {
    const UnitWords unit = Words({QStringLiteral("tea"), QStringLiteral("milk")});
    RecordedHardWords hard;
    TestRun run;
    run.start(unit, Start);
    run.reveal();
    run.start(unit, Start);
    QVERIFY(run.peeked());
    QVERIFY(!run.typedRight(QStringLiteral("tea")));
    const std::optional<TestStep> step = run.enter(unit, QStringLiteral("tea"), Start, {}, hard);
    QCOMPARE(step->answer.outcome, AnswerOutcome::Revealed);
    QVERIFY(step->answer.typedRight);
    QVERIFY(!run.peeked());
    QCOMPARE(run.rightCount(), 1);
}

void TestRunTest::answer_saysHowOftenAndHowLongTheWordWasAsked() {
    const UnitWords unit = Words({QStringLiteral("tea"), QStringLiteral("milk")});
    RecordedHardWords hard;
    TestRun run;
    run.start(unit, Start);
    run.repeated();
    run.repeated();
    const std::optional<TestStep> first = run.enter(unit, QStringLiteral("tea"), Start.addSecs(7), {}, hard);
    QCOMPARE(first->answer.timesSaid, 3);
    QCOMPARE(first->answer.seconds, qint64(7));
    QCOMPARE(first->answer.position, 1);
    const std::optional<TestStep> second = run.enter(unit, QStringLiteral("milk"), Start.addSecs(9), {}, hard);
    QCOMPARE(second->answer.timesSaid, 1);
    QCOMPARE(second->answer.seconds, qint64(2));
    QCOMPARE(second->answer.word, unit.at(1));
}

void TestRunTest::fiftyWords_endAtPositionFiftyOne() {
    QList<WordEntry> entries;
    for (int i = 0; i < 55; ++i) {
        entries.append({QStringLiteral("w%1").arg(i), QStringLiteral("义")});
    }
    const UnitWords unit = StudyWords(entries);
    QCOMPARE(unit.size(), 50);
    RecordedHardWords hard;
    TestRun run;
    run.start(unit, Start);
    std::optional<TestStep> step;
    for (int i = 0; i < 50; ++i) {
        QVERIFY(!step || !step->finished);
        step = run.enter(unit, unit.at(i).eng, Start, {true, false}, hard);
    }
    QVERIFY(step->finished);
    QCOMPARE(run.position(), 51);
    QCOMPARE(run.score().percent, 100);
}

// The position outlives a reload of the words (another unit chosen, then browsing): Enter then
// answers that position of the words loaded now, while the word asked stays the old one.
void TestRunTest::reloadedUnit_isAnsweredAtTheSamePosition() {
    RecordedHardWords hard;
    TestRun run;
    run.start(Words({QStringLiteral("tea"), QStringLiteral("milk")}), Start);
    const UnitWords other = Words({QStringLiteral("sun"), QStringLiteral("moon")});
    QCOMPARE(run.asked().eng, QStringLiteral("tea"));
    const std::optional<TestStep> step = run.enter(other, QStringLiteral("sun"), Start, {}, hard);
    QCOMPARE(step->answer.outcome, AnswerOutcome::Right);
    QCOMPARE(run.asked().eng, QStringLiteral("moon"));
}

// After the last word the test is over: an Enter (from browsing, or while the score is read) and a
// "?" count nothing, until the next test starts.
void TestRunTest::finishedTest_takesNoMoreAnswers() {
    const UnitWords unit = Words({QStringLiteral("tea")});
    RecordedHardWords hard;
    TestRun run;
    run.start(unit, Start);
    QVERIFY(run.enter(unit, QStringLiteral("tea"), Start, {}, hard)->finished);
    QVERIFY(run.over());
    run.reveal();
    QVERIFY(!run.peeked());
    QVERIFY(!run.enter(unit, QString(), Start, {}, hard));
    QVERIFY(!run.enter(Words({QStringLiteral("tea"), QStringLiteral("milk")}), QString(), Start, {}, hard));
    QCOMPARE(run.position(), 2);
    QCOMPARE(run.score().percent, 100);
    run.start(unit, Start);
    QVERIFY(!run.over());
    QVERIFY(run.enter(unit, QString(), Start, {}, hard).has_value());
}

// A word marked known leaves the test: the next word takes its place, counting nothing; the last
// word so left ends the test.
void TestRunTest::knownWord_leavesTheTest() {
    UnitWords unit = Words({QStringLiteral("tea"), QStringLiteral("milk"), QStringLiteral("sun")});
    RecordedHardWords hard;
    TestRun run;
    run.start(unit, Start);
    run.reveal();
    std::optional<TestStep> step = run.dropAsked(unit, Start.addSecs(4), {});
    QVERIFY(step && !step->finished);
    QCOMPARE(unit, Words({QStringLiteral("milk"), QStringLiteral("sun")}));
    QCOMPARE(run.position(), 1);
    QCOMPARE(run.asked().eng, QStringLiteral("milk"));
    QVERIFY(!run.peeked());
    QVERIFY(!run.enter(unit, QStringLiteral("milk"), Start, {}, hard)->finished);
    step = run.dropAsked(unit, Start, {});
    QVERIFY(step->finished);
    QVERIFY(run.over());
    QCOMPARE(run.score().percent, 100); // one answer, right
    QVERIFY(hard.calls.isEmpty());
}

QTEST_APPLESS_MAIN(TestRunTest)
#include "TestRunTest.moc"
