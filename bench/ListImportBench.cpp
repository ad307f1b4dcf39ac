// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Importing the GRE list (books/gre.tsv, about 7,500 words) as a learner's file of each format,
// split into its parts: the list reader alone, the book tool's preparation (reader, code page
// 936 and length checks, the book's text), the word-book write (encoding the text to code page
// 936 and writing d1.dat, shar.dat and books.dat through the atomic writer, as `add` does), and
// the whole `add`. The CSV, Anki and KVTML files are made by the list writers in the set-up.
// Beside them, what no reader of a format can go below: turning the file's UTF-8 into text, and
// for KVTML one pass of the XML parser over the file, doing nothing with what it reads.
//   xinghe-lists-bench [benchmark options]
#include "data/AtomicFile.h"
#include "data/CodePage.h"
#include "data/RecordFile.h"
#include "data/WholeFile.h"
#include "data/WordBook.h"
#include "lists/WordList.h"
#include "tools/BookTool.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace xinghe;

namespace {

struct Fixture {
    QTemporaryDir temp;
    QMap<lists::Format, QByteArray> files;
    QMap<lists::Format, QString> paths;
    QString text; // the word book's stored text, the same for every format
    int units = 0;
};

[[noreturn]] void Die(const QString& why) {
    std::fprintf(stderr, "xinghe-lists-bench: %s\n", qPrintable(why));
    std::exit(1);
}

Fixture& TheFixture() {
    static Fixture* fixture = [] {
        auto* made = new Fixture;
        const QString gre = QStringLiteral(XINGHE_BOOKS_DIR "/gre.tsv");
        auto bytes = ReadWholeFile(gre);
        if (!bytes.ok()) {
            Die(bytes.error().text());
        }
        lists::ImportOptions options;
        options.format = lists::Format::Tsv;
        auto list = lists::ReadList(*bytes, options);
        if (!list.ok()) {
            Die(list.error().reason);
        }
        lists::ExportBook book;
        book.title = QStringLiteral("GRE词汇");
        for (qsizetype i = 0; i < list->units.size(); ++i) {
            book.units.append(lists::ExportUnit{int(i + 1), false, list->units.at(i).entries});
        }
        made->files.insert(lists::Format::Tsv, *bytes);
        for (const lists::Format format : {lists::Format::Csv, lists::Format::Anki, lists::Format::Kvtml}) {
            auto written = lists::WriteList(book, format);
            if (!written.ok()) {
                Die(written.error().reason);
            }
            made->files.insert(format, *written);
        }
        for (auto it = made->files.cbegin(); it != made->files.cend(); ++it) {
            const QString path = QDir(made->temp.path()).filePath(QStringLiteral("gre.") + lists::FormatName(it.key()));
            if (Status status = WriteFileAtomic(path, it.value()); !status.ok()) {
                Die(status.error().text());
            }
            made->paths.insert(it.key(), path);
        }
        auto prepared = BookTool::PrepareBook(*bytes, gre, options, false);
        if (!prepared.ok()) {
            Die(prepared.error().text());
        }
        made->text = prepared->text;
        made->units = prepared->book.units;
        return made;
    }();
    return *fixture;
}

lists::ImportOptions OptionsFor(lists::Format format) {
    lists::ImportOptions options;
    options.format = format;
    return options;
}

// A new data folder for `add`, made while the clock is stopped.
QString NewFolder(benchmark::State& state) {
    static int made = 0;
    state.PauseTiming();
    const QString dir = QDir(TheFixture().temp.path()).filePath(QStringLiteral("data%1").arg(++made));
    if (Status status = BookTool::NewDataFolder(dir, QStringLiteral("测试版")); !status.ok()) {
        Die(status.error().text());
    }
    state.ResumeTiming();
    return dir;
}

void BM_Reader(benchmark::State& state, lists::Format format) {
    const QByteArray& bytes = TheFixture().files.value(format);
    const lists::ImportOptions options = OptionsFor(format);
    for (auto _ : state) {
        auto list = lists::ReadList(bytes, options);
        if (!list.ok() || list->entryCount < 7000) {
            Die(QStringLiteral("the reader lost the list"));
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Utf8Floor(benchmark::State& state, lists::Format format) {
    const QByteArray& bytes = TheFixture().files.value(format);
    for (auto _ : state) {
        QString text = QString::fromUtf8(bytes);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_XmlFloor(benchmark::State& state) {
    const QByteArray& bytes = TheFixture().files.value(lists::Format::Kvtml);
    for (auto _ : state) {
        QXmlStreamReader xml(bytes);
        qint64 tokens = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
        if (xml.hasError()) {
            Die(xml.errorString());
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Prepare(benchmark::State& state, lists::Format format) {
    const QByteArray& bytes = TheFixture().files.value(format);
    const lists::ImportOptions options = OptionsFor(format);
    for (auto _ : state) {
        auto prepared = BookTool::PrepareBook(bytes, QStringLiteral("gre"), options, false);
        if (!prepared.ok() || prepared->text != TheFixture().text) {
            Die(QStringLiteral("the preparation gave another book"));
        }
        benchmark::DoNotOptimize(prepared);
    }
}

// What `add` does once the book's text is ready: encode it, write the word book, the unit count
// and the title list.
void BM_WordBookWrite(benchmark::State& state) {
    const Fixture& fixture = TheFixture();
    const QString title = QStringLiteral("GRE词汇");
    for (auto _ : state) {
        const QString dir = NewFolder(state);
        auto plain = CodePage936::encode(fixture.text);
        auto books = ReadWholeFile(QDir(dir).filePath(BooksFileName));
        auto record = EncodeStringRecord(title);
        if (!plain.ok() || !books.ok() || !record.ok()) {
            Die(QStringLiteral("the write's set-up failed"));
        }
        const QByteArray newBooks = WithTitleAdded(*books, 0, *record);
        if (!ScrambledFile::writeAtomic(QDir(dir).filePath(WordBookFileName(1)), *plain).ok() ||
            !WriteShar(dir, UnitCount(1), qint16(fixture.units)).ok() ||
            !WriteFileAtomic(QDir(dir).filePath(BooksFileName), newBooks).ok()) {
            Die(QStringLiteral("the write failed"));
        }
    }
}

void BM_Add(benchmark::State& state, lists::Format format) {
    const QString path = TheFixture().paths.value(format);
    const lists::ImportOptions options = OptionsFor(format);
    for (auto _ : state) {
        const QString dir = NewFolder(state);
        auto added = BookTool::AddBook(dir, QStringLiteral("GRE词汇"), path, options);
        if (!added.ok() || added->units != TheFixture().units) {
            Die(added.ok() ? QStringLiteral("another book was added") : added.error().text());
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Reader, tsv, lists::Format::Tsv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reader, csv, lists::Format::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reader, anki, lists::Format::Anki)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reader, kvtml, lists::Format::Kvtml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Floor, tsv, lists::Format::Tsv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Floor, csv, lists::Format::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Floor, anki, lists::Format::Anki)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Floor, kvtml, lists::Format::Kvtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prepare, tsv, lists::Format::Tsv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prepare, csv, lists::Format::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prepare, anki, lists::Format::Anki)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Prepare, kvtml, lists::Format::Kvtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordBookWrite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Add, tsv, lists::Format::Tsv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Add, csv, lists::Format::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Add, anki, lists::Format::Anki)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Add, kvtml, lists::Format::Kvtml)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
