// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Kills writes of the data folder at random moments and checks what they leave behind.
//
// For every write the program does (difficult-word section append and removal, schedule advance
// and creation, a shar.dat record, the book tool's `add`) the run prepares a data folder, forks a
// child that does the write, kills it with SIGKILL at a random moment within the write's duration
// and then checks the folder: every file is exactly its old or exactly its new version, the
// folder check accepts it, and the next write of the same kind succeeds and gives exactly the
// expected files, whatever temporary file the kill left. Then each write runs once more in a child
// whose file size limit (RLIMIT_FSIZE) stands for a full disk: it must report the failure and leave
// the old files.
//
//   crash-stress BOOKS_DIR [KILLS] [WORK_DIR]
#include "data/DataFolder.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "schedule/UnitSchedule.h"
#include "tools/BookTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace xinghe;

namespace {

using Clock = std::chrono::steady_clock;
using Files = QMap<QString, QByteArray>; // every file of a folder by name

void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void die(const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::exit(2);
}

Files snapshot(const QString& dir) {
    Files files;
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            die(QStringLiteral("cannot read ") + info.filePath());
        }
        files.insert(info.fileName(), file.readAll());
    }
    return files;
}

void restore(const QString& dir, const Files& files) {
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(dir + QLatin1Char('/') + it.key());
        if (!file.open(QIODevice::WriteOnly) || file.write(*it) != it->size()) {
            die(QStringLiteral("cannot write ") + file.fileName());
        }
    }
}

/** One kind of write: how to prepare its folder and how to do it (an error text, or empty). */
struct Operation {
    QString name;
    QString commitFile; // the file whose new version means the write took effect
    std::function<void(const QString& dir)> prepare;
    std::function<QString(const QString& dir)> run;
};

QString errorText(const DataError& error) {
    return error.text();
}

QString bookPath(const QString& dir) {
    return dir + QStringLiteral("/d1.dat");
}

ScheduleContext scheduleOf(const QString& dir) {
    const qint16 units = ReadShar(dir, UnitCount(1)).valueOr(0);
    return {dir, bookPath(dir), units};
}

QList<Operation> operations(const QString& booksDir) {
    const QString bigList = booksDir + QStringLiteral("/cet4.tsv");
    const QString secondList = booksDir + QStringLiteral("/zk.tsv");
    // A folder of one bundled book (the largest, so that each write takes a while).
    auto base = [bigList](const QString& dir) {
        QDir(dir).removeRecursively();
        if (Status made = BookTool::NewDataFolder(dir, QStringLiteral("开源")); !made) {
            die(errorText(made.error()));
        }
        if (auto added = BookTool::AddBook(dir, QStringLiteral("大学英语四级词汇"), bigList, 30); !added) {
            die(errorText(added.error()));
        }
    };
    auto withHardWords = [base](const QString& dir) {
        base(dir);
        for (const auto& [eng, chn] : {std::pair{u"abandon", u"放弃"}, {u"stress", u"压力"}, {u"zebra", u"斑马"}}) {
            (void)AppendHardEntry(bookPath(dir), QString::fromUtf16(eng), QString::fromUtf16(chn));
        }
    };
    auto withSchedule = [base](const QString& dir) {
        base(dir);
        if (Status made = CreateSchedule(scheduleOf(dir)); !made) {
            die(errorText(made.error()));
        }
    };
    auto status = [](const Status& done) { return done.ok() ? QString() : errorText(done.error()); };

    return {
        {QStringLiteral("AppendHardEntry"), QStringLiteral("d1.dat"), base,
         [](const QString& dir) {
             const auto added = AppendHardEntry(bookPath(dir), QStringLiteral("stress"), QStringLiteral("压力"));
             return added.ok() ? QString() : errorText(added.error());
         }},
        {QStringLiteral("DeleteHardEntry"), QStringLiteral("d1.dat"), withHardWords,
         [](const QString& dir) {
             const auto removed = DeleteHardEntry(bookPath(dir), QStringLiteral("stress"), QStringLiteral("压力"));
             return removed.ok() ? QString() : errorText(removed.error());
         }},
        {QStringLiteral("UpdateSchedule(Next)"), ScheduleFileName, withSchedule,
         [](const QString& dir) {
             const auto reading = UpdateSchedule(scheduleOf(dir), ScheduleMove::Next, false);
             return reading.ok() ? QString() : errorText(reading.error());
         }},
        {QStringLiteral("CreateSchedule"), ScheduleFileName, base,
         [status](const QString& dir) { return status(CreateSchedule(scheduleOf(dir))); }},
        {QStringLiteral("WriteShar"), SharFileName, base,
         [status](const QString& dir) {
             const qint16 hide = ReadShar(dir, HideChn).valueOr(0);
             return status(WriteShar(dir, HideChn, qint16(hide + 1)));
         }},
        {QStringLiteral("xinghe-books add"), BooksFileName, base,
         [secondList](const QString& dir) {
             const auto added = BookTool::AddBook(dir, QStringLiteral("初中英语词汇"), secondList, 30);
             return added.ok() ? QString() : errorText(added.error());
         }},
    };
}

