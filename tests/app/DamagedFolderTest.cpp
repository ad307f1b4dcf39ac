// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start on damaged data folders, the way main() starts it: the folder check first,
// then the folder's lock, then the study window. Each damage ends in a clear "系统提示" message or in a sound start,
// never in a crash, and the start changes no byte of the folder (the folders are built with FirstRun 1 and HideChn 0,
// so start-up itself has nothing to write).

#include "support/StudyWindow.h"

#include "app/Program.h"
#include "app/SingleProgram.h"
#include "data/CodePage.h"
#include "data/FolderLock.h"
#include "data/RecordFile.h"
#include "schedule/UnitSchedule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <functional>

using namespace xinghe;
using namespace xinghe::test;

namespace {

using Damage = std::function<void(DataFolderBuilder&)>;

// Each row of start_data() pairs a damage with the outcome the folder check must give: a non-zero
// check result has to meet Refused, and zero has to meet Starts.
enum class Outcome {
    Refused, // the folder check shows a message and the window is never made
    Starts,  // the window starts; a message may come with it
};

// Every file of the folder, and every folder in it, with its bytes.
QMap<QString, QByteArray> contents(const QString& dir) {
    QMap<QString, QByteArray> all;
    // Hidden and system entries are included, and the walk goes into subfolders, so an entry
    // added, removed or rewritten anywhere in the folder shows up in the comparison. Keys are
    // relative to the folder, so the lock test below matches only an entry at the folder's top.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(dir).relativeFilePath(path);
        if (name == FolderLockFileName) {
            continue; // the running program's own, not data
        }
        // A folder is recorded with a marker rather than skipped, so a file turned into a folder,
        // or the reverse, changes the map.
        if (it.fileInfo().isDir()) {
            all.insert(name, QByteArrayLiteral("<folder>"));
            continue;
        }
        QFile file(path);
        // A file that cannot be opened gets a marker instead of failing the walk, so the
        // comparison still runs.
        all.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>"));
    }
    return all;
}

// A failing QVERIFY or QCOMPARE here returns only from this helper: the failure is recorded, but
// the caller's lambda carries on. Truncate makes the bytes the whole file, so an empty array
// leaves a file of zero length.
void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A books.dat string record: the 16-bit length and the code page 936 bytes.
QByteArray stringRecord(const QByteArray& gbk, int length) {
    // The record starts as BookRecordLength zero bytes, and the text is laid over it. The length
    // field is set apart from the text, so the two can disagree on purpose: "title length above
    // 50" gives 0xFFFF with 50 bytes.
    QByteArray record(BookRecordLength, '\0');
    // Little-endian: a length of 8 gives the bytes 0x08 0x00, and 0xFFFF gives 0xFF 0xFF.
    record[0] = char(length & 0xFF);
    record[1] = char(length >> 8);
    record.replace(2, gbk.size(), gbk);
    return record;
}

// shar.dat records 1 ... 12: book 1, unit 1, FirstRun 1, HideChn 0, and the unit counts of two
// books (3 and 2 units).
QList<qint16> sharRecords(qint16 unitNo = 1, qint16 planMode = 0) {
    // The last two entries are the unit counts of books 1 and 2, so first(11) drops book 2's
    // count. A unitNo of 4, one past book 1's three units, is what makes the difficult-word
    // section current.
    return {1, unitNo, planMode, 0, 0, 1, 0, 1, 0, 0, 3, 2};
}

// Two books: book 1 of three units (2, 3 and 2 words), book 2 of two units.
void sound(DataFolderBuilder& data) {
    // Every case starts from this folder, and the damage lambda then overwrites or removes parts
    // of it.
    data.writeBooks({QStringLiteral("初中英语"), QStringLiteral("高中英语")}, QStringLiteral("开源"));
    data.writeBook(1, {DataFolderBuilder::words(2), DataFolderBuilder::words(3, 10), DataFolderBuilder::words(2, 20)});
    data.writeBook(2, {DataFolderBuilder::words(2, 30), DataFolderBuilder::words(2, 40)});
    data.writeSharRecords(sharRecords());
}

