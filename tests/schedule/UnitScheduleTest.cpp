// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/UnitSchedule.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "support/DataFolderBuilder.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace xinghe;
using xinghe::test::DataFolderBuilder;
using xinghe::test::Unit;

namespace {

// Expected as reading.bookTail whenever the difficult-word section holds words. EmptyTail below is
// expected when it holds none.
const QString HardTail = QStringLiteral("?*&") + KeyChar;  // a section that holds words
const QString EmptyTail = QStringLiteral("!*&") + KeyChar; // an empty section

/** A data folder of one book with `unitCount` units of two words and `hardWords` difficult words. */
class Folder {
  public:
    // m_tmp is declared before m_data, so its directory exists when m_data is built from its path.
    // Swapping the two declarations would take the path of a directory not yet built.
    Folder(int unitCount, int hardWords) : m_data(m_tmp.path()), m_unitCount(static_cast<qint16>(unitCount)) {
        QList<Unit> units;
        for (int u = 1; u <= unitCount; ++u) {
            units.append(DataFolderBuilder::words(2, 10 * u));
        }
        m_data.writeSingleBook(units, DataFolderBuilder::words(hardWords, 900));
        // Kept so setHardWords can rewrite the book with the same units and only the difficult
        // words changed.
        m_units = units;
    }

    // The unit count comes from the constructor, not from the folder's records. Tests that need a
    // damaged or out-of-range count change the returned context and leave the files as built.
    ScheduleContext context() const { return {m_data.dir(), m_data.path(WordBookFileName(1)), m_unitCount}; }
    QString schedulePath() const { return m_data.path(ScheduleFileName); }
    QByteArray rawSchedule() const {
        QFile file(schedulePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // scramble turns the file's bytes back into plain text here, and turns plain text into file
    // bytes in writeSchedule. The tests that write a text and then read it back rely on it undoing
    // itself.
    QByteArray schedule() const { return ScrambledFile::scramble(rawSchedule()); }
    void writeSchedule(const QByteArray& plain) const {
        QFile file(schedulePath());
        // Truncate drops any longer old content, so the file holds exactly the scrambled text. A
        // failed open ends only this helper and marks the running test as failed.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ScrambledFile::scramble(plain));
    }
    void setHardWords(int n) { m_data.writeBook(1, m_units, DataFolderBuilder::words(n, 900)); }
    qint16 bookDone() const { return m_data.shar(BookDone); }
    // Reset before a reading so the test can see whether that reading itself sets BookDone.
    // WriteShar's result is checked so that a failed reset is not taken for the schedule's doing.
    void clearBookDone() const { QVERIFY(WriteShar(m_data.dir(), BookDone, 0).ok()); }
    // Every record but BookDone, which is the only one the schedule writes.
    QList<qint16> otherRecords() const {
        QList<qint16> records;
        // BookDone is put as 0, so lists taken before and after a call are equal exactly when no
        // other record changed.
        for (int r = 1; r <= UnitCount(1); ++r) {
            records.append(r == BookDone ? 0 : m_data.shar(r));
        }
        return records;
    }
    DataFolderBuilder& data() { return m_data; }

  private:
    QTemporaryDir m_tmp;
    DataFolderBuilder m_data;
    qint16 m_unitCount;
    QList<Unit> m_units;
};

// A reading, its unit numbered as the file numbers it (the difficult-word section unitCount + 1),
// as the tests below speak of the schedule's entries.
ScheduleReading read(const Folder& folder, bool advance, bool newUnit) {
    // A failed update is logged and a default reading is returned, so the caller's comparisons
    // fail with the error text already in the log.
    Result<ScheduleReading> reading =
        UpdateSchedule(folder.context(), advance ? ScheduleMove::Next : ScheduleMove::Stay, newUnit);
    if (!reading) {
        qWarning("%s", qPrintable(reading.error().text()));
        return {};
    }
    ScheduleReading stored = reading.value();
    // UpdateSchedule reports the section as HardSectionUnit. Converting with the unit count makes
    // it unitCount + 1, so a reading compares directly with the numbers in the file, for example 4
    // for a book of three units.
    stored.unit = StoredUnitNumber(stored.unit, folder.context().unitCount);
    return stored;
}

// Builds the text as the file holds it: entries separated by commas, with none before the first or
// after the last. An empty list gives empty text.
QByteArray join(const QList<int>& entries) {
    QByteArray text;
    for (int e : entries) {
        text += (text.isEmpty() ? "" : ",") + QByteArray::number(e);
    }
    return text;
}

// Each piece goes through toInt, which yields 0 for a piece that is not a number. The tests split
// only schedules written by CreateSchedule.
QList<int> split(const QByteArray& text) {
    QList<int> entries;
    for (const QByteArray& e : text.split(',')) {
        entries.append(e.toInt());
    }
    return entries;
}

} // namespace

// The schedule file UnitStr.dat holds unit numbers as text separated by commas, scrambled byte by
// byte. The numbers 1 to unitCount are the book's units and unitCount + 1 is the difficult-word
// section. These tests create the file and walk it with readings that stay or advance. They check
// the unit found, whether it is new, the book tail, the BookDone record and the text left in the
// file.
class UnitScheduleTest : public QObject {
    Q_OBJECT

