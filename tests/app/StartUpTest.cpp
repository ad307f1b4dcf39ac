// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the study window: what it restores from the data folder, what it writes, how it
// copes with damaged data, and the window's small handlers.

#include "support/StudyWindow.h"

#include "data/RecordFile.h"
#include "schedule/RepeatOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace xinghe;
using namespace xinghe::test;

namespace {

// Whole text of the box that start-up must show when the saved unit is the empty difficult-word
// section; savedHardSection_empty compares it character for character.
const QString EmptyHardSection = QStringLiteral("本书的“难点”部分没有您测试不过关的单词!\n\n请选择其它章节学习.");
// A fixed UTC stamp far from the time of any run, so a file stamped with it and then written again
// ends up with a different modification time.
const QDateTime LongAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

// An unreadable or missing file yields an empty array, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Dates the file back, so that any later write shows in its modification time.
void backdate(const QString& path) {
    QFile file(path);
    // A failed QVERIFY here returns only from this helper: the failure is recorded, but the
    // calling test slot keeps running.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(LongAgo, QFileDevice::FileModificationTime));
}

// False when the file cannot be opened; true as soon as the stamp is anything other than LongAgo,
// whatever the bytes.
bool writtenSinceBackdated(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.fileTime(QFileDevice::FileModificationTime) != LongAgo;
}

// shar.dat records 1 ... 12: BookNo, UnitNo, PlanMode, ReturnUnit, BookDone, SoundOn, HideChn,
// FirstRun, two spare records, then the unit counts of books 1 and 2.
QList<qint16> shar(qint16 bookNo, qint16 unitNo, qint16 hideChn = 0, qint16 firstRun = 1, qint16 bookDone = 0) {
    // PlanMode and ReturnUnit are 0, SoundOn is 1 and the two spare records are 0. The unit counts
    // 2 and 3 match the books that writeTwoBooks writes, so callers only choose the book, unit and
    // flags.
    return {bookNo, unitNo, 0, 0, bookDone, 1, hideChn, firstRun, 0, 0, 2, 3};
}

} // namespace

// Each slot builds its own StudyWindow, writes the data folder first, then calls start() and
// checks the window, the session, the files and the stubbed boxes and speech.
class StartUpTest : public QObject {
    Q_OBJECT

  private:
    // Two books: book 1 with units of 2 and 3 words, book 2 with three units of 4, 1 and 2
    // words (a1 ..., b1 ..., c1 ...) and one difficult word.
    static void writeTwoBooks(StudyWindow& w, const QList<qint16>& records) {
        // The edition string ends up in the window title, as the caption rows show.
        w.data.writeBooks({QStringLiteral("初中英语"), QStringLiteral("高中英语")}, QStringLiteral("开源"));
        // words(n, first) numbers its words from first, so book 1 unit 2 holds w10, w11 and w12.
        w.data.writeBook(1, {DataFolderBuilder::words(2), DataFolderBuilder::words(3, 10)});
        // The third argument is the difficult-word section; here it has one word, so choosing that
        // section in book 2 shows no empty-section box.
        w.data.writeBook(
            2,
            {{{QStringLiteral("a1"), QStringLiteral("甲1")},
              {QStringLiteral("a2"), QStringLiteral("甲2")},
              {QStringLiteral("a3"), QStringLiteral("甲3")},
              {QStringLiteral("a4"), QStringLiteral("甲4")}},
             {{QStringLiteral("b1"), QStringLiteral("乙1")}},
             {{QStringLiteral("c1"), QStringLiteral("丙1")}, {QStringLiteral("c2"), QStringLiteral("丙2")}}},
            {{QStringLiteral("hard"), QStringLiteral("难")}});
        w.data.writeSharRecords(records);
    }

