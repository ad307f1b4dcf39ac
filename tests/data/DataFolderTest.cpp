// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataFolder.h"
#include "data/HelpFile.h"
#include "data/PhoneticFile.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "support/Bytes.h"
#include "support/DataFolderBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace xinghe;
using namespace xinghe::test;

namespace {

// Every file of the folder with its bytes, to show that a check changed nothing.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(dir).relativeFilePath(path),
                     it.fileInfo().isDir()
                         ? QByteArray("<dir>")
                         : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>")));
    }
    return files;
}

} // namespace

class DataFolderTest : public QObject {
    Q_OBJECT

  private slots:
    void checkDataFolder_data();
    void checkDataFolder();
};

using Damage = std::function<void(DataFolderBuilder&)>;
Q_DECLARE_METATYPE(Damage)

// The program's lenient check names the first problem; the book tool's strict one finds every
// problem, the program's among them.
void DataFolderTest::checkDataFolder_data() {
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("file"); // leniently; empty: the folder is fine
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("strict"); // a part of each problem found strictly

    const auto twoBooks = [](DataFolderBuilder& data, qint16 bookNo) {
        data.writeBooks({QStringLiteral("一"), QStringLiteral("二")}, QStringLiteral("版"));
        data.writeShar({.bookNo = bookNo, .unitCounts = {1, 1}});
        data.writeBook(1, {DataFolderBuilder::words(2)});
        data.writeBook(2, {DataFolderBuilder::words(2)});
    };

    QTest::addRow("complete") << Damage([](DataFolderBuilder&) {}) << QString() << QString() << QStringList{};
    QTest::addRow("second_book_current") << Damage([=](DataFolderBuilder& d) { twoBooks(d, 2); }) << QString()
                                         << QString() << QStringList{};
    QTest::addRow("book_no_outside_starts_on_1")
        << Damage([=](DataFolderBuilder& d) {
               twoBooks(d, 9);
               QFile::remove(d.path(WordBookFileName(2)));
           })
        << QString() << QString()
        << QStringList{QStringLiteral("当前书号（第 1 条记录）是 9，应在 1 到 2 之间"),
                       QStringLiteral("d2.dat：文件不存在")};
    QTest::addRow("folder_missing") << Damage([](DataFolderBuilder& d) { QDir(d.dir()).removeRecursively(); })
                                    << QStringLiteral("FOLDER") << QStringLiteral("文件夹不存在")
                                    << QStringList{QStringLiteral("文件夹不存在")};
    QTest::addRow("books_missing") << Damage([](DataFolderBuilder& d) { QFile::remove(d.path(BooksFileName)); })
                                   << BooksFileName << QStringLiteral("文件不存在")
                                   << QStringList{QStringLiteral("books.dat：文件不存在")};
    QTest::addRow("books_without_titles")
        << Damage([](DataFolderBuilder& d) { d.writeBooks({}, QStringLiteral("版")); }) << BooksFileName
        << QStringLiteral("没有列出任何书名") << QStringList{QStringLiteral("books.dat：没有列出任何书名")};
    QTest::addRow("shar_missing") << Damage([](DataFolderBuilder& d) { QFile::remove(d.path(SharFileName)); })
                                  << SharFileName << QStringLiteral("文件不存在")
                                  << QStringList{QStringLiteral("shar.dat：文件不存在")};
    QTest::addRow("shar_short") << Damage([](DataFolderBuilder& d) { d.writeShar({}); }) << SharFileName << QString()
                                << QStringList{QStringLiteral("shar.dat：文件不完整"),
                                               QStringLiteral("没有第 1 本书的单元数（第 11 条记录）")};
    QTest::addRow("shar_short_for_second_book")
        << Damage([=](DataFolderBuilder& d) {
               twoBooks(d, 1);
               d.writeShar({.unitCounts = {1}});
           })
        << SharFileName << QString()
        << QStringList{QStringLiteral("shar.dat：文件不完整"), QStringLiteral("没有第 2 本书的单元数（第 12 条记录）")};
    QTest::addRow("word_book_missing") << Damage([](DataFolderBuilder& d) {
        QFile::remove(d.path(WordBookFileName(1)));
    }) << QStringLiteral("d1.dat") << QStringLiteral("文件不存在")
                                       << QStringList{QStringLiteral("d1.dat：文件不存在")};
    QTest::addRow("current_word_book_missing") << Damage([=](DataFolderBuilder& d) {
        twoBooks(d, 2);
        QFile::remove(d.path(WordBookFileName(2)));
    }) << QStringLiteral("d2.dat") << QStringLiteral("文件不存在")
                                               << QStringList{QStringLiteral("d2.dat：文件不存在")};
    QTest::addRow("word_book_undecodable")
        << Damage([](DataFolderBuilder& d) { d.writeRawBook(1, QByteArray("cat?*&") + QByteArray::fromHex("8130")); })
        << QStringLiteral("d1.dat") << QString() << QStringList{QStringLiteral("d1.dat：含有代码页 936 中无效的字节")};

    // What only the book tool's rule finds: the program starts on these folders.
    QTest::addRow("help_missing") << Damage([](DataFolderBuilder& d) { QFile::remove(d.path(HelpFileName)); })
                                  << QString() << QString() << QStringList{QStringLiteral("help.txt：文件不存在")};
    QTest::addRow("unit_count_not_the_books")
        << Damage([](DataFolderBuilder& d) { d.writeShar({.unitCounts = {3}}); }) << QString() << QString()
        << QStringList{QStringLiteral("d1.dat：有 2 个单元分隔符，而 shar.dat 中的单元数（第 11 条记录）是 3")};
    QTest::addRow("unit_no_outside_the_book")
        << Damage([](DataFolderBuilder& d) { d.writeShar({.unitNo = 4, .unitCounts = {2}}); }) << QString() << QString()
        << QStringList{QStringLiteral("当前单元（第 2 条记录）是 4，应在 1 到 3 之间")};
    QTest::addRow("unfinished_entry_and_full_section")
        << Damage([](DataFolderBuilder& d) {
               d.writeRawBook(1, Gbk(QStringLiteral("a?*&b?*&c?*&!*&!*&") +
                                     DataFolderBuilder::bookText({}, DataFolderBuilder::words(51))));
           })
        << QString() << QString()
        << QStringList{QStringLiteral("d1.dat：第 1 单元有不完整的词条"),
                       QStringLiteral("d1.dat：难点有 51 个词条，只用得到前 50 个")};

    // The phonetics are optional: sound when missing (as in "complete"), named line by line when
    // damaged, and a problem when they cannot be read; the program's start reads none of them.
    QTest::addRow("phonetics_sound") << Damage([](DataFolderBuilder& d) {
        WriteBytes(d.path(PhoneticFileName), QByteArray("w1\t/w/\nw2\t/w/\n"));
    }) << QString() << QString() << QStringList{};
    QTest::addRow("phonetics_damaged_and_out_of_order")
        << Damage([](DataFolderBuilder& d) {
               WriteBytes(d.path(PhoneticFileName), QByteArray("w2\t/w/\nw1 /w/\nw1\t/w/\n"));
           })
        << QString() << QString()
        << QStringList{QStringLiteral("phonetic.tsv：第 2 行：应为“单词<TAB>音标”"),
                       QStringLiteral("phonetic.tsv：第 3 行：单词“w1”应排在第 1 行的“w2”之前")};
    QTest::addRow("phonetics_unreadable")
        << Damage([](DataFolderBuilder& d) { QVERIFY(QDir(d.dir()).mkdir(PhoneticFileName)); }) << QString()
        << QString() << QStringList{QStringLiteral("phonetic.tsv：无法打开")};
}

