// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// phonetic.tsv: its lines read leniently and strictly, the lookup of a unit's words through the
// index against a plain reading, the writer and the merge into a data folder.
#include "data/PhoneticFile.h"
#include "support/Bytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace xinghe;
using namespace xinghe::test;

namespace {

using Entries = QList<PhoneticEntry>;

QString Path(const QString& dir) {
    return QDir(dir).filePath(PhoneticFileName);
}

// The phonetic of every word by a plain reading of the whole file: the first whole line of it.
QStringList ByPlainReading(const QByteArray& file, const QStringList& words) {
    const Entries entries = ParsePhoneticFile(file, Strictness::Lenient).entries;
    QStringList phonetics;
    for (const QString& word : words) {
        const auto line = std::find_if(entries.cbegin(), entries.cend(),
                                       [&](const PhoneticEntry& entry) { return entry.word == word; });
        phonetics.append(line == entries.cend() ? QString() : line->phonetic);
    }
    return phonetics;
}

// n sorted entries w00001 ... with phonetics /p1/ ...
QByteArray Generated(int n) {
    QByteArray file;
    for (int i = 1; i <= n; ++i) {
        file += QStringLiteral("w%1\t/p%2/\n").arg(i, 5, 10, QLatin1Char('0')).arg(i).toUtf8();
    }
    return file;
}

} // namespace

Q_DECLARE_METATYPE(xinghe::PhoneticEntry)

class PhoneticFileTest final : public QObject {
    Q_OBJECT

  private slots:
    void parse_data();
    void parse();
    void lookUp_agreesWithPlainReading_data();
    void lookUp_agreesWithPlainReading();
    void lookUp_everyBundledWord();
    void lookup_followsTheFileAsItChanges();
    void write_sortsKeepsLastAndReadsBack();
    void write_refusesWhatNoLineHolds_data();
    void write_refusesWhatNoLineHolds();
    void merge_addsOrReplaces();
    void mergeFile_writesOnlyWhatChanged();
    void mergeFile_refusesDamagedFileAndKeepsIt();
};

