// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 今日复习 and 熟词 in the study window: every test answer graded and recorded, the count of the
// words due today, the review of them with F3, and words marked known; on real word books and a
// real history.tsv in a temporary data folder.

#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "record/History.h"
#include "record/Memories.h"
#include "schedule/UnitSchedule.h"
#include "support/StudyWindow.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace xinghe;
using namespace xinghe::test;

namespace {

const StudyPlace Book1Unit1{1, QStringLiteral("测试书"), 1, StudyPlan::OwnChoice};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** A folder of two books, and the window on it once start() runs. */
class Review : public StudyWindow {
  public:
    Review() {
        data.writeBooks({QStringLiteral("测试书"), QStringLiteral("第二本")}, QStringLiteral("测试"));
        data.writeBook(1, {DataFolderBuilder::words(3), DataFolderBuilder::words(3, 10)},
                       {{QStringLiteral("hard"), QStringLiteral("难")}});
        data.writeBook(2, {{{QStringLiteral("w1"), QStringLiteral("第二本的义1")},
                            {QStringLiteral("sky"), QStringLiteral("天空")}}});
        data.writeShar({.unitCounts = {2, 1}});
    }

    // An answer recorded `daysAgo` days before the clock's day, at 9 in the morning.
    void answered(const QString& word, int daysAgo, Grade grade, int bookNo = 1) {
        StudyPlace place = Book1Unit1;
        place.bookNo = bookNo;
        const QDateTime when = clock.now.addDays(-daysAgo);
        QVERIFY(AppendHistoryEvent(data.dir(),
                                   AnswerEvent(when, place, word,
                                               grade == Grade::Again ? AnswerOutcome::Wrong : AnswerOutcome::Right,
                                               grade, 3, 1))
                    .ok());
    }

    template <typename T> T* child(const char* name) const { return find<T>(name); }
    QLineEdit* input() const { return child<QLineEdit>("txtInput"); }
    QString due() const {
        auto* label = child<QLabel>("lblDue");
        return label->isVisibleTo(window.get()) ? label->text() : QString();
    }
    void press(const char* action) { child<QAction>(action)->trigger(); }
    void answer(const QString& text) {
        QTest::keyClicks(input(), text);
        QTest::keyClick(input(), Qt::Key_Return);
    }
    QList<HistoryEvent> events(StudyEvent kind) const {
        QList<HistoryEvent> found;
        const Result<HistoryRead> read = ReadHistory(data.dir());
        for (const HistoryEvent& e : read->events) {
            if (e.kind == kind) {
                found.append(e);
            }
        }
        return found;
    }
};

} // namespace

class ReviewTest : public QObject {
    Q_OBJECT

  private slots:
    void testAnswers_gradedByTheDictationAndRemembered();
    void review_asksTheDueWordsAndComesBack();
    void review_takesThirtyAtATime();
    void review_noneDue_saysWhenTheNextAre();
    void review_leftForAnotherActivity_restoresTheUnit();
    void knownWord_leavesLearningTestsAndReview();
    void knownWords_aWholeUnitStaysLoaded();
};

// Right at the first saying is Good (3), right after a repeat is Hard (2), wrong or "?" is
// Again (1); each answer is a line of history.tsv, and the memory moves at once.
void ReviewTest::testAnswers_gradedByTheDictationAndRemembered() {
    Review w;
    w.start();
    QCOMPARE(w.due(), QString()); // nothing tested yet: nothing to count
    w.child<QPushButton>("cmdTest")->click();
    w.answer(QStringLiteral("w1"));
    w.window->onTimerTestTimeout(); // w2 is said again
    w.clock.advance(5);
    w.answer(QStringLiteral("w2"));
    w.answer(QStringLiteral("?"));

    const QList<HistoryEvent> answers = w.events(StudyEvent::Answer);
    QCOMPARE(answers.size(), 3);
    QCOMPARE(answers.at(0).word, QStringLiteral("w1"));
    QCOMPARE(answers.at(0).reviewGrade, int(Grade::Good));
    QCOMPARE(answers.at(1).reviewGrade, int(Grade::Hard));
    QCOMPARE(answers.at(1).timesSaid, 2);
    QCOMPARE(answers.at(1).seconds, qint64(5));
    QCOMPARE(answers.at(2).outcome, AnswerOutcome::Revealed);
    QCOMPARE(answers.at(2).reviewGrade, int(Grade::Again));
    QCOMPARE(answers.at(2).place, Book1Unit1);
    // The memory as the window keeps it is the memory the record replays to.
    const WordMemories replayed = ReadWordMemories(w.data.dir()).value();
    QCOMPARE(w.window->memories().words().size(), 3);
    for (const QString& word : {QStringLiteral("w1"), QStringLiteral("w2"), QStringLiteral("w3")}) {
        QCOMPARE(w.window->memories().find(word)->memory.due, replayed.find(word)->memory.due);
    }
    QCOMPARE(w.window->memories().find(QStringLiteral("w3"))->memory.due, w.clock.now.date().addDays(1));
    QCOMPARE(w.due(), QStringLiteral("今日复习 0 个词"));
}

