// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Word-book and schedule operations beside plain file access of the same file, so the ratio
// shows what the decoding, parsing and safe rewriting cost. Builds its own data folders:
//   xinghe-bench [benchmark options]
#include "RegisterEach.h"
#include "data/AtomicFile.h"
#include "data/CodePage.h"
#include "data/WordBook.h"
#include "schedule/RepeatOrder.h"
#include "schedule/UnitSchedule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace xinghe;

namespace {

/** One book in a data folder of its own (each folder has one schedule file). */
struct Book {
    std::string name;
    QString dir;
    QString path;
    qint16 unitCount = 0;
    QByteArray stored;         // the word book's file bytes, to restore after a change
    WordEntry hard;            // an entry of the difficult-word section
    QByteArray scheduleStored; // UnitStr.dat as made new
};

QByteArray gbk(const QString& text) {
    Result<QByteArray> bytes = CodePage936::encode(text);
    return bytes.ok() ? bytes.value() : QByteArray();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/**
 * Writes a word book of `entries` in units of `unitSize`, with a difficult-word section of 49
 * entries (one below full, so an append still adds), and a new schedule beside it. Entries the
 * code page cannot hold are left out.
 */
Book makeBook(const std::string& name, const QString& dir, const QList<WordEntry>& entries, int unitSize) {
    Book book;
    book.name = name;
    book.dir = dir;
    book.path = QDir(dir).filePath(WordBookFileName(1));
    QDir().mkpath(dir);

    const QByteArray entrySep = gbk(EntrySeparator);
    const QByteArray unitSep = gbk(UnitSeparator);
    QByteArray plain;
    int inUnit = 0;
    int skipped = 0;
    for (const WordEntry& e : entries) {
        const QByteArray eng = gbk(e.eng);
        const QByteArray chn = gbk(e.chn);
        if (eng.isEmpty() || chn.isEmpty()) {
            ++skipped;
            continue;
        }
        plain += eng + entrySep + chn + entrySep;
        if (++inUnit == unitSize) {
            plain += unitSep;
            ++book.unitCount;
            inUnit = 0;
        }
    }
    if (inUnit > 0) {
        plain += unitSep;
        ++book.unitCount;
    }
    for (int i = 1; i <= MaxHardEntries - 1; ++i) {
        book.hard = {QStringLiteral("hardword%1").arg(i), QStringLiteral("难词%1\r\n第二行").arg(i)};
        plain += gbk(book.hard.eng) + entrySep + gbk(book.hard.chn) + entrySep;
    }
    if (!ScrambledFile::writeAtomic(book.path, plain).ok()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(book.path));
        std::exit(1);
    }
    book.stored = readAll(book.path);

    const ScheduleContext context{dir, book.path, book.unitCount};
    if (!CreateSchedule(context).ok()) {
        std::fprintf(stderr, "cannot write the schedule in %s\n", qPrintable(dir));
        std::exit(1);
    }
    book.scheduleStored = readAll(QDir(dir).filePath(ScheduleFileName));
    std::fprintf(stderr, "%s: %lld bytes, %d units, schedule of %lld bytes%s\n", name.c_str(),
                 static_cast<long long>(book.stored.size()), int{book.unitCount},
                 static_cast<long long>(book.scheduleStored.size()),
                 skipped > 0 ? qPrintable(QStringLiteral(", %1 entries left out").arg(skipped)) : "");
    return book;
}

// books/cet4.tsv: UTF-8, "english<TAB>meaning" a line; "\n" in a meaning is a line break, which
// a word book stores as CR LF.
QList<WordEntry> cet4Entries() {
    const QByteArray tsv = readAll(QStringLiteral(XINGHE_BOOKS_DIR "/cet4.tsv"));
    QList<WordEntry> entries;
    for (const QByteArray& line : tsv.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) {
            continue;
        }
        QString chn = QString::fromUtf8(line.mid(tab + 1));
        chn.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        entries.append({QString::fromUtf8(line.left(tab)), chn});
    }
    return entries;
}

QList<WordEntry> generatedEntries(int n) {
    QList<WordEntry> entries;
    entries.reserve(n);
    for (int i = 1; i <= n; ++i) {
        entries.append({QStringLiteral("word%1").arg(i), QStringLiteral("n. 释义%1，词条\r\nv. 第二个意思").arg(i)});
    }
    return entries;
}

void fail(benchmark::State& state, const char* what) {
    state.SkipWithError(what);
}

// --- plain file access: the yardsticks ---

void plainRead(benchmark::State& state, const Book* book) {
    for (auto _ : state) {
        QFile file(book->path);
        if (!file.open(QIODevice::ReadOnly)) {
            return fail(state, "open");
        }
        benchmark::DoNotOptimize(file.readAll());
    }
}

// Read the whole file and write it back through WriteFileAtomic (a temporary file, synced, renamed
// over the file, the folder synced): what any safe rewrite costs.
bool plainRewrite(const QString& path) {
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        bytes = file.readAll();
    }
    return WriteFileAtomic(path, bytes).ok();
}

void plainRewriteBench(benchmark::State& state, const Book* book) {
    for (auto _ : state) {
        if (!plainRewrite(book->path)) {
            return fail(state, "rewrite");
        }
    }
}