void PhoneticFileTest::parse_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Entries>("entries"); // the whole lines, leniently and strictly alike
    QTest::addColumn<int>("damaged");
    QTest::addColumn<QStringList>("problems"); // strictly, each problem's text

    const Entries two{{QStringLiteral("abandon"), QStringLiteral("/əˈbændən/")},
                      {QStringLiteral("ability"), QStringLiteral("/əˈbiliti/")}};
    QTest::addRow("sound") << QByteArray("abandon\t/əˈbændən/\nability\t/əˈbiliti/\n") << two << 0 << QStringList{};
    QTest::addRow("bom_crlf_no_last_feed") << QByteArray("\xEF\xBB\xBF"
                                                         "abandon\t/əˈbændən/\r\nability\t/əˈbiliti/")
                                           << two << 0 << QStringList{};
    QTest::addRow("empty") << QByteArray() << Entries{} << 0 << QStringList{};
    QTest::addRow("capital_sorts_first") << QByteArray("Zebra\t/z/\napple\t/a/\n")
                                         << Entries{{QStringLiteral("Zebra"), QStringLiteral("/z/")},
                                                    {QStringLiteral("apple"), QStringLiteral("/a/")}}
                                         << 0 << QStringList{};

    // Each damaged line is skipped and named with its number; the lines around it still count.
    const auto around = [](const QByteArray& line) { return "abandon\t/a/\n" + line + "\nability\t/b/\n"; };
    const Entries kept{{QStringLiteral("abandon"), QStringLiteral("/a/")},
                       {QStringLiteral("ability"), QStringLiteral("/b/")}};
    const QString line2 = QStringLiteral("phonetic.tsv：第 2 行：");
    QTest::addRow("no_tab") << around("abide /b/") << kept << 1
                            << QStringList{line2 + QStringLiteral("应为“单词<TAB>音标”")};
    QTest::addRow("two_tabs") << around("abide\t/b/\tx") << kept << 1
                              << QStringList{line2 + QStringLiteral("应为“单词<TAB>音标”")};
    QTest::addRow("empty_line") << around("") << kept << 1
                                << QStringList{line2 + QStringLiteral("应为“单词<TAB>音标”")};
    QTest::addRow("not_utf8") << around("abide\t/\xC9\x99/\xFF") << kept << 1
                              << QStringList{line2 + QStringLiteral("不是正确的 UTF-8 文本")};
    QTest::addRow("empty_word") << around("\t/b/") << kept << 1 << QStringList{line2 + QStringLiteral("单词为空")};
    QTest::addRow("empty_phonetic") << around("abide\t") << kept << 1
                                    << QStringList{line2 + QStringLiteral("音标为空")};
    QTest::addRow("space_after_word") << around("abide \t/b/") << kept << 1
                                      << QStringList{line2 + QStringLiteral("单词前后有空格")};
    QTest::addRow("control_character") << around("abide\t/b\x1F/") << kept << 1
                                       << QStringList{line2 + QStringLiteral("音标含有控制字符 U+001F")};
    QTest::addRow("lone_carriage_return")
        << around("abide\t/b/\rx") << kept << 1 << QStringList{line2 + QStringLiteral("音标含有控制字符 U+000D")};

    // Whole lines out of order or repeated are read, and only the strict reading names them.
    QTest::addRow("out_of_order")
        << QByteArray("ability\t/b/\nabandon\t/a/\n")
        << Entries{{QStringLiteral("ability"), QStringLiteral("/b/")},
                   {QStringLiteral("abandon"), QStringLiteral("/a/")}}
        << 0 << QStringList{line2 + QStringLiteral("单词“abandon”应排在第 1 行的“ability”之前（按 UTF-8 字节排序）")};
    QTest::addRow("repeated_after_damage")
        << QByteArray("abandon\t/a/\nbroken\nabandon\t/b/\n")
        << Entries{{QStringLiteral("abandon"), QStringLiteral("/a/")},
                   {QStringLiteral("abandon"), QStringLiteral("/b/")}}
        << 1
        << QStringList{line2 + QStringLiteral("应为“单词<TAB>音标”"),
                       QStringLiteral("phonetic.tsv：第 3 行：单词“abandon”在第 1 行已有")};

    // Many damaged lines: the first ones one by one, then how many more.
    QByteArray many;
    for (int i = 0; i < MaxListedPhoneticProblems + 5; ++i) {
        many += "broken\n";
    }
    QStringList listed;
    for (int i = 1; i <= MaxListedPhoneticProblems; ++i) {
        listed.append(QStringLiteral("phonetic.tsv：第 %1 行：应为“单词<TAB>音标”").arg(i));
    }
    listed.append(QStringLiteral("phonetic.tsv：另有 5 个问题没有逐一列出"));
    QTest::addRow("many_damaged") << many << Entries{} << MaxListedPhoneticProblems + 5 << listed;
}

void PhoneticFileTest::parse() {
    QFETCH(QByteArray, file);
    QFETCH(Entries, entries);
    QFETCH(int, damaged);
    QFETCH(QStringList, problems);

    const PhoneticFile lenient = ParsePhoneticFile(file, Strictness::Lenient);
    QCOMPARE(lenient.entries, entries);
    QCOMPARE(lenient.damagedLines, damaged);
    QVERIFY(lenient.problems.isEmpty());

    const PhoneticFile strict = ParsePhoneticFile(file, Strictness::Strict);
    QCOMPARE(strict.entries, entries);
    QCOMPARE(strict.damagedLines, damaged);
    QStringList texts;
    for (const DataError& problem : strict.problems) {
        texts.append(problem.text());
    }
    QCOMPARE(texts, problems);
}

