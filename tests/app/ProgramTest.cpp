// Program start: the command line and the data-folder check before the window does anything.

#include "app/Program.h"
#include "data/RecordFile.h"
#include "support/DataFolderBuilder.h"
#include "support/ScriptedMessageBoxes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace xinghe;
using namespace xinghe::test;

namespace {

// Every file under a folder with its bytes, to show that nothing was created or changed.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>"));
    }
    return files;
}

} // namespace

class ProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("speechLog");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("error");
        const QString prog = QStringLiteral("xinghe");
        QTest::addRow("none") << QStringList{prog} << QString() << false << QString() << false << false << false;
        QTest::addRow("all") << QStringList{prog,
                                            QStringLiteral("--data"),
                                            QStringLiteral("/d"),
                                            QStringLiteral("--silent"),
                                            QStringLiteral("--speech-log"),
                                            QStringLiteral("log.txt")}
                             << QStringLiteral("/d") << true << QStringLiteral("log.txt") << false << false << false;
        QTest::addRow("equals_form") << QStringList{prog, QStringLiteral("--data=/x y")} << QStringLiteral("/x y")
                                     << false << QString() << false << false << false;
        QTest::addRow("help") << QStringList{prog, QStringLiteral("--help")} << QString() << false << QString() << true
                              << false << false;
        QTest::addRow("version") << QStringList{prog, QStringLiteral("--version")} << QString() << false << QString()
                                 << false << true << false;
        QTest::addRow("unknown") << QStringList{prog, QStringLiteral("--loud")} << QString() << false << QString()
                                 << false << false << true;
        QTest::addRow("missing_value") << QStringList{prog, QStringLiteral("--data")} << QString() << false << QString()
                                       << false << false << true;
        QTest::addRow("stray_argument") << QStringList{prog, QStringLiteral("extra")} << QString() << false << QString()
                                        << false << false << true;
    }

    void options() {
        QFETCH(QStringList, args);
        QFETCH(QString, dataDir);
        QFETCH(bool, silent);
        QFETCH(QString, speechLog);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(bool, error);
        const ProgramOptions options = ParseOptions(args);
        QCOMPARE(!options.error.isEmpty(), error);
        if (error) {
            return;
        }
        QCOMPARE(options.dataDir, dataDir);
        QCOMPARE(options.silent, silent);
        QCOMPARE(options.speechLog, speechLog);
        QCOMPARE(options.help, help);
        QCOMPARE(options.version, version);
    }

    void dataFolder_besideTheProgramUnlessNamed() {
        QCOMPARE(DataFolderFor(ProgramOptions{}, QStringLiteral("/opt/xinghe")), QStringLiteral("/opt/xinghe/data/"));
        ProgramOptions named;
        named.dataDir = QStringLiteral("/home/me/words");
        QCOMPARE(DataFolderFor(named, QStringLiteral("/opt/xinghe")), QStringLiteral("/home/me/words"));
    }

    void goodFolder_goesOn() {
        QTemporaryDir tmp;
        DataFolderBuilder data(tmp.path());
        data.writeSingleBook({DataFolderBuilder::words(3)});
        ScriptedMessageBoxes boxes;
        QCOMPARE(CheckStartFolder(data.dir(), boxes), 0);
        QVERIFY(boxes.shown.isEmpty());
    }

    void badFolder_isReportedAndNothingChanges_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        QTest::addRow("missing_folder") << QStringLiteral("folder") << QStringLiteral("nowhere");
        QTest::addRow("missing_books_dat") << QStringLiteral("books") << BooksFileName;
        QTest::addRow("missing_shar_dat") << QStringLiteral("shar") << SharFileName;
        QTest::addRow("undecodable_word_book") << QStringLiteral("book") << QStringLiteral("d1.dat");
    }

    void badFolder_isReportedAndNothingChanges() {
        QFETCH(QString, damage);
        QFETCH(QString, named);
        QTemporaryDir tmp;
        DataFolderBuilder data(tmp.path() + QStringLiteral("/data"));
        data.writeSingleBook({DataFolderBuilder::words(3)});
        QString dir = data.dir();
        if (damage == QStringLiteral("folder")) {
            dir = tmp.path() + QStringLiteral("/nowhere");
        } else if (damage == QStringLiteral("books")) {
            QVERIFY(QFile::remove(data.path(BooksFileName)));
        } else if (damage == QStringLiteral("shar")) {
            QVERIFY(QFile::remove(data.path(SharFileName)));
        } else {
            // A lead byte with an illegal trail byte.
            data.writeRawBook(1, QByteArray("w1?*&\x81\x30?*&!*&"));
        }
        const QMap<QString, QByteArray> before = snapshot(tmp.path());
        ScriptedMessageBoxes boxes;
        QVERIFY(CheckStartFolder(dir, boxes) != 0);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].title, QStringLiteral("系统提示"));
        QVERIFY2(boxes.shown[0].text.contains(named), qPrintable(boxes.shown[0].text));
        QCOMPARE(snapshot(tmp.path()), before);
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