  private slots:
    // With saved book 2 and unit 3, the loaded unit is c1 and c2: unitCount 3 comes from book 2
    // and wordCount 2 from that unit.
    void restoresBookAndUnit() {
        StudyWindow w;
        writeTwoBooks(w, shar(2, 3));
        w.start();
        QVERIFY(w.window->isVisible());
        const StudySession& s = w.session();
        QCOMPARE(s.bookNo, qint16(2));
        QCOMPARE(s.unitNo, qint16(3));
        QCOMPARE(s.unitCount, qint16(3));
        QCOMPARE(s.wordCount, qint16(2));
        QCOMPARE(w.words(), UnitWords({{QStringLiteral("c1"), QStringLiteral("丙1")},
                                       {QStringLiteral("c2"), QStringLiteral("丙2")}}));
        // Nothing has been shown yet, so the whole repeat order of the two words is still left.
        QCOMPARE(w.learn().shown(), 0);
        QCOMPARE(w.learn().orderLeft(), RepeatOrder(2));
        QCOMPARE(s.studyMode, StudyMode::Learn);
        QVERIFY(s.loadedOnce);

        auto* cmbBook = w.find<QComboBox>("cmbBook");
        QCOMPARE(cmbBook->count(), 2);
        QCOMPARE(cmbBook->currentText(), QStringLiteral("高中英语"));
        auto* cmbUnit = w.find<QComboBox>("cmbUnit");
        // Three units plus the difficult-word entry, which is appended last.
        QCOMPARE(cmbUnit->count(), 4);
        QCOMPARE(cmbUnit->itemText(3), QStringLiteral("难点"));
        QCOMPARE(cmbUnit->currentText(), QStringLiteral("3"));
        QCOMPARE(cmbUnit->font().pointSizeF(), 12.0);
        QCOMPARE(w.find<QLineEdit>("txtEng")->text(), QStringLiteral("c1"));
        // Both numbers are traced from the data: book 2 has 3 units and unit 3 has 2 words.
        QCOMPARE(w.find<QLabel>("lblWordCount")->text(), QStringLiteral("本书共 3 单元,本单元共 2 个词"));
        // With PlanMode 0 in shar.dat, the user's own plan is the checked option.
        QVERIFY(w.find<QRadioButton>("OptUers")->isChecked());
        QVERIFY(!w.find<QRadioButton>("Optsys")->isChecked());
        QVERIFY(w.boxes.shown.isEmpty());
        // Register comes first, with eight spaces twice; the speed bar sets nothing.
        QCOMPARE(w.speech.requests, (QStringList{QStringLiteral("register"), QStringLiteral("c1")}));
    }

    void caption_data() {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("caption");
        QTest::addRow("edition") << QStringLiteral("开源") << QStringLiteral("星河记词2.6_开源版");
        // With no edition, nothing stands between the two fixed parts of the title.
        QTest::addRow("empty_edition") << QString() << QStringLiteral("星河记词2.6_版");
    }