void PhoneticFileTest::lookUp_agreesWithPlainReading_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("words");

    // Words at both ends, in between, missing before, between and after the lines, and repeated.
    const QStringList generatedWords{
        QStringLiteral("w00001"),  QStringLiteral("w02000"),         QStringLiteral("w01234"), QStringLiteral("w00000"),
        QStringLiteral("w012345"), QStringLiteral("w02001"),         QStringLiteral("w"),      QStringLiteral(""),
        QStringLiteral("w01234"),  QStringLiteral("w00999\t/p999/"), QStringLiteral("x")};
    QTest::addRow("two_thousand_lines") << Generated(2000) << generatedWords;
    QTest::addRow("bom_and_crlf") << "\xEF\xBB\xBF" + Generated(300).replace("\n", "\r\n") << generatedWords;
    QTest::addRow("one_line") << QByteArray("apple\t/ˈæpl/")
                              << QStringList{QStringLiteral("apple"), QStringLiteral("app")};
    QTest::addRow("empty_file") << QByteArray() << QStringList{QStringLiteral("apple")};
    // A damaged line of the word gives none; its neighbours are found.
    QByteArray damaged = Generated(1000);
    damaged.replace("w00500\t/p500/\n", "w00500\t/p500/\tx\n").replace("w00501\t/p501/", "w00501\t/p\xFF/");
    QTest::addRow("damaged_lines") << damaged
                                   << QStringList{QStringLiteral("w00499"), QStringLiteral("w00500"),
                                                  QStringLiteral("w00501"), QStringLiteral("w00502")};
    // Non-ASCII words sort by their UTF-8 bytes: é (C3 A9) after z; words of more than the eight
    // bytes the index notes.
    QTest::addRow("utf8_order") << QByteArray("cafe\t/1/\ncafz\t/2/\ncafé\t/3/\ninternational\t/4/\n"
                                              "internationalise\t/5/\ninternationalize\t/6/\n")
                                << QStringList{QStringLiteral("café"),           QStringLiteral("cafe"),
                                               QStringLiteral("cafz"),           QStringLiteral("internationalize"),
                                               QStringLiteral("internationali"), QStringLiteral("international")};
    // Out of order, repeated, damaged: the first whole line of a word, as a line-by-line search finds it.
    QTest::addRow("out_of_order") << QByteArray("pear\t/p1/\napple\t/a/\npear\t/p2/\nbroken\nzoo\tx\tx\nzoo\t/z/\n")
                                  << QStringList{QStringLiteral("pear"), QStringLiteral("apple"),
                                                 QStringLiteral("broken"), QStringLiteral("zoo")};
}

void PhoneticFileTest::lookUp_agreesWithPlainReading() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, words);
    const QStringList found = LookUpPhonetics(file, words);
    QCOMPARE(found, ByPlainReading(file, words));
    QCOMPARE(found.size(), words.size());
}

// The bundled file as it ships: sound, sorted, and every word of it found by the lookup.
void PhoneticFileTest::lookUp_everyBundledWord() {
    const QByteArray file = FileBytes(QStringLiteral(XINGHE_BOOKS_DIR "/phonetic.tsv"));
    const PhoneticFile read = ParsePhoneticFile(file, Strictness::Strict);
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.value(0).text()));
    QVERIFY(read.entries.size() > 10000);
    QStringList words;
    QStringList phonetics;
    for (const PhoneticEntry& entry : read.entries) {
        words.append(entry.word);
        phonetics.append(entry.phonetic);
        QVERIFY2(entry.phonetic.startsWith(QLatin1Char('/')) && entry.phonetic.endsWith(QLatin1Char('/')),
                 qPrintable(entry.word));
    }
    QCOMPARE(LookUpPhonetics(file, words), phonetics);
    QCOMPARE(LookUpPhonetics(file, {QStringLiteral("abandon")}), QStringList{QStringLiteral("/əˈbændən/")});
}