// What an advance of the schedule touches: the word book read, the schedule rewritten.
void plainScheduleAdvance(benchmark::State& state, const Book* book) {
    const QString schedule = QDir(book->dir).filePath(ScheduleFileName);
    for (auto _ : state) {
        QFile file(book->path);
        if (!file.open(QIODevice::ReadOnly)) {
            return fail(state, "open");
        }
        benchmark::DoNotOptimize(file.readAll());
        if (!plainRewrite(schedule)) {
            return fail(state, "rewrite");
        }
    }
}

// --- the operations ---

// LoadUnitWords as the window does it: only the last unit's bytes are decoded.
void loadUnitWords(benchmark::State& state, const Book* book) {
    for (auto _ : state) {
        Result<QList<WordEntry>> words = ReadUnitEntries(book->path, book->unitCount);
        if (!words) {
            return fail(state, "ReadUnitEntries");
        }
        benchmark::DoNotOptimize(words);
        benchmark::DoNotOptimize(RepeatOrder(static_cast<int>(words->size())));
    }
}

// The same words through the whole decoded text, for comparison.
void wholeTextUnit(benchmark::State& state, const Book* book) {
    for (auto _ : state) {
        Result<QString> text = ReadBookText(book->path);
        if (!text) {
            return fail(state, "ReadBookText");
        }
        QList<WordEntry> words = UnitEntries(text.value(), book->unitCount);
        benchmark::DoNotOptimize(words);
    }
}

void appendHardEntry(benchmark::State& state, const Book* book) {
    const QString eng = QStringLiteral("newhardword");
    const QString chn = QStringLiteral("新难词");
    for (auto _ : state) {
        Result<HardAppend> added = AppendHardEntry(book->path, eng, chn);
        if (!added || added.value() != HardAppend::Added) {
            return fail(state, "AppendHardEntry");
        }
        state.PauseTiming();
        writeAll(book->path, book->stored);
        state.ResumeTiming();
    }
}

void deleteHardEntry(benchmark::State& state, const Book* book) {
    for (auto _ : state) {
        Result<int> removed = DeleteHardEntry(book->path, book->hard.eng, book->hard.chn);
        if (!removed || removed.value() != 1) {
            return fail(state, "DeleteHardEntry");
        }
        state.PauseTiming();
        writeAll(book->path, book->stored);
        state.ResumeTiming();
    }
}

void updateScheduleNext(benchmark::State& state, const Book* book) {
    const ScheduleContext context{book->dir, book->path, book->unitCount};
    const QString schedule = QDir(book->dir).filePath(ScheduleFileName);
    for (auto _ : state) {
        Result<ScheduleReading> reading = UpdateSchedule(context, ScheduleMove::Next, true);
        if (!reading || reading->unit != 2) {
            return fail(state, "UpdateSchedule");
        }
        state.PauseTiming();
        writeAll(schedule, book->scheduleStored);
        state.ResumeTiming();
    }
}

/** Prints the usual table, then each operation's time over its yardstick's. */
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        struct Pair {
            const char* operation;
            const char* yardstick;
            double goal; // 0: no goal
        };
        static const Pair pairs[] = {
            {"LoadUnitWords", "PlainRead", 3},      {"ReadBookTextUnitEntries", "PlainRead", 0},
            {"AppendHardEntry", "PlainRead", 0},    {"AppendHardEntry", "PlainRewrite", 0},
            {"DeleteHardEntry", "PlainRewrite", 5}, {"UpdateScheduleNext", "PlainScheduleAdvance", 0},
        };
        // The goal is judged on real time; CPU time leaves out the waits for the disk.
        std::printf("\n%-34s %-22s %10s %10s %6s\n", "operation", "over", "real ratio", "CPU ratio", "goal");
        for (const std::string book : {"cet4", "generated50k"}) {
            for (const Pair& p : pairs) {
                const auto op = m_times.find(std::string(p.operation) + "/" + book + "/real_time");
                const auto base = m_times.find(std::string(p.yardstick) + "/" + book + "/real_time");
                if (op == m_times.end() || base == m_times.end() || base->second.first <= 0 ||
                    base->second.second <= 0) {
                    continue;
                }
                const double real = op->second.first / base->second.first;
                const double cpu = op->second.second / base->second.second;
                std::printf("%-34s %-22s %10.2f %10.2f %6s\n", (std::string(p.operation) + "/" + book).c_str(),
                            p.yardstick, real, cpu, p.goal > 0 ? (real <= p.goal ? "met" : "MISSED") : "-");
            }
        }
    }

  private:
    std::map<std::string, std::pair<double, double>> m_times; // real and CPU time per iteration
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::vector<Book> books = {
        makeBook("cet4", tmp.filePath(QStringLiteral("cet4")), cet4Entries(), 30),
        makeBook("generated50k", tmp.filePath(QStringLiteral("gen")), generatedEntries(50000), 50),
    };

    using Fn = void (*)(benchmark::State&, const Book*);
    const std::pair<const char*, Fn> benches[] = {
        {"PlainRead", plainRead},
        {"LoadUnitWords", loadUnitWords},
        {"ReadBookTextUnitEntries", wholeTextUnit},
        {"AppendHardEntry", appendHardEntry},
        {"PlainRewrite", plainRewriteBench},
        {"DeleteHardEntry", deleteHardEntry},
        {"PlainScheduleAdvance", plainScheduleAdvance},
        {"UpdateScheduleNext", updateScheduleNext},
    };
    bench::RegisterEach(books, benches);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
