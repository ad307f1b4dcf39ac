// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One program per data folder. Where another process matters the real programs run: a second
// start on a folder in use brings the first window to the front and ends quietly, the book tool
// does not write a folder in use, and a folder held by a killed program is taken over.

#include "support/StudyWindow.h"

#include "app/Program.h"
#include "app/SingleProgram.h"
#include "data/FolderLock.h"
#include "data/RecordFile.h"
#include "record/History.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <cstdio>

using namespace xinghe;
using namespace xinghe::test;

namespace {

const QString Program = QStringLiteral(XINGHE_PROGRAM);
const QString BookTool = QStringLiteral(XINGHE_BOOKS_TOOL);

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

// The programs run as in a desktop session, which has its own runtime folder (Qt complains on
// standard error without one).
QProcessEnvironment sessionEnvironment() {
    static QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

Finished runToEnd(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(sessionEnvironment());
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    Finished run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not end");
        return run;
    }
    run.ms = clock.elapsed();
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

/** The study program on a data folder, running until the test ends or kills it. */
class RunningProgram {
  public:
    explicit RunningProgram(const QString& dir) : m_dir(dir) {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.setProcessEnvironment(sessionEnvironment());
        m_process.start(Program, {QStringLiteral("--data"), dir, QStringLiteral("--silent")});
        m_process.waitForStarted();
    }
    ~RunningProgram() { kill(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Waits until the program holds the folder and listens for later starts.
    bool serving() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && m_process.state() != QProcess::NotRunning) {
            if (Listening(ServerNameFor(m_dir))) {
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }
    // Still running a moment after the question.
    bool running() { return m_process.state() == QProcess::Running && !m_process.waitForFinished(500); }
    int exitCode() const { return m_process.exitCode(); }
    QString ending() const {
        return QStringLiteral("ended with status %1 (%2)")
            .arg(m_process.exitCode())
            .arg(m_process.exitStatus() == QProcess::NormalExit ? QStringLiteral("normal") : QStringLiteral("crash"));
    }
    // Asked to end as the desktop session asks (SIGTERM); true once it has ended normally.
    bool terminate() {
        m_process.terminate();
        return m_process.waitForFinished(60000) && m_process.exitStatus() == QProcess::NormalExit;
    }
    // Killed as a crash would end it: the lock file stays behind.
    void kill() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

  private:
    QString m_dir;
    QProcess m_process;
};

// Every file of the folder with its bytes, the lock file left out.
QMap<QString, QByteArray> dataFiles(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() == FolderLockFileName) {
            continue;
        }
        QFile file(path);
        files.insert(it.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

void writeFileChangedAt(const QString& path, const QDateTime& changed) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("half");
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
}

} // namespace

class SingleProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void secondStart_showsTheFirstAndEndsQuietly_andAKilledProgramsFolderIsTakenOver() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        RunningProgram first(w.data.dir());
        QVERIFY(first.serving());

        const Finished second = runToEnd(Program, {QStringLiteral("--data"), w.data.dir(), QStringLiteral("--silent")});
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.out, QString());
        QCOMPARE(second.err, QString());
        QVERIFY2(first.running(), qPrintable(first.ending()));

        // A crash leaves the lock file; the next start takes the folder all the same.
        first.kill();
        QVERIFY(QFile::exists(w.data.path(FolderLockFileName)));
        RunningProgram third(w.data.dir());
        QVERIFY(third.serving());
        FolderLock probe(w.data.dir());
        QCOMPARE(probe.tryTake(), FolderLock::State::InUse);
    }