// The lookup keeps the file between unit loads and reads it again whenever it changed: written
// anew, rewritten in place with as many bytes, removed, unreadable, back.
void PhoneticFileTest::lookup_followsTheFileAsItChanges() {
    QTemporaryDir dir;
    const QStringList words{QStringLiteral("apple"), QStringLiteral("pear")};
    PhoneticLookup lookup(dir.path());
    QCOMPARE(lookup.phonetics(words).value(), (QStringList{QString(), QString()}));
    QCOMPARE(ReadPhoneticFile(dir.path(), Strictness::Strict)->entries, Entries{});
    QVERIFY(!QFileInfo::exists(Path(dir.path()))); // reading makes nothing

    QVERIFY(WritePhoneticFile(dir.path(), {{QStringLiteral("pear"), QStringLiteral("/peə/")}}).ok());
    QCOMPARE(lookup.phonetics(words).value(), (QStringList{QString(), QStringLiteral("/peə/")}));
    QCOMPARE(lookup.phonetics(words).value(), (QStringList{QString(), QStringLiteral("/peə/")}));

    WriteBytes(Path(dir.path()), QByteArray("pear\t/pɛə/\n")); // in place, as many bytes
    QCOMPARE(lookup.phonetics(words).value(), (QStringList{QString(), QStringLiteral("/pɛə/")}));

    QVERIFY(QFile::remove(Path(dir.path())));
    QCOMPARE(lookup.phonetics(words).value(), (QStringList{QString(), QString()}));

    QVERIFY(QDir(dir.path()).mkdir(PhoneticFileName));
    const auto unreadable = lookup.phonetics(words);
    QVERIFY(!unreadable.ok());
    QCOMPARE(unreadable.error().file, PhoneticFileName);
    QVERIFY(!ReadPhoneticFile(dir.path(), Strictness::Lenient).ok());

    QVERIFY(QDir(dir.path()).rmdir(PhoneticFileName));
    QVERIFY(WritePhoneticFile(dir.path(), {{QStringLiteral("apple"), QStringLiteral("/ˈæpl/")}}).ok());
    QCOMPARE(lookup.phonetics(words).value(), (QStringList{QStringLiteral("/ˈæpl/"), QString()}));
}

void PhoneticFileTest::write_sortsKeepsLastAndReadsBack() {
    QTemporaryDir dir;
    const Entries entries{{QStringLiteral("pear"), QStringLiteral("/peə/")},
                          {QStringLiteral("Apple"), QStringLiteral("/ˈæpl/")},
                          {QStringLiteral("pear"), QStringLiteral("/pɛə/")},
                          {QStringLiteral("low-risk"), QStringLiteral("/ləu risk/")}};
    QVERIFY(WritePhoneticFile(dir.path(), entries).ok());
    const QByteArray written = FileBytes(Path(dir.path()));
    QCOMPARE(written, QByteArray("Apple\t/ˈæpl/\nlow-risk\t/ləu risk/\npear\t/pɛə/\n"));
    const PhoneticFile read = ParsePhoneticFile(written, Strictness::Strict);
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(FormatPhoneticFile(read.entries), written);
}

void PhoneticFileTest::write_refusesWhatNoLineHolds_data() {
    QTest::addColumn<PhoneticEntry>("entry");
    QTest::addColumn<QString>("reason");
    QTest::addRow("tab_in_word") << PhoneticEntry{QStringLiteral("a\tb"), QStringLiteral("/a/")}
                                 << QStringLiteral("单词含有控制字符 U+0009");
    QTest::addRow("line_break_in_phonetic")
        << PhoneticEntry{QStringLiteral("a"), QStringLiteral("/a/\n/b/")} << QStringLiteral("音标含有控制字符 U+000A");
    QTest::addRow("empty_word") << PhoneticEntry{QString(), QStringLiteral("/a/")} << QStringLiteral("单词为空");
    QTest::addRow("space_before_phonetic")
        << PhoneticEntry{QStringLiteral("a"), QStringLiteral(" /a/")} << QStringLiteral("音标前后有空格");
    QTest::addRow("lone_surrogate") << PhoneticEntry{QStringLiteral("a") + QChar(0xD800), QStringLiteral("/a/")}
                                    << QStringLiteral("单词含有无效的字符");
}

// Nothing is escaped, so whatever would break a line is refused, and the file stays as it was.
void PhoneticFileTest::write_refusesWhatNoLineHolds() {
    QFETCH(PhoneticEntry, entry);
    QFETCH(QString, reason);
    QCOMPARE(PhoneticEntryProblem(entry), reason);
    QTemporaryDir dir;
    const QByteArray old("b\t/b/\n");
    WriteBytes(Path(dir.path()), old);
    const Entries entries{{QStringLiteral("c"), QStringLiteral("/c/")}, entry};
    const Status written = WritePhoneticFile(dir.path(), entries);
    QVERIFY(!written.ok());
    QVERIFY2(written.error().reason.contains(reason), qPrintable(written.error().text()));
    QVERIFY(!MergePhoneticFile(dir.path(), entries, PhoneticMerge::Replace).ok());
    QCOMPARE(FileBytes(Path(dir.path())), old);
}