// Runs the write in a child; `limitBytes` sets RLIMIT_FSIZE first. The child sends a byte when
// it starts the write and then the error text, if any. Returns the child's pid and the pipe's
// read end, the start byte already read.
std::pair<pid_t, int> startChild(const Operation& op, const QString& dir, std::optional<rlim_t> limitBytes) {
    int fds[2];
    if (pipe(fds) != 0) {
        die(QStringLiteral("pipe"));
    }
    const pid_t pid = fork();
    if (pid < 0) {
        die(QStringLiteral("fork"));
    }
    if (pid == 0) {
        close(fds[0]);
        if (limitBytes) {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
            const rlimit limit{*limitBytes, *limitBytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const char go = 'g';
        (void)!write(fds[1], &go, 1);
        const QByteArray error = op.run(dir).toUtf8();
        (void)!write(fds[1], error.constData(), size_t(error.size()));
        _exit(error.isEmpty() ? 0 : 1);
    }
    close(fds[1]);
    char go = 0;
    if (read(fds[0], &go, 1) != 1) {
        die(QStringLiteral("the child did not start"));
    }
    return {pid, fds[0]};
}

QByteArray readAll(int fd) {
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, got);
    }
    close(fd);
    return bytes;
}

const QByteArray* fileIn(const Files& files, const QString& name) {
    const auto it = files.constFind(name);
    return it == files.constEnd() ? nullptr : &*it;
}

struct Tally {
    int kills = 0, finishedFirst = 0, foundOld = 0, foundNew = 0, mixed = 0, leftovers = 0, damaged = 0, nextFailed = 0;
};

QString describe(const QString& name, const QByteArray* now, const QByteArray* before, const QByteArray* after) {
    auto size = [](const QByteArray* b) { return b ? QString::number(b->size()) : QStringLiteral("absent"); };
    return QStringLiteral("%1: %2 bytes, old %3, new %4").arg(name, size(now), size(before), size(after));
}

Tally stress(const Operation& op, const QString& work, int kills, std::mt19937& random) {
    const QString ref = work + QStringLiteral("/ref");
    op.prepare(ref);
    const Files s0 = snapshot(ref);
    if (QString error = op.run(ref); !error.isEmpty()) {
        die(op.name + QStringLiteral(": ") + error);
    }
    const Files s1 = snapshot(ref);
    if (QString error = op.run(ref); !error.isEmpty()) {
        die(op.name + QStringLiteral(" again: ") + error);
    }
    const Files s2 = snapshot(ref);
    if (s0 == s1) {
        die(op.name + QStringLiteral(" changes nothing"));
    }
    QStringList names = s0.keys() + s1.keys() + s2.keys();
    names.removeDuplicates();

    // The write's duration, from the child's start byte to its end: the median of a few runs.
    const QString dir = work + QStringLiteral("/dir");
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        restore(dir, s0);
        const auto start = Clock::now();
        auto [pid, fd] = startChild(op, dir, std::nullopt);
        int status = 0;
        waitpid(pid, &status, 0);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        readAll(fd);
    }
    std::sort(times.begin(), times.end());
    const double window = times[times.size() / 2] * 1.25;
    std::uniform_real_distribution<double> delay(0, window);

    Tally tally;
    for (int k = 0; k < kills; ++k) {
        restore(dir, s0);
        auto [pid, fd] = startChild(op, dir, std::nullopt);
        const auto until = Clock::now() + std::chrono::duration<double, std::micro>(delay(random));
        while (Clock::now() < until) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fd);
        ++tally.kills;
        if (!WIFSIGNALED(status)) {
            ++tally.finishedFirst;
        }

        // Every file is its old or its new version; anything else is a leftover of the write.
        const Files now = snapshot(dir);
        bool damaged = false, anyOld = false, anyNew = false;
        for (const QString& name : names) {
            const QByteArray* n = fileIn(now, name);
            const QByteArray* a = fileIn(s0, name);
            const QByteArray* b = fileIn(s1, name);
            auto same = [](const QByteArray* x, const QByteArray* y) { return x == y || (x && y && *x == *y); };
            if (same(a, b)) {
                damaged |= !same(n, a);
                continue;
            }
            if (same(n, a)) {
                anyOld = true;
            } else if (same(n, b)) {
                anyNew = true;
            } else {
                damaged = true;
                print(QStringLiteral("  damaged after kill %1: ").arg(k) + describe(name, n, a, b));
            }
        }
        QStringList leftover;
        for (const QString& name : now.keys()) {
            if (!names.contains(name)) {
                leftover.append(name);
            }
        }
        if (!leftover.isEmpty()) {
            ++tally.leftovers;
        }
        if (const QList<DataError> problems = CheckDataFolder(dir, Strictness::Lenient); !problems.isEmpty()) {
            damaged = true;
            print(QStringLiteral("  folder check refuses after kill %1: ").arg(k) + errorText(problems.first()));
        }
        tally.damaged += damaged ? 1 : 0;
        tally.foundOld += anyOld && !anyNew ? 1 : 0;
        tally.foundNew += anyNew && !anyOld ? 1 : 0;
        tally.mixed += anyOld && anyNew ? 1 : 0;
        if (damaged) {
            continue;
        }

        // The next write: it succeeds, whatever is left over, and gives the next version.
        const bool committed = now.value(op.commitFile) == s1.value(op.commitFile) &&
                               now.contains(op.commitFile) == s1.contains(op.commitFile);
        const QString error = op.run(dir);
        Files next = snapshot(dir);
        for (const QString& name : leftover) {
            next.remove(name);
        }
        if (!error.isEmpty() || next != (committed ? s2 : s1)) {
            ++tally.nextFailed;
            print(QStringLiteral("  the next write after kill %1 %2 (leftovers: %3)")
                      .arg(k)
                      .arg(error.isEmpty() ? QStringLiteral("gave other files") : QStringLiteral("failed: ") + error)
                      .arg(leftover.join(u' ')));
        }
    }
    print(QStringLiteral("%1: %2 kills (write %3 us), %4 killed mid-way, %5 finished first; found old %6, new %7, "
                         "mixed files %8; temporary files left %9; damaged %10; next write failed %11")
              .arg(op.name)
              .arg(tally.kills)
              .arg(qRound(window / 1.25))
              .arg(tally.kills - tally.finishedFirst)
              .arg(tally.finishedFirst)
              .arg(tally.foundOld)
              .arg(tally.foundNew)
              .arg(tally.mixed)
              .arg(tally.leftovers)
              .arg(tally.damaged)
              .arg(tally.nextFailed));
    return tally;
}