void DataFolderTest::checkDataFolder() {
    QFETCH(Damage, damage);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QFETCH(QStringList, strict);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    DataFolderBuilder data(QDir(root.path()).filePath(QStringLiteral("data")));
    data.writeSingleBook({DataFolderBuilder::words(3), DataFolderBuilder::words(3, 4)});
    WriteBytes(data.path(HelpFileName), Gbk(QStringLiteral("帮助")));
    damage(data);
    const auto before = snapshot(root.path());

    const QList<DataError> problems = CheckDataFolder(data.dir(), Strictness::Lenient);
    if (file.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.isEmpty() ? QString() : problems.first().text()));
    } else {
        QCOMPARE(problems.size(), 1);
        // The folder itself is named by its whole path, a file in it by its name.
        QCOMPARE(problems.first().file, file == QStringLiteral("FOLDER") ? QDir::cleanPath(data.dir()) : file);
        if (!reason.isEmpty()) {
            QCOMPARE(problems.first().reason, reason);
        }
    }

    QStringList found;
    for (const DataError& problem : CheckDataFolder(data.dir(), Strictness::Strict)) {
        found.append(problem.text());
    }
    QCOMPARE(found.size(), strict.size());
    for (qsizetype i = 0; i < strict.size(); ++i) {
        QVERIFY2(found.at(i).contains(strict.at(i)), qPrintable(found.join(QLatin1Char('\n'))));
    }
    QCOMPARE(snapshot(root.path()), before);
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "DataFolderTest.moc"