// F3 asks the due words as a test, the least likely remembered first, each with its meaning from
// its own book; its score is a test of 复习; no unit, section or plan changes; and the window is
// back on the word the learner was learning.
void ReviewTest::review_asksTheDueWordsAndComesBack() {
    Review w;
    w.answered(QStringLiteral("w11"), 10, Grade::Good);   // due 3 days after: overdue
    w.answered(QStringLiteral("w1"), 2, Grade::Again, 2); // due the next day, book 2's meaning
    w.answered(QStringLiteral("w2"), 0, Grade::Again);    // due tomorrow
    w.answered(QStringLiteral("gone"), 9, Grade::Again);  // in no book any more
    w.start();
    QCOMPARE(w.due(), QStringLiteral("今日复习 2 个词"));
    // Learning unit 1, at its second word.
    w.answer(QStringLiteral("w1"));
    const QString learning = w.child<QLineEdit>("txtEng")->text();
    const QByteArray book = fileBytes(w.data.path(WordBookFileName(1)));
    const QByteArray shar = fileBytes(w.data.path(SharFileName));
    w.speech.clear();

    w.press("mnuReview");
    QVERIFY(w.window->reviewing());
    QCOMPARE(w.session().studyMode, StudyMode::Test);
    // Missed two days ago, put off one day: less likely remembered than the word known ten days ago.
    QCOMPARE(w.test().asked(), WordEntry({QStringLiteral("w1"), QStringLiteral("第二本的义1")}));
    QCOMPARE(w.speech.spoken, QStringList{QStringLiteral("w1")});
    QCOMPARE(w.child<QPlainTextEdit>("txtTestChn")->toPlainText(), QStringLiteral("第二本的义1"));
    QCOMPARE(w.child<QLabel>("lblWordCount")->text(), QStringLiteral("今日复习：本次 2 个词"));
    w.answer(QStringLiteral("x"));
    QCOMPARE(w.test().asked().eng, QStringLiteral("w11"));
    w.boxes.clear();
    w.answer(QStringLiteral("w11"));

    QCOMPARE(w.boxes.texts(), QStringList{QStringLiteral("今天要复习的单词都复习完了。")});
    const QList<HistoryEvent> tests = w.events(StudyEvent::Test);
    QCOMPARE(tests.size(), 1);
    QCOMPARE(tests.first().place.unit, ReviewUnit);
    QCOMPARE(tests.first().words, 2);
    QCOMPARE(tests.first().wrong, 1);
    const QList<HistoryEvent> answers = w.events(StudyEvent::Answer);
    QCOMPARE(answers.at(answers.size() - 2).place.bookNo, 2);
    QCOMPARE(answers.last().place.bookNo, 1);
    QCOMPARE(answers.last().place.unit, ReviewUnit);
    // Nothing of the books, the plan or the section changed; the learner is back on the word.
    QCOMPARE(fileBytes(w.data.path(WordBookFileName(1))), book);
    QCOMPARE(fileBytes(w.data.path(SharFileName)), shar);
    QVERIFY(!w.window->reviewing());
    QCOMPARE(w.session().studyMode, StudyMode::Learn);
    QCOMPARE(w.child<QLineEdit>("txtEng")->text(), learning);
    QCOMPARE(w.child<QLabel>("lblWordCount")->text(), QStringLiteral("本书共 2 单元,本单元共 3 个词"));
    QCOMPARE(w.due(), QStringLiteral("今日复习 0 个词"));
}

void ReviewTest::review_takesThirtyAtATime() {
    Review w;
    QList<Unit> units;
    for (int u = 0; u < 2; ++u) {
        units.append(DataFolderBuilder::words(20, 20 * u + 1));
    }
    w.data.writeBook(1, units, {});
    w.data.writeShar({.unitCounts = {2, 1}});
    for (int i = 1; i <= 35; ++i) {
        w.answered(QStringLiteral("w%1").arg(i), 5, Grade::Again);
    }
    w.start();
    QCOMPARE(w.due(), QStringLiteral("今日复习 35 个词"));
    w.press("mnuReview");
    QCOMPARE(w.window->words().size(), 30);
    for (int i = 0; i < 30; ++i) {
        w.answer(w.test().asked().eng);
        if (i < 29) {
            QCOMPARE(w.due(), QStringLiteral("今日复习 %1 个词").arg(34 - i));
        }
    }
    QCOMPARE(w.boxes.texts().last(), QStringLiteral("这一组单词复习完了。\n今天还有 5 个词要复习，按 F3 接着复习。"));
    w.press("mnuReview");
    QCOMPARE(w.window->words().size(), 5);
}

