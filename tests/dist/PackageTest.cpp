// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package: CPack makes it, lintian finds no errors, and unpacked into a clean root
// the installed program starts on a fresh home, makes the learner's data folder from the bundled
// one and opens its window on the eight books.

#include "data/FolderLock.h"
#include "look/AppIcon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace xinghe;

namespace {

const QString BuildDir = QStringLiteral(XINGHE_BUILD_DIR);
const QString AppId = QStringLiteral(XINGHE_APP_ID);

struct Run {
    int status = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {},
        const QString& workingDir = {}, int timeoutMs = 300000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!env.isEmpty()) {
        process.setProcessEnvironment(env);
    }
    process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {-1, program + QStringLiteral(" did not finish: ") + process.errorString() + QLatin1Char('\n') +
                        QString::fromUtf8(process.readAll())};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Starts the program and waits until its window has loaded a unit and spoken the unit's first word
// (seen in its speech log), then ends it. The status says what kept it from getting that far.
Run startUntilFirstWord(const QString& program, const QProcessEnvironment& env, const QString& workingDir,
                        const QString& speechLog) {
    QFile::remove(speechLog);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDir);
    process.start(program, {QStringLiteral("--silent"), QStringLiteral("--speech-log"), speechLog});
    Run result{1, QStringLiteral("no word was spoken within two minutes")};
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        if (process.waitForFinished(200)) {
            result.output = QStringLiteral("the program ended by itself");
            break;
        }
        QFile log(speechLog);
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains("\nspeak\t")) {
            result.status = 0;
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    result.output += QLatin1Char('\n') + QString::fromUtf8(process.readAll());
    return result;
}