  private slots:
    void createSchedule_writesScrambledText_data();
    void createSchedule_writesScrambledText();
    void createSchedule_unitCountOutOfRange_isAnError_data();
    void createSchedule_unitCountOutOfRange_isAnError();
    void createSchedule_largestUnitCount_coversSection();
    void advance_walksThroughWholeSchedule_data();
    void advance_walksThroughWholeSchedule();
    void advance_reachesSectionThatGotWordsMeanwhile_reviewsIt();
    void lastEntryOfTwoDigits_staysAndSetsBookDoneEachTime();
    void lastEntryOfOneDigit_nextReadingIsUsedUp_data();
    void lastEntryOfOneDigit_nextReadingIsUsedUp();
    void newUnit_isAFourthEntry_data();
    void newUnit_isAFourthEntry();
    void readWithoutAdvance_onEmptySection_passesOverIt_data();
    void readWithoutAdvance_onEmptySection_passesOverIt();
    void shortOrMissingFile_isUsedUp_data();
    void shortOrMissingFile_isUsedUp();
    void damagedSchedule_isAnError_data();
    void damagedSchedule_isAnError();
    void damagedUnitCount_isAnError_andNothingChanges_data();
    void damagedUnitCount_isAnError_andNothingChanges();
    void unreadableBook_isAnError_andScheduleKept();
    void fullDisk_isAnError_andScheduleKept();
    void deleteSchedule_goesWithTheBook_data();
    void deleteSchedule_goesWithTheBook();
};

void UnitScheduleTest::createSchedule_writesScrambledText_data() {
    QTest::addColumn<int>("unitCount");
    QTest::addColumn<QByteArray>("text");
    // The text is a leading 1 followed by RepeatOrder(unitCount + 1) with each item raised by one,
    // so it has 4 × (unitCount + 1) entries. Three units give 16 entries, twelve give 52, and none
    // gives 1,1,1,1.
    QTest::addRow("no_units") << 0 << QByteArray("1,1,1,1");
    QTest::addRow("one_unit") << 1 << QByteArray("1,2,1,2,1,2,1,2");
    QTest::addRow("three_units") << 3 << QByteArray("1,2,1,2,1,3,1,2,3,4,2,3,4,3,4,4");
    QTest::addRow("twelve_units") << 12
                                  << QByteArray("1,2,1,2,1,3,1,2,3,4,2,3,4,5,3,4,5,6,4,5,6,7,5,6,7,8,6,7,8,9,7,8,9,"
                                                "10,8,9,10,11,9,10,11,12,10,11,12,13,11,12,13,12,13,13");
}

void UnitScheduleTest::createSchedule_writesScrambledText() {
    QFETCH(int, unitCount);
    QFETCH(QByteArray, text);
    Folder folder(unitCount, 1);
    const QList<qint16> records = folder.otherRecords();

    QVERIFY(CreateSchedule(folder.context()).ok());

    // Each byte of the expected plain text is XORed with ScrambleKey to get the bytes that must be
    // on disk. This checks the scrambling itself, not only a round trip through schedule().
    QByteArray scrambled = text;
    for (char& c : scrambled) {
        c = static_cast<char>(c ^ ScrambleKey);
    }
    QCOMPARE(folder.rawSchedule(), scrambled);
    // Creating a schedule leaves BookDone at 0 and every other record as it was.
    QCOMPARE(folder.bookDone(), qint16(0));
    QCOMPARE(folder.otherRecords(), records);
}

void UnitScheduleTest::createSchedule_unitCountOutOfRange_isAnError_data() {
    QTest::addColumn<int>("unitCount");
    QTest::addRow("negative") << -1;
    // 32766 units would need the number 32768 for the end of the order.
    QTest::addRow("too_many_to_number") << 32766;
    // The largest qint16 fails as well. Every row reports SharFileName, where the count is kept,
    // and leaves no schedule file behind.
    QTest::addRow("largest") << 32767;
}

void UnitScheduleTest::createSchedule_unitCountOutOfRange_isAnError() {
    QFETCH(int, unitCount);
    Folder folder(0, 0);
    ScheduleContext context = folder.context();
    // Only the context gets the count; the folder is built with no units.
    context.unitCount = static_cast<qint16>(unitCount);
    const Status created = CreateSchedule(context);
    QVERIFY(!created.ok());
    QCOMPARE(created.error().file, SharFileName);
    QVERIFY(!QFileInfo::exists(folder.schedulePath()));
}

void UnitScheduleTest::createSchedule_largestUnitCount_coversSection() {
    Folder folder(0, 0);
    ScheduleContext context = folder.context();
    // 32765 units plus the section make 32766 items, so the text has 4 × 32766 entries and its
    // last entry is 32766.
    context.unitCount = 32765;
    QVERIFY(CreateSchedule(context).ok());
    const QByteArray text = folder.schedule();
    QVERIFY(text.startsWith("1,2,1,2,1,3,"));
    QVERIFY(text.endsWith(",32764,32765,32766,32765,32766,32766")); // 32766 is the difficult-word section
    QCOMPARE(text.count(',') + 1, 4 * 32766);
}

// From a new schedule, one reading as the guided plan's choice makes it, then one advance after
// each passed test, until the schedule is used up.
void UnitScheduleTest::advance_walksThroughWholeSchedule_data() {
    QTest::addColumn<int>("unitCount");
    QTest::addColumn<int>("hardWords");
    QTest::addColumn<QList<int>>("units");   // the current unit of each reading
    QTest::addColumn<QList<int>>("learnt");  // the readings that meet their unit for the first time
    QTest::addColumn<QList<int>>("skipped"); // entries of the new schedule passed over

    QTest::addRow("three_units") << 3 << 2 << QList<int>{1, 2, 1, 2, 1, 3, 1, 2, 3, 4, 2, 3, 4, 3, 4, 4}
                                 << QList<int>{0, 1, 5, 9} << QList<int>{};
    QTest::addRow("three_units_empty_section")
        << 3 << 0 << QList<int>{1, 2, 1, 2, 1, 3, 1, 2, 3, 2, 3, 3, 4} << QList<int>{0, 1, 5} << QList<int>{9, 12, 14};
    QTest::addRow("one_unit") << 1 << 1 << QList<int>{1, 2, 1, 2, 1, 2, 1, 2} << QList<int>{0, 1} << QList<int>{};
    QTest::addRow("no_units") << 0 << 1 << QList<int>{1, 1, 1, 1} << QList<int>{0} << QList<int>{};
}

void UnitScheduleTest::advance_walksThroughWholeSchedule() {
    QFETCH(int, unitCount);
    QFETCH(int, hardWords);
    QFETCH(QList<int>, units);
    QFETCH(QList<int>, learnt);
    QFETCH(QList<int>, skipped);
    Folder folder(unitCount, hardWords);
    const QList<qint16> records = folder.otherRecords();
    QVERIFY(CreateSchedule(folder.context()).ok());
    const QList<int> created = split(folder.schedule());

    // at is the index in the created schedule where the file's text should now start. Every
    // advance moves it on by one, and entries of an empty section that are passed over move it
    // further. In three_units_empty_section the 4s at 9, 12 and 14 are skipped, while the last 4,
    // at 15, is still found.
    qsizetype at = 0; // where the file's text starts in the new schedule
    bool newUnit = true;
    for (qsizetype k = 0; k < units.size(); ++k) {
        // The first reading stays and each later one advances. The newUnit passed in is the
        // previous reading's result.
        const ScheduleReading reading = read(folder, k > 0, newUnit);
        const bool last = k == units.size() - 1;
        at += k > 0 ? 1 : 0;
        while (skipped.contains(at)) {
            ++at;
        }
        const QByteArray step = QByteArray::number(k);
        QVERIFY2(reading.unit == units[k], step);
        // A reading is new exactly when it meets its unit for the first time. In three_units these
        // are readings 0, 1, 5 and 9, for units 1, 2, 3 and section 4.
        QVERIFY2(reading.newUnit == learnt.contains(k), step);
        QVERIFY2(folder.schedule() == join(created.mid(at)), step + " " + folder.schedule());
        // BookDone becomes 1 only on the reading that reaches the last entry.
        QVERIFY2(folder.bookDone() == (last ? 1 : 0), step);
        // Every reading but the last must report the book tail; the last may leave it out.
        QVERIFY2(reading.bookTail || last, step);
        if (reading.bookTail) {
            QCOMPARE(*reading.bookTail, hardWords > 0 ? HardTail : EmptyTail);
        }
        newUnit = reading.newUnit;
    }

    // The last entry has one digit, so the file is one byte long and the next reading is used up.
    QCOMPARE(folder.schedule().size(), 1);
    // Cleared so the used-up reading can be seen to set BookDone again. Unit 0 marks the schedule
    // as used up, and no other record may change.
    folder.clearBookDone();
    const ScheduleReading usedUp = read(folder, true, newUnit);
    QCOMPARE(usedUp.unit, qint16(0));
    QCOMPARE(folder.bookDone(), qint16(1));
    QCOMPARE(folder.otherRecords(), records);
}

void UnitScheduleTest::advance_reachesSectionThatGotWordsMeanwhile_reviewsIt() {
    Folder folder(3, 0);
    // Three units and an empty section, so 4 is the section. The text is the last eight entries of
    // the schedule made for three units.
    folder.writeSchedule("3,4,2,3,4,3,4,4");

    // The empty section at the second entry is passed over; by the next one it holds words.
    ScheduleReading reading = read(folder, true, false);
    QCOMPARE(reading.unit, qint16(2));
    QCOMPARE(folder.schedule(), QByteArray("2,3,4,3,4,4"));
    folder.setHardWords(1);
    // Advancing drops the 2 and finds unit 3. The section now holds words, so the next advance
    // stops at it instead of passing over it.
    QCOMPARE(read(folder, true, false).unit, qint16(3));

    const Result<ScheduleReading> section = UpdateSchedule(folder.context(), ScheduleMove::Next, false);
    QCOMPARE(section->unit, HardSectionUnit); // the program's number for the section
    reading = section.value();
    QCOMPARE(folder.schedule(), QByteArray("4,3,4,4"));
    QVERIFY(!reading.newUnit); // three entries of the section remain: it is reviewed, not learnt
    QCOMPARE(reading.bookTail, std::optional<QString>(HardTail));
    QCOMPARE(folder.bookDone(), qint16(0));
}

void UnitScheduleTest::lastEntryOfTwoDigits_staysAndSetsBookDoneEachTime() {
    // Twelve units make the section 13, a last entry of two digits. The loop advances until only
    // 13 is left: 52 entries need 51 advances, within the bound of 60.
    Folder folder(12, 0);
    QVERIFY(CreateSchedule(folder.context()).ok());
    for (int k = 0; k < 60 && folder.schedule() != "13"; ++k) {
        read(folder, true, false);
    }
    QCOMPARE(folder.schedule(), QByteArray("13"));

    // Whether the reading stays or advances, a two-digit last entry is found again and is not new,
    // even with newUnit passed as true. It sets BookDone each time and is never dropped.
    for (const bool advance : {false, true, false, true}) {
        folder.clearBookDone();
        const ScheduleReading reading = read(folder, advance, true);
        QCOMPARE(reading.unit, qint16(13));
        QVERIFY(!reading.newUnit);
        QCOMPARE(folder.bookDone(), qint16(1));
        QCOMPARE(folder.schedule(), QByteArray("13"));
    }
}

void UnitScheduleTest::lastEntryOfOneDigit_nextReadingIsUsedUp_data() {
    QTest::addColumn<bool>("advance");
    QTest::addColumn<bool>("newUnit");
    QTest::addRow("read_after_learning") << false << true;
    QTest::addRow("advance_after_review") << true << false;
    QTest::addRow("advance_after_learning") << true << true;
}

void UnitScheduleTest::lastEntryOfOneDigit_nextReadingIsUsedUp() {
    QFETCH(bool, advance);
    QFETCH(bool, newUnit);
    // Eight units and section 9: the schedule ends in one-digit entries, so the last one leaves a
    // file of one byte.
    Folder folder(8, 1);
    QVERIFY(CreateSchedule(folder.context()).ok());
    QVERIFY(folder.schedule().endsWith(",8,9,8,9,9"));
    ScheduleReading reading;
    // Each advance drops one entry until one is left. 36 entries need 35 advances, within the
    // bound of 40. The reading that leaves 9 finds unit 9 and sets BookDone.
    for (int k = 0; k < 40 && folder.schedule().size() > 1; ++k) {
        reading = read(folder, true, false);
    }
    QCOMPARE(folder.schedule(), QByteArray("9"));
    QCOMPARE(reading.unit, qint16(9));
    QCOMPARE(folder.bookDone(), qint16(1));

    folder.clearBookDone();
    // From a one-byte file, any reading is used up. It gives unit 0 and no book tail, returns the
    // newUnit passed in unchanged, sets BookDone and leaves the file as it is.
    reading = read(folder, advance, newUnit);
    QCOMPARE(reading.unit, qint16(0));
    QCOMPARE(reading.newUnit, newUnit);
    QVERIFY(!reading.bookTail);
    QCOMPARE(folder.bookDone(), qint16(1));
    QCOMPARE(folder.schedule(), QByteArray("9"));
}

// A reading is new when its unit appears exactly four times in the text left in the file, the
// current entry included; three or five times is a review. Here the last unit, 4, appears once and
// the section, 5, four times.
void UnitScheduleTest::newUnit_isAFourthEntry_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("newUnit");
    // The book has four units; unit 5 is the difficult-word section, which holds words.
    QTest::addRow("four_times_is_new") << QByteArray("3,1,3,3,3") << 3 << true;
    QTest::addRow("three_times_is_review") << QByteArray("3,1,3,3") << 3 << false;
    QTest::addRow("five_times_is_review") << QByteArray("3,3,3,3,3,1") << 3 << false;
    QTest::addRow("counted_by_value") << QByteArray("03,3,1,3,3") << 3 << true;
    QTest::addRow("last_unit") << QByteArray("4,5") << 4 << false;
    QTest::addRow("difficult_word_section") << QByteArray("5,5,5,5,1") << 5 << true;
}

void UnitScheduleTest::newUnit_isAFourthEntry() {
    QFETCH(QByteArray, text);
    QFETCH(int, unit);
    QFETCH(bool, newUnit);
    Folder folder(4, 3);
    folder.writeSchedule(text);

    // Reading without advancing, and passing the opposite newUnit, shows that the result is worked
    // out from the file rather than carried over. The file and BookDone stay as they were.
    const ScheduleReading reading = read(folder, false, !newUnit);
    QCOMPARE(reading.unit, qint16(unit));
    QCOMPARE(reading.newUnit, newUnit);
    QCOMPARE(reading.bookTail, std::optional<QString>(HardTail));
    QCOMPARE(folder.schedule(), text);
    QCOMPARE(folder.bookDone(), qint16(0));
}

// A reading without advancing finds an entry of the difficult-word section while that section
// is empty: it is dropped from the file as an advance would, instead of being found forever.
void UnitScheduleTest::readWithoutAdvance_onEmptySection_passesOverIt_data() {
    QTest::addColumn<int>("hardWords");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("newUnit");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<qint16>("bookDone");
    QTest::addColumn<int>("again"); // the unit a second reading finds
    // With the section empty, 4 is dropped and the file starts at the next entry, whose unit and
    // count decide the result. For example, the 3 in 3,3,3,3 appears four times and so is new.
    QTest::addRow("next_is_a_unit") << 0 << QByteArray("4,2,3,4,3,4,4") << 2 << false << QByteArray("2,3,4,3,4,4")
                                    << qint16(0) << 2;
    QTest::addRow("next_is_new_unit") << 0 << QByteArray("4,3,3,3,3") << 3 << true << QByteArray("3,3,3,3") << qint16(0)
                                      << 3;
    // The single entry left has one digit: the next reading finds the schedule used up.
    QTest::addRow("only_the_section_left")
        << 0 << QByteArray("4,4,4") << 4 << false << QByteArray("4") << qint16(1) << 0;
    // When the section holds words, 4 is found and kept in the file. It is new here because it
    // appears four times.
    QTest::addRow("section_holds_words") << 1 << QByteArray("4,2,3,4,3,4,4") << 4 << true << QByteArray("4,2,3,4,3,4,4")
                                         << qint16(0) << 4;
}

void UnitScheduleTest::readWithoutAdvance_onEmptySection_passesOverIt() {
    QFETCH(int, hardWords);
    QFETCH(QByteArray, text);
    QFETCH(int, unit);
    QFETCH(bool, newUnit);
    QFETCH(QByteArray, after);
    QFETCH(qint16, bookDone);
    QFETCH(int, again);
    Folder folder(3, hardWords);
    folder.writeSchedule(text);

    const ScheduleReading reading = read(folder, false, false);
    QCOMPARE(reading.unit, qint16(unit));
    QCOMPARE(reading.newUnit, newUnit);
    QCOMPARE(reading.bookTail, std::optional<QString>(hardWords > 0 ? HardTail : EmptyTail));
    QCOMPARE(folder.schedule(), after);
    QCOMPARE(folder.bookDone(), bookDone);

    // Reading again changes nothing more.
    QCOMPARE(read(folder, false, false).unit, qint16(again));
    QCOMPARE(folder.schedule(), after);
}

// A missing, empty or one-byte file is used up whatever it holds, even a unit out of range such as
// 7 or a lone comma.
void UnitScheduleTest::shortOrMissingFile_isUsedUp_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("missing") << false << QByteArray();
    QTest::addRow("empty") << true << QByteArray();
    QTest::addRow("one_digit") << true << QByteArray("7");
    QTest::addRow("one_comma") << true << QByteArray(",");
}