// Book 1's stored text with `bad` in place of the first meaning of `unit`.
QByteArray bookWithBadCode(int unit, const QByteArray& bad) {
    // Builds the same three units that sound() writes for book 1, so only the swapped bytes differ
    // from the sound folder.
    QByteArray plain =
        CodePage936::encode(DataFolderBuilder::bookText({DataFolderBuilder::words(2), DataFolderBuilder::words(3, 10),
                                                         DataFolderBuilder::words(2, 20)}))
            .value();
    // Unit 1 picks "义1", and any other value picks "义10", the first meaning of the second unit,
    // which words(3, 10) starts at 10.
    const QByteArray meaning = CodePage936::encode(unit == 1 ? QStringLiteral("义1") : QStringLiteral("义10")).value();
    // indexOf finds the first occurrence. Unit 1's "义1" comes before "义10", so each choice hits
    // its own unit. The replacement may be shorter than the meaning, which shortens the text.
    return plain.replace(plain.indexOf(meaning), meaning.size(), bad);
}

// The file has to go first, because mkpath cannot make a folder where a file stands. The same call
// also serves "current word book missing".
void folderInPlaceOf(DataFolderBuilder& data, const QString& fileName) {
    QFile::remove(data.path(fileName));
    QVERIFY(QDir().mkpath(data.path(fileName)));
}

} // namespace

// Both are needed so that QTest::addColumn and QFETCH can carry a std::function and an enum value.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Outcome)

class DamagedFolderTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row is one damage laid over sound(), the outcome the start must have, and the file the
    // first message must name.
    void start_data() {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("named"); // the file the message must name; empty: no message needed

        const QString books = BooksFileName;
        const QString shar = SharFileName;
        const QString d1 = QStringLiteral("d1.dat");

        // The undamaged folder must start. An empty name means a message is not required, but one
        // is still allowed.
        QTest::addRow("sound folder") << Damage([](DataFolderBuilder&) {}) << Outcome::Starts << QString();
        // Seven zero bytes: a shar.dat too short to hold the twelve records.
        QTest::addRow("shar.dat cut short")
            << Damage([](DataFolderBuilder& data) { writeRaw(data.path(SharFileName), QByteArray(7, '\0')); })
            << Outcome::Refused << shar;
        QTest::addRow("shar.dat without the unit count of book 2")
            << Damage([](DataFolderBuilder& data) { data.writeSharRecords(sharRecords().first(11)); })
            << Outcome::Refused << shar;
        QTest::addRow("shar.dat empty") << Damage([](DataFolderBuilder& data) {
            writeRaw(data.path(SharFileName), {});
        }) << Outcome::Refused << shar;
        // Only a title record and a two-byte "gk" record, with no empty third record; the start
        // must still go on.
        QTest::addRow("books.dat without its empty record") << Damage([](DataFolderBuilder& data) {
            writeRaw(data.path(BooksFileName),
                     stringRecord(CodePage936::encode(QStringLiteral("初中英语")).value(), 8) + stringRecord("gk", 2));
        }) << Outcome::Starts << QString();
        // The second record is cut to 6 bytes: its 2 length bytes plus 4 of the title's 8, while
        // its length still says 8.
        QTest::addRow("title cut by the end of books.dat") << Damage([](DataFolderBuilder& data) {
            const QByteArray title = CodePage936::encode(QStringLiteral("初中英语")).value();
            writeRaw(data.path(BooksFileName), stringRecord(title, 8) + stringRecord(title, 8).first(6));
        }) << Outcome::Refused << books;
        // The fourth record is cut to 5 bytes: 2 length bytes and "edi", while its length says 7.
        QTest::addRow("edition title cut by the end of books.dat") << Damage([](DataFolderBuilder& data) {
            writeRaw(data.path(BooksFileName), stringRecord("a", 1) + stringRecord("b", 1) + stringRecord({}, 0) +
                                                   stringRecord("edition", 7).first(5));
        }) << Outcome::Refused << books;
        QTest::addRow("title length above 50") << Damage([](DataFolderBuilder& data) {
            writeRaw(data.path(BooksFileName),
                     stringRecord(QByteArray(50, 'x'), 0xFFFF) + stringRecord({}, 0) + stringRecord("e", 1));
        }) << Outcome::Starts << QString();
        QTest::addRow("books.dat empty") << Damage([](DataFolderBuilder& data) {
            writeRaw(data.path(BooksFileName), {});
        }) << Outcome::Refused << books;
        // 0x81 is a lead byte of code page 936, and 0x20 cannot follow it as a trail byte.
        QTest::addRow("bad code in the current unit")
            << Damage([](DataFolderBuilder& data) { data.writeRawBook(1, bookWithBadCode(1, "\x81\x20")); })
            << Outcome::Refused << d1;
        QTest::addRow("bad code in another unit")
            << Damage([](DataFolderBuilder& data) { data.writeRawBook(1, bookWithBadCode(2, "\xff")); })
            << Outcome::Refused << d1;
        // The text ends on 0xD2, a lead byte with no byte after it.
        QTest::addRow("word book ends inside a character")
            << Damage([](DataFolderBuilder& data) { data.writeRawBook(1, bookWithBadCode(2, "x") + "\xd2"); })
            << Outcome::Refused << d1;
        // Book 2 is not current in sharRecords(), so its bad pair must not stop the start.
        QTest::addRow("bad code in a book that is not current")
            << Damage([](DataFolderBuilder& data) { data.writeRawBook(2, "w?*&\x81\x20?*&!*&!*&"); }) << Outcome::Starts
            << QString();
        QTest::addRow("a unit separator missing") << Damage([](DataFolderBuilder& data) {
            data.writeBook(1, {DataFolderBuilder::words(2), DataFolderBuilder::words(3, 10)}); // UnitCount says 3
        }) << Outcome::Starts << QString();
        QTest::addRow("no unit separator at all")
            << Damage([](DataFolderBuilder& data) { data.writeRawBook(1, "w1?*&m1?*&w2?*&m2"); }) << Outcome::Starts
            << QString();
        QTest::addRow("meaning without its closing separator")
            << Damage([](DataFolderBuilder& data) { data.writeRawBook(1, "w1?*&m1?*&w2?*&m2!*&w3?*&m3?*&!*&!*&"); })
            << Outcome::Starts << QString();
        // Sixty entries against the 0–50 word count that start() checks after the window opens.
        QTest::addRow("difficult-word section of 60 entries, current") << Damage([](DataFolderBuilder& data) {
            data.writeBook(
                1, {DataFolderBuilder::words(2), DataFolderBuilder::words(3, 10), DataFolderBuilder::words(2, 20)},
                DataFolderBuilder::words(60, 100));
            data.writeSharRecords(sharRecords(4));
        }) << Outcome::Starts << QString();
        QTest::addRow("unit of 70 entries, current") << Damage([](DataFolderBuilder& data) {
            data.writeBook(
                1, {DataFolderBuilder::words(70), DataFolderBuilder::words(3, 100), DataFolderBuilder::words(2, 200)});
        }) << Outcome::Starts << QString();
        // Plan mode 1 reads the schedule file. The message must name it, yet the window still
        // starts.
        QTest::addRow("UnitStr.dat with letters, guided plan") << Damage([](DataFolderBuilder& data) {
            data.writeSharRecords(sharRecords(1, 1));
            writeRaw(data.path(ScheduleFileName), ScrambledFile::scramble("1,2,x,abc"));
        }) << Outcome::Starts << ScheduleFileName;
        QTest::addRow("UnitStr.dat a folder, guided plan") << Damage([](DataFolderBuilder& data) {
            data.writeSharRecords(sharRecords(1, 1));
            folderInPlaceOf(data, ScheduleFileName);
        }) << Outcome::Starts << ScheduleFileName;
        QTest::addRow("BookNo and UnitNo out of range") << Damage([](DataFolderBuilder& data) {
            data.writeShar({.bookNo = 99, .unitNo = -5, .planMode = 7, .unitCounts = {3, 2}});
        }) << Outcome::Starts << QString();
        QTest::addRow("negative unit count") << Damage([](DataFolderBuilder& data) {
            data.writeShar({.unitCounts = {-3, 2}});
        }) << Outcome::Starts << QString();
        QTest::addRow("books.dat a folder")
            << Damage([](DataFolderBuilder& data) { folderInPlaceOf(data, BooksFileName); }) << Outcome::Refused
            << books;
        QTest::addRow("shar.dat a folder")
            << Damage([](DataFolderBuilder& data) { folderInPlaceOf(data, SharFileName); }) << Outcome::Refused << shar;
        QTest::addRow("current word book a folder")
            << Damage([](DataFolderBuilder& data) { folderInPlaceOf(data, QStringLiteral("d1.dat")); })
            << Outcome::Refused << d1;
        QTest::addRow("current word book missing")
            << Damage([](DataFolderBuilder& data) { QFile::remove(data.path(QStringLiteral("d1.dat"))); })
            << Outcome::Refused << d1;
    }

    void start() {
        QFETCH(Damage, damage);
        QFETCH(Outcome, outcome);
        QFETCH(QString, named);

        // StudyWindow holds the data folder, the recorded message boxes and the window for this
        // row.
        StudyWindow w;
        sound(w.data);
        // The damage has to come after sound(), because it overwrites what sound() wrote.
        damage(w.data);
        // Taken before anything of the program runs, so any write made during start-up shows up
        // below.
        const auto before = contents(w.data.dir());

        // As main() does: the folder check, the folder taken, then the window.
        SingleProgram single(w.data.dir());
        if (CheckStartFolder(w.data.dir(), w.boxes) != 0) {
            QCOMPARE(outcome, Outcome::Refused);
            // A refusal must show exactly one message, not none and not several.
            QCOMPARE(w.boxes.shown.size(), 1);
        } else {
            QCOMPARE(outcome, Outcome::Starts);
            // std::nullopt from ClaimDataFolder is the case where the lock was taken.
            QCOMPARE(ClaimDataFolder(single, w.boxes), std::nullopt);
            w.start();
            QVERIFY(w.window->isVisible());
            // Whatever the damage, the loaded unit's word count must stay within 0 to 50.
            QVERIFY(w.session().wordCount >= 0 && w.session().wordCount <= 50);
            // Lets the window's timers run on the loaded unit, so a handler working on damaged
            // data runs before the folder is compared.
            QTest::qWait(50); // a timer tick or two on the loaded unit
        }
        for (const auto& box : std::as_const(w.boxes.shown)) {
            QCOMPARE(box.title, QStringLiteral("系统提示"));
            QVERIFY(!box.text.trimmed().isEmpty());
        }
        if (!named.isEmpty()) {
            // On failure, every message text is printed, joined with '|'.
            QVERIFY2(!w.boxes.shown.isEmpty() && w.boxes.shown[0].text.contains(named),
                     qPrintable(w.boxes.texts().join(u'|')));
        }
        const auto after = contents(w.data.dir());
        // Comparing the keys first catches entries added or removed. The loop after it then
        // compares each entry byte for byte.
        QCOMPARE(after.keys(), before.keys());
        for (const QString& name : before.keys()) {
            QVERIFY2(after[name] == before[name], qPrintable(name + QStringLiteral(" changed")));
        }
    }
};

QTEST_MAIN(DamagedFolderTest)
#include "DamagedFolderTest.moc"