    void caption() {
        QFETCH(QString, edition);
        QFETCH(QString, caption);
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(2)});
        w.data.writeBooks({QStringLiteral("书")}, edition);
        w.start();
        QCOMPARE(w.window->windowTitle(), caption);
    }

    // HideChn 0 leaves shar.dat untouched. HideChn 1 makes start-up write the file again, though
    // with the same bytes.
    void hideMeaning_data() {
        QTest::addColumn<qint16>("hideChn");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("written");
        QTest::addRow("off_writes_nothing") << qint16(0) << false << false;
        QTest::addRow("on_written_again") << qint16(1) << true << true;
    }

    void hideMeaning() {
        QFETCH(qint16, hideChn);
        QFETCH(bool, ticked);
        QFETCH(bool, written);
        StudyWindow w;
        writeTwoBooks(w, shar(1, 1, hideChn));
        // Backdated before the bytes are taken, so the stamp check sees only writes done by
        // start().
        backdate(w.data.path(SharFileName));
        const QByteArray before = fileBytes(w.data.path(SharFileName));
        w.start();
        QCOMPARE(w.find<QCheckBox>("chkHearing")->isChecked(), ticked);
        QCOMPARE(writtenSinceBackdated(w.data.path(SharFileName)), written);
        // The bytes are the same in both rows: the rewrite at HideChn 1 stores the value that was
        // already there.
        QCOMPARE(fileBytes(w.data.path(SharFileName)), before);
        QCOMPARE(w.window->focusWidget(), w.find<QWidget>("txtInput"));
    }

    // Only 0 is changed, to 1; any other value, including 7, is kept.
    void firstRun_data() {
        QTest::addColumn<qint16>("before");
        QTest::addColumn<qint16>("after");
        QTest::addRow("zero_becomes_one") << qint16(0) << qint16(1);
        QTest::addRow("one_stays") << qint16(1) << qint16(1);
        QTest::addRow("other_stays") << qint16(7) << qint16(7);
    }

    void firstRun() {
        QFETCH(qint16, before);
        QFETCH(qint16, after);
        StudyWindow w;
        writeTwoBooks(w, shar(1, 2, 0, before));
        QByteArray expected = fileBytes(w.data.path(SharFileName));
        // FirstRun is the eighth record, so its first byte sits at 2 × 7 = 14. That byte holds the
        // whole value for 0, 1 and 7, while the second byte stays 0.
        expected[2 * (FirstRun - 1)] = static_cast<char>(after);
        w.start();
        QCOMPARE(fileBytes(w.data.path(SharFileName)), expected);
    }

    void savedHardSection_empty() {
        StudyWindow w;
        // The third argument is the saved unit. With two units, 3 names the difficult-word
        // section, which is empty here.
        w.data.writeSingleBook({DataFolderBuilder::words(3), DataFolderBuilder::words(2)}, {}, 3);
        w.start();
        // One plain box with no yes/no choice, and the window still starts.
        QCOMPARE(w.boxes.shown.size(), 1);
        QCOMPARE(w.boxes.shown[0].title, QStringLiteral("系统提示"));
        QCOMPARE(w.boxes.shown[0].text, EmptyHardSection);
        QVERIFY(!w.boxes.shown[0].yesNo);
        auto* cmbUnit = w.find<QComboBox>("cmbUnit");
        QCOMPARE(cmbUnit->currentText(), QStringLiteral("难点"));
        QCOMPARE(cmbUnit->font().pointSizeF(), 12.0);
        QCOMPARE(w.session().unitNo, HardSectionUnit);
        QCOMPARE(w.session().wordCount, qint16(0));
        QVERIFY(w.learn().orderLeft().isEmpty());
        QVERIFY(w.find<QLineEdit>("txtEng")->text().isEmpty());
        // The difficult-word section is not counted among the book's 2 units.
        QCOMPARE(w.find<QLabel>("lblWordCount")->text(), QStringLiteral("本书共 2 单元,本单元共 0 个词"));
        QCOMPARE(w.speech.spoken, QStringList());
    }

    void savedHardSection_withWords() {
        StudyWindow w;
        // Unit 2 of a one-unit book is the difficult-word section, holding w50 and w51.
        w.data.writeSingleBook({DataFolderBuilder::words(3)}, DataFolderBuilder::words(2, 50), 2);
        w.start();
        QVERIFY(w.boxes.shown.isEmpty());
        auto* cmbUnit = w.find<QComboBox>("cmbUnit");
        QCOMPARE(cmbUnit->currentText(), QStringLiteral("难点"));
        QCOMPARE(cmbUnit->font().pointSizeF(), 12.0);
        QCOMPARE(w.session().wordCount, qint16(2));
        // The section's first word is shown and spoken at once.
        QCOMPARE(w.find<QLineEdit>("txtEng")->text(), QStringLiteral("w50"));
        QCOMPARE(w.speech.spoken, QStringList{QStringLiteral("w50")});
    }

    void unitOverFiftyWords_loadsTheFirstFifty() {
        StudyWindow w;
        // 55 words, of which only the first 50 (w1 to w50) are loaded.
        w.data.writeSingleBook({DataFolderBuilder::words(55)});
        w.start();
        const StudySession& s = w.session();
        QCOMPARE(s.wordCount, qint16(50));
        QCOMPARE(w.words().size(), 50);
        QCOMPARE(w.words().last(), WordEntry({QStringLiteral("w50"), QStringLiteral("义50")}));
        QCOMPARE(w.learn().orderLeft(), RepeatOrder(50));
        QCOMPARE(w.find<QLabel>("lblWordCount")->text(), QStringLiteral("本书共 1 单元,本单元共 50 个词"));
    }

    void outOfRangeChoices_fallBack_data() {
        QTest::addColumn<qint16>("bookNo");
        QTest::addColumn<qint16>("unitNo");
        QTest::addColumn<qint16>("book");
        QTest::addColumn<qint16>("unit");
        // Book 1 has 2 units, so unit 2 is kept once book 0 falls back to book 1.
        QTest::addRow("book_zero") << qint16(0) << qint16(2) << qint16(1) << qint16(2);
        // Only two books exist, so book 3 falls back to book 1 and unit 1.
        QTest::addRow("book_past_list") << qint16(3) << qint16(1) << qint16(1) << qint16(1);
        QTest::addRow("book_negative") << qint16(-2) << qint16(1) << qint16(1) << qint16(1);
        QTest::addRow("unit_zero") << qint16(2) << qint16(0) << qint16(2) << qint16(1);
        QTest::addRow("unit_negative") << qint16(2) << qint16(-1) << qint16(2) << qint16(1);
        // Book 2 has 3 units plus the section at 4, so 5 falls back to unit 1.
        QTest::addRow("unit_past_hard_section") << qint16(2) << qint16(5) << qint16(2) << qint16(1);
        // The saved number one past the last unit selects the difficult-word section.
        QTest::addRow("hard_section_kept") << qint16(2) << qint16(4) << qint16(2) << qint16(HardSectionUnit);
        QTest::addRow("last_unit_kept") << qint16(1) << qint16(2) << qint16(1) << qint16(2);
    }

    void outOfRangeChoices_fallBack() {
        QFETCH(qint16, bookNo);
        QFETCH(qint16, unitNo);
        QFETCH(qint16, book);
        QFETCH(qint16, unit);
        StudyWindow w;
        writeTwoBooks(w, shar(bookNo, unitNo));
        w.start();
        QCOMPARE(w.session().bookNo, book);
        QCOMPARE(w.session().unitNo, unit);
        QCOMPARE(w.find<QComboBox>("cmbBook")->currentIndex(), book - 1);
        // Every fallback is silent and still loads words.
        QVERIFY(w.session().wordCount > 0);
        QVERIFY(w.boxes.shown.isEmpty());
    }

    void bookDone_congratulatesInTheTestBox() {
        StudyWindow w;
        // BookDone 1 puts the message in the test text box rather than in a message box.
        writeTwoBooks(w, shar(1, 1, 0, 1, 1));
        w.start();
        QCOMPARE(w.find<QPlainTextEdit>("txtTestChn")->toPlainText(),
                 QStringLiteral("恭喜您!你已经完成本书单词的学习!开始下一本书吧!"));
    }

    void damagedWordBook_isReportedAndTheWindowGoesOn_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<bool>("missing");
        QTest::addRow("missing") << QByteArray() << true;
        // The row name says this file ends partway through a character code.
        QTest::addRow("cut_off_code") << QByteArray("w1?*&\xd2") << false;
    }

    void damagedWordBook_isReportedAndTheWindowGoesOn() {
        QFETCH(QByteArray, plain);
        QFETCH(bool, missing);
        StudyWindow w;
        writeTwoBooks(w, shar(1, 1));
        if (missing) {
            QVERIFY(QFile::remove(w.data.path(QStringLiteral("d1.dat"))));
        } else {
            w.data.writeRawBook(1, plain);
        }
        w.start();
        QCOMPARE(w.boxes.shown.size(), 1); // once, although the unit is loaded twice
        QCOMPARE(w.boxes.shown[0].title, QStringLiteral("系统提示"));
        QVERIFY2(w.boxes.shown[0].text.contains(QStringLiteral("d1.dat")), qPrintable(w.boxes.shown[0].text));
        QCOMPARE(w.session().wordCount, qint16(0));
        QVERIFY(w.window->isVisible());
        // Start-up neither deletes the damaged file nor creates the missing one.
        QCOMPARE(QFile::exists(w.data.path(QStringLiteral("d1.dat"))), !missing);
    }

    void speedBar_setsTheEngineSpeedOnChange() {
        StudyWindow w;
        writeTwoBooks(w, shar(1, 1));
        w.start();
        auto* bar = w.find<QScrollBar>("VScroll1");
        // A single step and a page step give 170 + 5 = 175 and then 175 − 50 = 125, the two
        // requests checked below.
        QCOMPARE(bar->value(), 170);
        // Clears what start-up requested, so only the bar's own requests are compared.
        w.speech.clear();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(w.speech.requests, (QStringList{QStringLiteral("speed 175"), QStringLiteral("speed 125")}));
        // A drag reports its value once, when the thumb is let go.
        w.speech.clear();
        bar->setSliderDown(true);
        bar->setSliderPosition(200);
        bar->setSliderPosition(260);
        QVERIFY(w.speech.requests.isEmpty());
        bar->setSliderDown(false);
        QCOMPARE(w.speech.requests, QStringList{QStringLiteral("speed 260")});
    }

    void hideMeaningBox_writesItsValueAndFocusesInput() {
        StudyWindow w;
        writeTwoBooks(w, shar(1, 1));
        w.start();
        auto* box = w.find<QCheckBox>("chkHearing");
        box->setFocus();
        // Each click writes HideChn to shar.dat at once.
        box->click();
        QCOMPARE(w.data.shar(HideChn), qint16(1));
        QCOMPARE(w.window->focusWidget(), w.find<QWidget>("txtInput"));
        box->click();
        QCOMPARE(w.data.shar(HideChn), qint16(0));
        // While lookup hides the input box the focus stays where it is.
        w.find<QWidget>("txtInput")->hide();
        box->setFocus();
        // With the input box hidden, the click still writes the value but leaves focus on the box.
        box->click();
        QCOMPARE(w.data.shar(HideChn), qint16(1));
        QCOMPARE(w.window->focusWidget(), box);
    }

    void helpButton_stopsTheTestRepetition() {
        StudyWindow w;
        writeTwoBooks(w, shar(1, 1));
        w.start();
        // The timer is found by object name and started by hand, so the test only needs the help
        // button to stop it.
        auto* timer = w.window->findChild<QTimer*>(QStringLiteral("TimerTest"));
        QVERIFY(timer);
        timer->start();
        w.find<QPushButton>("cmdHelp")->click();
        QVERIFY(!timer->isActive());
        QVERIFY(w.find<QPushButton>("cmdHelp")->isEnabled());
    }

    void exitButton_closesTheWindowAndWritesNothing() {
        StudyWindow w;
        writeTwoBooks(w, shar(1, 1));
        w.start();
        const QByteArray before = fileBytes(w.data.path(SharFileName));
        // Exit only hides the window; shar.dat keeps the bytes it had after start-up.
        w.find<QPushButton>("cmdExit")->click();
        QVERIFY(!w.window->isVisible());
        QCOMPARE(fileBytes(w.data.path(SharFileName)), before);
    }
};

// QTEST_MAIN runs every private slot in turn, feeding each test slot the rows of its _data slot.
// The moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