void UnitScheduleTest::shortOrMissingFile_isUsedUp() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, text);
    // Every mix of stay or advance with newUnit gives the same used-up reading. Each run uses a
    // fresh folder, so a file created by one run does not affect the next.
    for (const bool advance : {false, true}) {
        for (const bool newUnit : {false, true}) {
            Folder folder(3, 1);
            if (exists) {
                folder.writeSchedule(text);
            }
            const QList<qint16> records = folder.otherRecords();

            const ScheduleReading reading = read(folder, advance, newUnit);
            QCOMPARE(reading.unit, qint16(0));
            QCOMPARE(reading.newUnit, newUnit);
            QCOMPARE(folder.bookDone(), qint16(1));
            QCOMPARE(folder.otherRecords(), records);
            // A missing file is now there, empty, so choosing the guided plan reads it again.
            QVERIFY(QFileInfo::exists(folder.schedulePath()));
            QCOMPARE(folder.schedule(), text);
        }
    }
}

// The offset is the byte where the damage starts. "1,40000" fails at 6, the digit that makes the
// number too large to hold, while an unknown unit such as the 5 in "1,2,5,3" is reported where its
// entry starts, at 4. "1,2," fails at 4, the empty entry after the last comma.
void UnitScheduleTest::damagedSchedule_isAnError_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("offset");
    QTest::addRow("letter") << QByteArray("1,a,2") << qint64(2);
    QTest::addRow("blank") << QByteArray("1, 2") << qint64(2);
    QTest::addRow("line_break") << QByteArray("1,2\r\n") << qint64(3);
    QTest::addRow("chinese") << QByteArray("\xd2\xbb,1") << qint64(0);
    QTest::addRow("empty_entry") << QByteArray("1,,2") << qint64(2);
    QTest::addRow("leading_comma") << QByteArray(",1,2") << qint64(0);
    QTest::addRow("trailing_comma") << QByteArray("1,2,") << qint64(4);
    QTest::addRow("unit_too_large") << QByteArray("1,40000") << qint64(6);
    // Units 1 ... 3 and the difficult-word section 4; everything else is damage, wherever it is.
    QTest::addRow("beyond_the_section") << QByteArray("12,1") << qint64(0);
    QTest::addRow("one_beyond") << QByteArray("1,2,5,3") << qint64(4);
    QTest::addRow("unit_zero") << QByteArray("1,0,2") << qint64(2);
    // The last entry is checked as well.
    QTest::addRow("last_entry_beyond") << QByteArray("1,2,3,4,99") << qint64(8);
}