// The write with a file size limit far below what it writes: it must fail, say so, and leave the
// old files and nothing else.
bool fullDisk(const Operation& op, const QString& work) {
    const QString dir = work + QStringLiteral("/full");
    op.prepare(dir);
    const Files before = snapshot(dir);
    auto [pid, fd] = startChild(op, dir, rlim_t{10});
    const QString message = QString::fromUtf8(readAll(fd));
    int status = 0;
    waitpid(pid, &status, 0);
    const Files after = snapshot(dir);
    const bool reported = WIFEXITED(status) && WEXITSTATUS(status) == 1 && !message.isEmpty();
    const bool kept = after == before;
    const bool ok = reported && kept && CheckDataFolder(dir, Strictness::Lenient).isEmpty();
    print(QStringLiteral("%1 on a full disk: %2; %3; message: %4")
              .arg(op.name, reported ? QStringLiteral("failure reported") : QStringLiteral("NOT REPORTED"),
                   kept ? QStringLiteral("old files kept") : QStringLiteral("FILES CHANGED"),
                   message.isEmpty() ? QStringLiteral("(none)") : message));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        die(QStringLiteral("usage: crash-stress BOOKS_DIR [KILLS] [WORK_DIR] [OPERATION...]"));
    }
    const int kills = args.size() > 2 ? args[2].toInt() : 1000;
    QTemporaryDir tmp(args.size() > 3 ? args[3] + QStringLiteral("/crash-stress-XXXXXX") : QString());
    if (!tmp.isValid()) {
        die(QStringLiteral("no work folder"));
    }
    const QStringList only = args.mid(4);
    std::mt19937 random(std::random_device{}());

    int damaged = 0, nextFailed = 0, fullDiskFailed = 0;
    for (const Operation& op : operations(args[1])) {
        if (!only.isEmpty() && !only.contains(op.name)) {
            continue;
        }
        const Tally tally = stress(op, tmp.path(), kills, random);
        damaged += tally.damaged;
        nextFailed += tally.nextFailed;
        fullDiskFailed += fullDisk(op, tmp.path()) ? 0 : 1;
    }
    print(QStringLiteral("damaged folders %1, failed next writes %2, full-disk failures %3")
              .arg(damaged)
              .arg(nextFailed)
              .arg(fullDiskFailed));
    return damaged + nextFailed + fullDiskFailed == 0 ? 0 : 1;
}