void ReviewTest::review_noneDue_saysWhenTheNextAre() {
    Review w;
    w.start();
    w.press("mnuReview");
    QCOMPARE(w.boxes.texts(),
             QStringList{QStringLiteral("还没有要复习的单词。\n测验过的单词会在快要忘记的时候回到今日复习。")});
    QVERIFY(!w.window->reviewing());

    Review later;
    later.answered(QStringLiteral("w1"), 0, Grade::Good); // due in three days
    later.start();
    later.press("mnuReview");
    QCOMPARE(later.boxes.texts(), QStringList{QStringLiteral("今天没有要复习的单词。\n下一批单词 4 月 1 日到期。")});
    QCOMPARE(later.session().studyMode, StudyMode::Learn);
}

// Any other activity leaves the review: the unit's words come back, and a test after it tests the
// unit, not the review's words.
void ReviewTest::review_leftForAnotherActivity_restoresTheUnit() {
    Review w;
    w.answered(QStringLiteral("w12"), 9, Grade::Again);
    w.start();
    w.press("mnuReview");
    QCOMPARE(w.window->words().size(), 1);
    w.child<QPushButton>("cmdWords")->click();
    QVERIFY(!w.window->reviewing());
    QCOMPARE(w.window->words(), DataFolderBuilder::words(3));
    w.child<QPushButton>("cmdTest")->click();
    QCOMPARE(w.test().asked().eng, QStringLiteral("w1"));
    w.press("mnuReview");
    w.child<QPushButton>("cmdLearn")->click();
    QCOMPARE(w.window->words(), DataFolderBuilder::words(3));
    QCOMPARE(w.child<QLineEdit>("txtEng")->text(), QStringLiteral("w1"));
    QVERIFY(w.events(StudyEvent::Test).isEmpty());
}

// Ctrl+K marks the word under way known: it leaves the learn run, the test and the review, and the
// unit's next loads leave it out, until it is taken back.
void ReviewTest::knownWord_leavesLearningTestsAndReview() {
    Review w;
    w.answered(QStringLiteral("w2"), 9, Grade::Again);
    w.answered(QStringLiteral("w11"), 9, Grade::Again);
    w.start();
    QCOMPARE(w.due(), QStringLiteral("今日复习 2 个词"));
    // Learn mode: w1 shown, marked known; the next word of the order comes.
    w.press("mnuKnown");
    QCOMPARE(w.window->words().size(), 2);
    QCOMPARE(w.child<QLineEdit>("txtEng")->text(), QStringLiteral("w2"));
    QCOMPARE(w.events(StudyEvent::KnownAdded).size(), 1);
    QCOMPARE(w.events(StudyEvent::KnownAdded).first().word, QStringLiteral("w1"));
    QCOMPARE(w.child<QLabel>("lblWordCount")->text(), QStringLiteral("本书共 2 单元,本单元共 2 个词"));
    // A test: the asked word, w2, leaves it; w3 is asked in its place.
    w.child<QPushButton>("cmdTest")->click();
    QCOMPARE(w.test().asked().eng, QStringLiteral("w2"));
    w.press("mnuKnown");
    QCOMPARE(w.test().asked().eng, QStringLiteral("w3"));
    QCOMPARE(w.test().position(), 1);
    QCOMPARE(w.due(), QStringLiteral("今日复习 1 个词"));
    w.answer(QStringLiteral("w3"));
    QCOMPARE(w.events(StudyEvent::Test).first().words, 1);
    // The review: w11 marked known leaves it, and that ends it.
    w.press("mnuReview");
    QCOMPARE(w.test().asked().eng, QStringLiteral("w11"));
    w.boxes.clear();
    w.press("mnuKnown");
    QVERIFY(!w.window->reviewing());
    QCOMPARE(w.due(), QStringLiteral("今日复习 0 个词"));
    // The unit's next load leaves the known words out; the memory replays the same.
    w.child<QPushButton>("cmdLearn")->click();
    QCOMPARE(w.window->words(), (UnitWords{{QStringLiteral("w3"), QStringLiteral("义3")}}));
    const WordMemories replayed = ReadWordMemories(w.data.dir()).value();
    QCOMPARE(replayed.knownWords(), (QStringList{QStringLiteral("w1"), QStringLiteral("w11"), QStringLiteral("w2")}));
}

void ReviewTest::knownWords_aWholeUnitStaysLoaded() {
    Review w;
    for (const char* word : {"w1", "w2", "w3"}) {
        QVERIFY(AppendHistoryEvent(w.data.dir(),
                                   KnownWordEvent(w.clock.now.addDays(-1), Book1Unit1, QString::fromLatin1(word), true))
                    .ok());
    }
    w.start();
    QCOMPARE(w.window->words(), DataFolderBuilder::words(3));
    QCOMPARE(w.boxes.texts(), QStringList{QStringLiteral("本单元的单词都已标为熟词，仍全部列出。")});
}

QTEST_MAIN(ReviewTest)
#include "ReviewTest.moc"