QMap<QString, QByteArray> fileBytes(const QString& dir) {
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (info.fileName() == FolderLockFileName) {
            continue; // a killed program's lock, which the next start takes over: not data
        }
        QFile file(info.filePath());
        files.insert(info.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

} // namespace

class PackageTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_deb;
    QString m_root;

  private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        const Run packed = run(
            QStringLiteral(XINGHE_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), m_tmp.filePath(QStringLiteral("out"))},
            {}, BuildDir);
        QVERIFY2(packed.status == 0, qPrintable(packed.output));
        const QStringList debs = QDir(m_tmp.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")});
        QCOMPARE(debs.size(), 1);
        QCOMPARE(debs[0], QStringLiteral("xinghe_%1_amd64.deb").arg(QStringLiteral(XINGHE_VERSION)));
        m_deb = m_tmp.filePath(QStringLiteral("out/")) + debs[0];
        m_root = m_tmp.filePath(QStringLiteral("root"));
        const Run unpacked = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), m_deb, m_root});
        QVERIFY2(unpacked.status == 0, qPrintable(unpacked.output));
    }

    void lintian_findsNoErrors() {
        const Run checked =
            run(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error"), m_deb});
        qInfo("lintian:\n%s", qPrintable(checked.output));
        QVERIFY2(checked.status == 0, qPrintable(checked.output));
    }

    void dependencies_includeTheLibrariesAndFonts() {
        const Run depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
        QCOMPARE(depends.status, 0);
        // The speech libraries are opened with dlopen: the package must name them itself. Qt Charts
        // draws the record window's chart.
        for (const char* package : {"fonts-noto-cjk", "fonts-liberation2", "fonts-dejavu-core", "libqt6widgets6",
                                    "libqt6charts6", "libicu72", "libespeak-ng1", "libflite1", "libpcaudio0"}) {
            QVERIFY2(depends.output.contains(QLatin1String(package)), qPrintable(depends.output));
        }
    }

    void files_areWhereTheDesktopLooks() {
        QStringList expected{QStringLiteral("usr/bin/xinghe"),
                             QStringLiteral("usr/bin/xinghe-books"),
                             QStringLiteral("usr/bin/xinghe-say"),
                             QStringLiteral("usr/share/applications/%1.desktop").arg(AppId),
                             QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(AppId),
                             QStringLiteral("usr/share/icons/hicolor/scalable/apps/xinghe.svg"),
                             QStringLiteral("usr/share/man/man1/xinghe.1.gz"),
                             QStringLiteral("usr/share/man/man1/xinghe-books.1.gz"),
                             QStringLiteral("usr/share/man/man1/xinghe-say.1.gz"),
                             QStringLiteral("usr/share/doc/xinghe/copyright"),
                             QStringLiteral("usr/share/doc/xinghe/changelog.gz")};
        for (const int size : appicon::Sizes) {
            expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/xinghe.png").arg(size);
        }
        for (const char* name : {"books.dat", "shar.dat", "help.txt", "phonetic.tsv"}) {
            expected << QStringLiteral("usr/share/xinghe/data/") + QLatin1String(name);
        }
        for (int book = 1; book <= 8; ++book) {
            expected << QStringLiteral("usr/share/xinghe/data/d%1.dat").arg(book);
        }
        for (const char* name : {"books.txt", "zk.tsv", "gk.tsv", "cet4.tsv", "cet6.tsv", "ky.tsv", "toefl.tsv",
                                 "ielts.tsv", "gre.tsv", "phonetic.tsv"}) {
            expected << QStringLiteral("usr/share/xinghe/books/") + QLatin1String(name);
        }
        for (const QString& file : expected) {
            QVERIFY2(QFileInfo(QDir(m_root).filePath(file)).isFile(), qPrintable(file));
        }
        // The menu entry and metainfo as installed pass their validators.
        const Run desktop =
            run(QStringLiteral("desktop-file-validate"),
                {QDir(m_root).filePath(QStringLiteral("usr/share/applications/%1.desktop").arg(AppId))});
        QVERIFY2(desktop.status == 0 && desktop.output.trimmed().isEmpty(), qPrintable(desktop.output));
        const Run metainfo =
            run(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"),
                 QDir(m_root).filePath(QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(AppId))});
        QVERIFY2(metainfo.status == 0, qPrintable(metainfo.output));
    }

    void installedProgram_startsOnTheLearnersOwnFolder() {
        const QString home = m_tmp.filePath(QStringLiteral("home"));
        const QString dataHome = m_tmp.filePath(QStringLiteral("xdg"));
        QVERIFY(QDir().mkpath(home));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString program = QDir(m_root).filePath(QStringLiteral("usr/bin/xinghe"));
        const QString learnerDir = dataHome + QStringLiteral("/xinghe/data");
        const QString bundledDir = QDir(m_root).filePath(QStringLiteral("usr/share/xinghe/data"));

        const Run help = run(program, {QStringLiteral("--help")}, env);
        QCOMPARE(help.status, 0);
        QVERIFY2(help.output.contains(learnerDir) && help.output.contains(bundledDir), qPrintable(help.output));
        QVERIFY(!QFileInfo::exists(learnerDir));

        // First start: the folder is made and the window loads its unit and speaks its first word.
        const QString speechLog = m_tmp.filePath(QStringLiteral("speech.log"));
        const Run first = startUntilFirstWord(program, env, home, speechLog);
        QVERIFY2(first.status == 0, qPrintable(QString::number(first.status) + QLatin1Char(' ') + first.output));
        QMap<QString, QByteArray> made = fileBytes(learnerDir);
        QMap<QString, QByteArray> bundled = fileBytes(bundledDir);
        QCOMPARE(made.keys(), bundled.keys());
        made.remove(QStringLiteral("shar.dat")); // the first start marks the folder as used
        bundled.remove(QStringLiteral("shar.dat"));
        QVERIFY(made == bundled);
        QCOMPARE(QDir(dataHome + QStringLiteral("/xinghe")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("data")});

        const Run books = run(QDir(m_root).filePath(QStringLiteral("usr/bin/xinghe-books")),
                              {QStringLiteral("list"), learnerDir}, env);
        QCOMPARE(books.status, 0);
        const QStringList titles{QStringLiteral("初中英语词汇"),     QStringLiteral("高中英语词汇"),
                                 QStringLiteral("大学英语四级词汇"), QStringLiteral("大学英语六级词汇"),
                                 QStringLiteral("考研英语词汇"),     QStringLiteral("托福词汇"),
                                 QStringLiteral("雅思词汇"),         QStringLiteral("GRE词汇")};
        for (qsizetype i = 0; i < titles.size(); ++i) {
            const QString line = QStringLiteral("%1. %2：").arg(i + 1).arg(titles.at(i));
            QVERIFY2(books.output.contains(line), qPrintable(books.output));
        }
        // The installed book tool finds the installed lists: the new folder lacks none of them.
        const Run addBundled = run(QDir(m_root).filePath(QStringLiteral("usr/bin/xinghe-books")),
                                   {QStringLiteral("add"), learnerDir, QStringLiteral("--bundled")}, env);
        QVERIFY2(addBundled.status == 0 && addBundled.output.contains(QStringLiteral("没有添加")),
                 qPrintable(addBundled.output));

        // A second start keeps the learner's folder as it is.
        const QMap<QString, QByteArray> before = fileBytes(learnerDir);
        const Run second = startUntilFirstWord(program, env, home, speechLog);
        QVERIFY2(second.status == 0, qPrintable(second.output));
        QCOMPARE(fileBytes(learnerDir).keys(), before.keys());
        QCOMPARE(fileBytes(learnerDir).value(QStringLiteral("books.dat")), before.value(QStringLiteral("books.dat")));
    }
};

QTEST_GUILESS_MAIN(PackageTest)
#include "PackageTest.moc"