    // The session's end ends the program as closing its window does: the time spent in the
    // activity under way is recorded, and the folder is let go.
    void endSignal_endsAsClosingTheWindowDoes() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        RunningProgram program(w.data.dir());
        QVERIFY(program.serving());
        QThread::msleep(1500); // a second at least in the learn mode it starts in
        QVERIFY2(program.terminate(), qPrintable(program.ending()));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!QFile::exists(w.data.path(FolderLockFileName)));
        QFile record(w.data.path(HistoryFileName));
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = record.readAll().split('\n');
        QVERIFY2(lines.size() >= 2 && lines.at(lines.size() - 2).contains("\t用时\t"), lines.join('|').constData());
    }

    void bookTool_writesOnlyAFolderNotInUse() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        const QString list = w.tmp.filePath(QStringLiteral("list.tsv"));
        QFile listFile(list);
        QVERIFY(listFile.open(QIODevice::WriteOnly));
        listFile.write("apple\t苹果\n");
        listFile.close();
        const QStringList add{QStringLiteral("add"), w.data.dir(), QStringLiteral("新书"), list};

        RunningProgram program(w.data.dir());
        QVERIFY(program.serving());
        const QMap<QString, QByteArray> before = dataFiles(w.data.dir());
        Finished run = runToEnd(BookTool, add);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(
            run.err,
            QStringLiteral("xinghe-books：%1：星河记词正在使用这个数据文件夹，请先关闭星河记词（点“下次再来”）再写入\n")
                .arg(QDir::cleanPath(w.data.dir())));
        QCOMPARE(dataFiles(w.data.dir()), before);
        // Reading needs no lock.
        QCOMPARE(runToEnd(BookTool, {QStringLiteral("list"), w.data.dir()}).exitCode, 0);

        program.kill();
        run = runToEnd(BookTool, add);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(ReadBookList(w.data.dir()).value().titles.size(), 2);
        QVERIFY(!QFile::exists(w.data.path(FolderLockFileName))); // released when the tool ended
    }

    // Another process holds the folder and listens for nothing (as the book tool while it writes,
    // here this test itself): the start says so and ends.
    void folderHeldByAProcessWithoutWindow_isToldAndEnds() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        FolderLock other(w.data.dir());
        QCOMPARE(other.tryTake(), FolderLock::State::Held);

        SingleProgram single(w.data.dir());
        const std::optional<int> status = ClaimDataFolder(single, w.boxes);
        QCOMPARE(status, std::optional<int>(1));
        QCOMPARE(w.boxes.shown.size(), 1);
        QCOMPARE(w.boxes.shown[0].title, QStringLiteral("系统提示"));
        QCOMPARE(w.boxes.shown[0].text,
                 QStringLiteral("星河记词已经在使用这个数据文件夹\n") + QDir::cleanPath(w.data.dir()));
    }

    void laterStart_asksTheFirstToShowItsWindow() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        SingleProgram first(w.data.dir());
        QCOMPARE(first.start(), SingleProgram::Start::First);
        QSignalSpy shown(&first, &SingleProgram::showRequested);

        // Another name for the same folder reaches the same program.
        SingleProgram later(w.data.dir() + QStringLiteral("/../data/"));
        QCOMPARE(later.start(std::chrono::milliseconds(0)), SingleProgram::Start::ShownOther);
        QVERIFY(shown.wait(5000));
        QCOMPARE(shown.size(), 1);
    }

    // Brought to the front from background reading, the window is restored, which ends the
    // reading as the learner's own restore does.
    void bringToFront_restoresAMinimisedWindow() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        w.start();
        w.window->onCmdReadWordsClicked();
        QVERIFY(w.window->isMinimized());
        QVERIFY(w.session().readingAloud);

        BringToFront(*w.window);
        QVERIFY(!w.window->isMinimized());
        QVERIFY(!w.session().readingAloud);
    }

    // Holding the folder, the start removes what killed writes left long ago, and only that.
    void claim_removesOldTemporaryFilesOnly() {
        StudyWindow w;
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        const QDateTime now = QDateTime::currentDateTime();
        const QString old = w.data.path(QStringLiteral(".shar.dat.0123456789abcdef.tmp"));
        const QString young = w.data.path(QStringLiteral(".d1.dat.0123456789abcdef.tmp"));
        writeFileChangedAt(old, now.addSecs(-11 * 60));
        writeFileChangedAt(young, now.addSecs(-5 * 60));

        SingleProgram single(w.data.dir());
        QCOMPARE(ClaimDataFolder(single, w.boxes), std::nullopt);
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(young));
        QVERIFY(w.boxes.shown.isEmpty());
    }
};

QTEST_MAIN(SingleProgramTest)
#include "SingleProgramTest.moc"