void UnitScheduleTest::damagedSchedule_isAnError() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, offset);
    Folder folder(3, 0);
    folder.writeSchedule(text);
    const QByteArray raw = folder.rawSchedule();

    // Both moves fail at the same byte with newUnit true, and leave the scrambled bytes and
    // BookDone exactly as they were.
    for (const bool advance : {false, true}) {
        const Result<ScheduleReading> reading =
            UpdateSchedule(folder.context(), advance ? ScheduleMove::Next : ScheduleMove::Stay, true);
        QVERIFY(!reading.ok());
        QCOMPARE(reading.error().file, ScheduleFileName);
        QCOMPARE(reading.error().offset, offset);
        QCOMPARE(folder.rawSchedule(), raw);
        QCOMPARE(folder.bookDone(), qint16(0));
    }
}

// A UnitCount record that reads below the real count (damaged shar.dat) would make units look
// like the difficult-word section and, that section being empty, drop them from the file.
void UnitScheduleTest::damagedUnitCount_isAnError_andNothingChanges_data() {
    // A count below the real one pushes entries beyond the section, and the error names the
    // schedule file. With a count of 0 the section is 1, so the entry 2 is damage. A negative
    // count is reported against SharFileName even when the schedule is used up or missing, and no
    // file is created.
    QTest::addColumn<int>("unitCount");
    QTest::addColumn<QByteArray>("text"); // null: no schedule file
    QTest::addColumn<QString>("file");
    QTest::addRow("zero_for_one_unit") << 0 << QByteArray("1,2,1,2,1,2,1,2") << ScheduleFileName;
    QTest::addRow("one_for_two_units") << 1 << QByteArray("3,1,2,3,2,3,3") << ScheduleFileName;
    QTest::addRow("negative") << -1 << QByteArray("1,2,1,2,1,2,1,2") << SharFileName;
    QTest::addRow("negative_used_up") << -1 << QByteArray("2") << SharFileName;
    QTest::addRow("negative_no_file") << -1 << QByteArray() << SharFileName;
}

