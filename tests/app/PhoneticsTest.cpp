// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 音标 in the study window: a word's phonetic on a line of its own before its meaning, wherever
// the meaning is shown, never before a test word is answered, in the phonetic face; from the
// data folder's phonetic.tsv.

#include "data/PhoneticFile.h"
#include "look/Look.h"
#include "support/StudyWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace xinghe;
using namespace xinghe::test;

namespace {

const QString Abandon = QStringLiteral("/əˈbændən/");

class Phonetics : public StudyWindow {
  public:
    Phonetics() {
        data.writeSingleBook({{{QStringLiteral("abandon"), QStringLiteral("vt. 放弃")},
                               {QStringLiteral("ability"), QStringLiteral("n. 能力")}},
                              {{QStringLiteral("zeal"), QStringLiteral("n. 热心")}}});
        // ability has none; zeal is a word of the book outside the unit.
        QVERIFY(WritePhoneticFile(data.dir(), {{QStringLiteral("abandon"), Abandon},
                                               {QStringLiteral("zeal"), QStringLiteral("/ziːl/")}})
                    .ok());
        start();
    }
    template <typename T> T* child(const char* name) const { return find<T>(name); }
    QLineEdit* input() const { return child<QLineEdit>("txtInput"); }
    QString text(const char* box) const { return child<QPlainTextEdit>(box)->toPlainText(); }
    // The face of the box's first line.
    QString firstLineFace(const char* box) const {
        const QTextBlock first = child<QPlainTextEdit>(box)->document()->firstBlock();
        return first.begin().fragment().charFormat().font().family();
    }
};

} // namespace

class PhoneticsTest : public QObject {
    Q_OBJECT

  private slots:
    void learn_phoneticWithTheMeaningOnceTypedRight();
    void test_onlyAfterTheAnswer_data();
    void test_onlyAfterTheAnswer();
    void browse_andLookup();
};

void PhoneticsTest::learn_phoneticWithTheMeaningOnceTypedRight() {
    Phonetics w;
    QCOMPARE(w.text("txtChn"), QString());
    QTest::keyClicks(w.input(), QStringLiteral("abandon"));
    QCOMPARE(w.text("txtChn"), Abandon + QStringLiteral("\nvt. 放弃"));
    QCOMPARE(w.firstLineFace("txtChn"), look::PhoneticFace);
    // A word without a phonetic shows its meaning alone, no empty line.
    QTest::keyClick(w.input(), Qt::Key_Return);
    QTest::keyClicks(w.input(), QStringLiteral("ability"));
    QCOMPARE(w.text("txtChn"), QStringLiteral("n. 能力"));
}

void PhoneticsTest::test_onlyAfterTheAnswer_data() {
    QTest::addColumn<bool>("hideMeaning");
    QTest::addColumn<QString>("answer");
    QTest::addRow("typed_right") << false << QStringLiteral("abandon");
    QTest::addRow("typed_right_meaning_hidden") << true << QStringLiteral("abandon");
    QTest::addRow("question_mark") << false << QStringLiteral("?");
}

void PhoneticsTest::test_onlyAfterTheAnswer() {
    QFETCH(bool, hideMeaning);
    QFETCH(QString, answer);
    Phonetics w;
    w.child<QCheckBox>("chkHearing")->setChecked(hideMeaning);
    w.child<QPushButton>("cmdTest")->click();
    // Before the answer, never: it would give the spelling away.
    QCOMPARE(w.text("txtTestChn"), hideMeaning ? QString() : QStringLiteral("vt. 放弃"));
    QTest::keyClicks(w.input(), answer.left(answer.size() - 1));
    QVERIFY(!w.text("txtTestChn").contains(Abandon));
    QTest::keyClicks(w.input(), answer.right(1));
    QCOMPARE(w.text("txtTestChn"), Abandon + QStringLiteral("\nvt. 放弃"));
    // The next word comes with its meaning alone.
    QTest::keyClick(w.input(), Qt::Key_Return);
    QCOMPARE(w.text("txtTestChn"), hideMeaning ? QString() : QStringLiteral("n. 能力"));
    QCOMPARE(w.speech.spoken.first(), QStringLiteral("abandon")); // the word is said as before
}

void PhoneticsTest::browse_andLookup() {
    Phonetics w;
    w.child<QPushButton>("cmdWords")->click();
    w.window->onTimerWordsTimeout();
    QCOMPARE(w.text("txtChn"), Abandon + QStringLiteral("\nvt. 放弃"));
    // The lookup shows the phonetic of a word of the book, the unit's or not, and of no other text.
    w.child<QPushButton>("cmdRead")->click();
    auto* read = w.child<QPlainTextEdit>("txtRead");
    auto* shown = w.child<QLabel>("lblPhonetic");
    QTest::keyClicks(read, QStringLiteral("zeal "));
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), QStringLiteral("/ziːl/"));
    QCOMPARE(shown->font().family(), look::PhoneticFace);
    QTest::keyClick(read, Qt::Key_Return);
    QTest::keyClicks(read, QStringLiteral("hello "));
    QVERIFY(!shown->isVisible());
    QTest::keyClick(read, Qt::Key_Return);
    QTest::keyClicks(read, QStringLiteral("ability "));
    QVERIFY(!shown->isVisible()); // a word of the book without a phonetic
    QTest::keyClick(read, Qt::Key_Return);
    QTest::keyClicks(read, QStringLiteral("abandon "));
    QVERIFY(shown->isVisible());
    w.child<QPushButton>("cmdLearn")->click();
    QVERIFY(!shown->isVisible());
}

QTEST_MAIN(PhoneticsTest)
#include "PhoneticsTest.moc"
