// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/WordBook.h"
#include "support/Bytes.h"
#include "support/DataFolderBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace xinghe;
using xinghe::test::DataFolderBuilder;
using xinghe::test::Gbk;
using xinghe::test::Unit;

namespace {

WordEntry entry(const QString& eng, const QString& chn) {
    return {eng, chn};
}

QByteArray bookBytes(const QList<Unit>& units, const Unit& hard = {}) {
    return Gbk(DataFolderBuilder::bookText(units, hard));
}

QString describe(const DataError& error) {
    return QStringLiteral("%1 | %2 | %3").arg(error.file, error.reason).arg(error.offset);
}

} // namespace

// ReadUnitEntries reads one unit of a word book without decoding the rest of it; it must give
// what UnitEntries gives on the whole book's text.
class UnitLoadTest : public QObject {
    Q_OBJECT

  private slots:
    void init();

    void sameAsWholeBook_data();
    void sameAsWholeBook();
    void badBytes_data();
    void badBytes();
    void missingBook_isReadBookTextError();

  private:
    QString bookPath() const { return m_data->path(WordBookFileName(1)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DataFolderBuilder> m_data;
};

void UnitLoadTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_data = std::make_unique<DataFolderBuilder>(m_dir->path());
}

void UnitLoadTest::sameAsWholeBook_data() {
    QTest::addColumn<QByteArray>("plain");

    QTest::addRow("units_and_section") << bookBytes(
        {DataFolderBuilder::words(2), DataFolderBuilder::words(3, 3), DataFolderBuilder::words(1, 6)},
        DataFolderBuilder::words(2, 7));
    QTest::addRow("empty_section") << bookBytes({DataFolderBuilder::words(2), DataFolderBuilder::words(1, 3)});
    QTest::addRow("empty_units") << Gbk(QStringLiteral("!*&cat?*&猫?*&!*&!*&dog?*&狗?*&!*&!*&"));
    QTest::addRow("fifty_one_entries") << bookBytes(
        {DataFolderBuilder::words(51), DataFolderBuilder::words(50, 52), DataFolderBuilder::words(49, 102)},
        DataFolderBuilder::words(51, 200));
    QTest::addRow("empty_file") << QByteArray();
    QTest::addRow("no_unit_separator") << Gbk(QStringLiteral("dog?*&狗?*&cat?*&猫?*&"));
    QTest::addRow("only_a_separator") << Gbk(QStringLiteral("!*&"));
    QTest::addRow("unfinished_last_entry") << Gbk(QStringLiteral("cat?*&猫?*&!*&dog?*&狗?*&cow?*&牛"));
    QTest::addRow("word_without_meaning") << Gbk(QStringLiteral("cat?*&猫?*&!*&dog?*&狗?*&cow?*&"));
    QTest::addRow("unfinished_entries_before_separators")
        << Gbk(QStringLiteral("a?*&b!*&c?*&d?*&e?*&!*&f!*&?*&?*&g?*&"));

    // Separator characters alone and in pairs, a word ending in "?" (stored "??*&"), a '!' right
    // before a unit separator, separators that share characters.
    const Unit odd{
        entry(QStringLiteral("what?"), QStringLiteral("什么？")), entry(QStringLiteral("a!*"), QStringLiteral("*&b")),
        entry(QStringLiteral("??"), QStringLiteral("!&")),        entry(QStringLiteral("?*"), QStringLiteral("&")),
        entry(QStringLiteral("!"), QStringLiteral("!*")),         entry(QStringLiteral("&!"), QStringLiteral("*!*?"))};
    QTest::addRow("separator_like_characters") << bookBytes({odd, odd}, odd);
    QTest::addRow("bang_before_separators") << Gbk(QStringLiteral("x?*&y?*&!!*&!!*&z?*&!?*&!*!*&?*!?*&w?*&"));

    // 0x80 (the euro sign), the user-defined code AA A1 and CR LF in meanings; two-byte characters
    // right before and after separators.
    const QByteArray euro = QByteArray::fromHex("80");
    const QByteArray userDefined = QByteArray::fromHex("aaa1");
    QTest::addRow("euro_user_defined_crlf")
        << "price" + euro + "?*&" + userDefined + "\r\n" + Gbk(QStringLiteral("价")) + "?*&!*&" + userDefined + "?*&" +
               euro + "?*&" + Gbk(QStringLiteral("行\r\n末?*&中文?*&!*&难?*&")) + euro + "\r\n?*&";
}

void UnitLoadTest::sameAsWholeBook() {
    QFETCH(QByteArray, plain);

    m_data->writeRawBook(1, plain);
    const auto text = ReadBookText(bookPath());
    QVERIFY(text.ok());
    // Every unit from below the first to past the difficult-word section.
    const int unitCount = int(plain.count("!*&"));
    for (int unit = -1; unit <= unitCount + 5; ++unit) {
        const auto entries = ReadUnitEntries(bookPath(), unit);
        QVERIFY2(entries.ok(), qPrintable(entries.ok() ? QString() : describe(entries.error())));
        const QList<WordEntry> expected = UnitEntries(*text, unit);
        if (*entries != expected) {
            qInfo("unit %d differs", unit);
        }
        QCOMPARE(*entries, expected);
    }
    // All units in one pass: the same units, the difficult-word section last.
    const QList<QList<WordEntry>> units = BookUnits(*text);
    QCOMPARE(units.size(), unitCount + 1);
    for (int unit = 1; unit <= unitCount; ++unit) {
        QCOMPARE(units.at(unit - 1), UnitEntries(*text, unit));
    }
    QCOMPARE(units.last(), UnitEntries(*text, HardSectionUnit));
    QCOMPARE(m_data->readPlainBook(1), plain); // only read
}

void UnitLoadTest::badBytes_data() {
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("unit");
    QTest::addColumn<qint64>("offset"); // -1: the unit loads
    QTest::addColumn<Unit>("entries");

    const WordEntry cat = entry(QStringLiteral("cat"), QStringLiteral("猫"));
    const WordEntry dog = entry(QStringLiteral("dog"), QStringLiteral("狗"));
    const QByteArray unit1 = Gbk(QStringLiteral("cat?*&猫?*&!*&"));
    const QByteArray unit2 = Gbk(QStringLiteral("dog?*&狗?*&!*&"));
    const QByteArray illegal = QByteArray::fromHex("8130"); // a lead byte before a digit
    const QByteArray loneFF = QByteArray::fromHex("ff");
    const QByteArray dogWord = Gbk(QStringLiteral("dog?*&"));
    const QByteArray badUnit2 = dogWord + illegal + Gbk(QStringLiteral("狗?*&!*&"));

    QTest::addRow("in_the_unit") << unit1 + badUnit2 << 2 << qint64(unit1.size() + dogWord.size()) << Unit{};
    QTest::addRow("in_an_earlier_unit") << Gbk(QStringLiteral("cat?*&")) + illegal + Gbk(QStringLiteral("?*&!*&")) +
                                               unit2
                                        << 2 << qint64(-1) << Unit{dog};
    QTest::addRow("in_a_later_unit") << unit1 + badUnit2 << 1 << qint64(-1) << Unit{cat};
    QTest::addRow("in_the_section") << unit1 + unit2 + Gbk(QStringLiteral("cow?*&")) + illegal << 3
                                    << qint64(unit1.size() + unit2.size() + 6) << Unit{};
    QTest::addRow("section_bad_unit_fine")
        << unit1 + unit2 + Gbk(QStringLiteral("cow?*&")) + illegal << 2 << qint64(-1) << Unit{dog};
    QTest::addRow("lone_ff_in_the_unit") << unit1 + dogWord + loneFF + Gbk(QStringLiteral("狗?*&!*&")) << 2
                                         << qint64(unit1.size() + dogWord.size()) << Unit{};
    // The unit ends in the first byte of a two-byte character, the unit separator after it.
    const QByteArray cutOff = unit1 + Gbk(QStringLiteral("dog?*&狗?*&")) + QByteArray::fromHex("d6");
    QTest::addRow("lead_byte_before_separator")
        << cutOff + Gbk(QStringLiteral("!*&cow?*&牛?*&")) << 2 << qint64(cutOff.size() - 1) << Unit{};
    QTest::addRow("lead_byte_at_end_of_section") << cutOff << 2 << qint64(cutOff.size() - 1) << Unit{};
    QTest::addRow("lead_byte_at_end_unit_fine") << cutOff << 1 << qint64(-1) << Unit{cat};

    // Only the first 50 entries are decoded.
    const QByteArray fifty = bookBytes({DataFolderBuilder::words(50)}).chopped(3);
    QTest::addRow("after_the_fiftieth_entry")
        << fifty + illegal + Gbk(QStringLiteral("?*&义51?*&!*&")) << 1 << qint64(-1) << DataFolderBuilder::words(50);
    QTest::addRow("in_the_fiftieth_meaning")
        << fifty.chopped(3) + illegal + Gbk(QStringLiteral("?*&!*&")) << 1 << qint64(fifty.size() - 3) << Unit{};
}

void UnitLoadTest::badBytes() {
    QFETCH(QByteArray, plain);
    QFETCH(int, unit);
    QFETCH(qint64, offset);
    QFETCH(Unit, entries);

    m_data->writeRawBook(1, plain);
    const auto whole = ReadBookText(bookPath());
    QVERIFY(!whole.ok());
    const auto loaded = ReadUnitEntries(bookPath(), unit);
    if (offset < 0) {
        QVERIFY2(loaded.ok(), qPrintable(loaded.ok() ? QString() : describe(loaded.error())));
        QCOMPARE(*loaded, entries);
        return;
    }
    QVERIFY(!loaded.ok());
    QCOMPARE(loaded.error().offset, offset);
    // The book's only bad sequence is in the unit: the error is the one a decode of the whole
    // book gives.
    QCOMPARE(describe(loaded.error()), describe(whole.error()));
}

void UnitLoadTest::missingBook_isReadBookTextError() {
    const auto whole = ReadBookText(bookPath());
    QVERIFY(!whole.ok());
    const auto loaded = ReadUnitEntries(bookPath(), 1);
    QVERIFY(!loaded.ok());
    QCOMPARE(describe(loaded.error()), describe(whole.error()));
    QCOMPARE(loaded.error().reason, QStringLiteral("文件不存在"));
    QVERIFY(!QFile::exists(bookPath())); // never created
}

QTEST_GUILESS_MAIN(UnitLoadTest)
#include "UnitLoadTest.moc"