void UnitScheduleTest::damagedUnitCount_isAnError_andNothingChanges() {
    QFETCH(int, unitCount);
    QFETCH(QByteArray, text);
    QFETCH(QString, file);
    Folder folder(1, 0);
    if (!text.isNull()) {
        folder.writeSchedule(text);
    }
    ScheduleContext context = folder.context();
    context.unitCount = static_cast<qint16>(unitCount);
    const QList<qint16> records = folder.otherRecords();

    for (const bool advance : {false, true}) {
        const Result<ScheduleReading> reading =
            UpdateSchedule(context, advance ? ScheduleMove::Next : ScheduleMove::Stay, true);
        QVERIFY(!reading.ok());
        QCOMPARE(reading.error().file, file);
        // A missing file stays missing: no empty file is made, unlike for a used-up reading.
        QCOMPARE(QFileInfo::exists(folder.schedulePath()), !text.isNull());
        QCOMPARE(folder.schedule(), text);
        QCOMPARE(folder.bookDone(), qint16(0));
        QCOMPARE(folder.otherRecords(), records);
    }
}

void UnitScheduleTest::unreadableBook_isAnError_andScheduleKept() {
    Folder folder(12, 0);
    folder.data().writeRawBook(1, QByteArray("w1?*&\xd2")); // ends inside a two-byte character
    // Entry 13 is the section of twelve units. Even the stay, which finds unit 2, fails, since a
    // reading of any entry but the last needs the book.
    folder.writeSchedule("2,13,3");

    for (const bool advance : {false, true}) {
        const Result<ScheduleReading> reading =
            UpdateSchedule(folder.context(), advance ? ScheduleMove::Next : ScheduleMove::Stay, true);
        QVERIFY(!reading.ok());
        QCOMPARE(folder.schedule(), QByteArray("2,13,3"));
        QCOMPARE(folder.bookDone(), qint16(0));
    }

    // The last entry is taken without looking at the section, so the book is not needed.
    folder.writeSchedule("13");
    QCOMPARE(read(folder, true, true).unit, qint16(13));
}