void PhoneticFileTest::merge_addsOrReplaces() {
    const Entries old{{QStringLiteral("pear"), QStringLiteral("/peə/")},
                      {QStringLiteral("apple"), QStringLiteral("/a/")}};
    const Entries added{{QStringLiteral("apple"), QStringLiteral("/ˈæpl/")},
                        {QStringLiteral("cat"), QStringLiteral("/kæt/")},
                        {QStringLiteral("pear"), QStringLiteral("/peə/")}};
    PhoneticsMerged merged;
    QCOMPARE(MergePhonetics(old, added, PhoneticMerge::KeepExisting, &merged),
             (Entries{{QStringLiteral("apple"), QStringLiteral("/a/")},
                      {QStringLiteral("cat"), QStringLiteral("/kæt/")},
                      {QStringLiteral("pear"), QStringLiteral("/peə/")}}));
    QCOMPARE(merged.added, 1);
    QCOMPARE(merged.replaced, 0);
    QCOMPARE(MergePhonetics(old, added, PhoneticMerge::Replace, &merged),
             (Entries{{QStringLiteral("apple"), QStringLiteral("/ˈæpl/")},
                      {QStringLiteral("cat"), QStringLiteral("/kæt/")},
                      {QStringLiteral("pear"), QStringLiteral("/peə/")}}));
    QCOMPARE(merged.added, 1);
    QCOMPARE(merged.replaced, 1); // pear's phonetic was the same
}

// A merge that changes nothing does not write: it succeeds even where no byte could be written.
// One that changes something and cannot be written leaves the old file.
void PhoneticFileTest::mergeFile_writesOnlyWhatChanged() {
    QTemporaryDir dir;
    const Entries apple{{QStringLiteral("apple"), QStringLiteral("/ˈæpl/")}};
    auto first = MergePhoneticFile(dir.path(), apple, PhoneticMerge::KeepExisting);
    QVERIFY(first.ok());
    QCOMPARE(first->added, 1);
    const QByteArray made = FileBytes(Path(dir.path()));
    QCOMPARE(made, QByteArray("apple\t/ˈæpl/\n"));

    const auto outcome = RunWithFileSizeLimit(0, AtLimit::WriteFails, [&] {
        const auto same = MergePhoneticFile(dir.path(), apple, PhoneticMerge::Replace);
        const auto more = MergePhoneticFile(dir.path(), {{QStringLiteral("cat"), QStringLiteral("/kæt/")}},
                                            PhoneticMerge::KeepExisting);
        return QStringLiteral("%1 %2 %3")
            .arg(same.ok() && same->added == 0 && same->replaced == 0 ? 1 : 0)
            .arg(more.ok() ? 1 : 0)
            .arg(more.ok() ? QString() : more.error().file);
    });
    QVERIFY(!outcome.crashed);
    QCOMPARE(outcome.text, QStringLiteral("1 0 phonetic.tsv"));
    QCOMPARE(FileBytes(Path(dir.path())), made);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{PhoneticFileName});
}

void PhoneticFileTest::mergeFile_refusesDamagedFileAndKeepsIt() {
    QTemporaryDir dir;
    const QByteArray damaged("apple\t/ˈæpl/\nbroken line\n");
    WriteBytes(Path(dir.path()), damaged);
    const auto merged =
        MergePhoneticFile(dir.path(), {{QStringLiteral("cat"), QStringLiteral("/kæt/")}}, PhoneticMerge::Replace);
    QVERIFY(!merged.ok());
    QVERIFY2(merged.error().text().startsWith(QStringLiteral("phonetic.tsv：第 2 行：")),
             qPrintable(merged.error().text()));
    QCOMPARE(FileBytes(Path(dir.path())), damaged);
}

QTEST_GUILESS_MAIN(PhoneticFileTest)
#include "PhoneticFileTest.moc"