// A disk that cannot take the shortened schedule, or a new one: the old schedule stays (or none
// is made) and the failure is reported instead of an empty UnitStr.dat.
void UnitScheduleTest::fullDisk_isAnError_andScheduleKept() {
    Folder folder(12, 1);
    // Twelve units give 52 entries, far more than the 10-byte limit, so both the shortened text
    // and a new schedule fail to be written.
    QVERIFY(CreateSchedule(folder.context()).ok());
    const QByteArray created = folder.rawSchedule();

    // Runs the work under a file size limit of 10 bytes, past which writes fail. The result must
    // be a write error naming UnitStr.dat, with BookDone still 0.
    auto underLimit = [&folder](const std::function<QString()>& work) {
        const auto result = test::RunWithFileSizeLimit(10, test::AtLimit::WriteFails, work);
        QVERIFY(!result.crashed);
        QVERIFY2(result.text.startsWith(QStringLiteral("UnitStr.dat：无法写入：")), qPrintable(result.text));
        QCOMPARE(folder.bookDone(), qint16(0));
    };
    underLimit([&folder] {
        const auto reading = UpdateSchedule(folder.context(), ScheduleMove::Next, true);
        return reading.ok() ? QStringLiteral("ok") : reading.error().text();
    });
    // The failed advance leaves the scrambled bytes as they were created, not an empty or cut
    // file.
    QCOMPARE(folder.rawSchedule(), created);

    QVERIFY(QFile::remove(folder.schedulePath()));
    underLimit([&folder] {
        const Status made = CreateSchedule(folder.context());
        return made.ok() ? QStringLiteral("ok") : made.error().text();
    });
    // A failed creation leaves no file at all.
    QVERIFY(!QFileInfo::exists(folder.schedulePath()));
}

// A choice of book deletes the schedule. A folder standing in its place cannot be deleted: an
// error naming the schedule, and the folder stays.
void UnitScheduleTest::deleteSchedule_goesWithTheBook_data() {
    QTest::addColumn<QString>("before"); // "file", "none" or "folder"
    QTest::addRow("file") << QStringLiteral("file");
    QTest::addRow("none") << QStringLiteral("none");
    QTest::addRow("undeletable") << QStringLiteral("folder");
}

void UnitScheduleTest::deleteSchedule_goesWithTheBook() {
    QFETCH(QString, before);
    Folder folder(3, 1);
    const QString dir = folder.data().dir();
    if (before == QStringLiteral("file")) {
        folder.writeSchedule("1,2,1");
    } else if (before == QStringLiteral("folder")) {
        // A non-empty folder at the schedule's path, which ScheduleExists counts as a schedule.
        QVERIFY(QDir(dir).mkpath(ScheduleFileName + QStringLiteral("/x")));
    }
    QCOMPARE(ScheduleExists(dir), before != QStringLiteral("none"));

    const Status deleted = DeleteSchedule(dir);
    const bool stuck = before == QStringLiteral("folder");
    QCOMPARE(deleted.ok(), !stuck);
    if (stuck) {
        QVERIFY2(deleted.error().text().startsWith(QStringLiteral("UnitStr.dat：无法删除：")),
                 qPrintable(deleted.error().text()));
    }
    // After deletion the schedule is gone unless the folder stayed.
    QCOMPARE(ScheduleExists(dir), stuck);
}

QTEST_GUILESS_MAIN(UnitScheduleTest)
#include "UnitScheduleTest.moc"
