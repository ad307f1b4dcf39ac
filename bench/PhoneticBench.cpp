// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A unit's phonetics beside the loading of the unit, on the bundled data folder the build makes
// (its eight books and the phonetic file of all their words): the window looks the phonetics up on
// every unit load, so the lookup should cost less than the load.
//   xinghe-phonetic-bench [benchmark options]
#include "RegisterEach.h"
#include "data/PhoneticFile.h"
#include "data/WordBook.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace xinghe;

namespace {

const QString DataDir = QStringLiteral(XINGHE_BUNDLED_DATA);

/** A unit in the middle of a bundled book and its words. */
struct Unit {
    std::string name;
    QString bookPath;
    int unit = 0;
    QStringList words;
};

// The book's middle unit: the units hold 30 words, the last one fewer.
Unit middleUnit(int bookNo) {
    Unit unit;
    unit.bookPath = QDir(DataDir).filePath(WordBookFileName(bookNo));
    const auto text = ReadBookText(unit.bookPath);
    if (!text.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(text.error().textIn(DataDir)));
        std::exit(1);
    }
    const int units = int(text->count(UnitSeparator));
    unit.unit = (units + 1) / 2;
    for (const WordEntry& entry : UnitEntries(*text, unit.unit)) {
        unit.words.append(entry.eng);
    }
    unit.name = WordBookFileName(bookNo).chopped(4).toStdString(); // "d3"
    return unit;
}

void loadUnit(benchmark::State& state, const Unit* unit) {
    for (auto _ : state) {
        auto entries = ReadUnitEntries(unit->bookPath, unit->unit);
        if (!entries.ok()) {
            return state.SkipWithError("ReadUnitEntries");
        }
        benchmark::DoNotOptimize(entries);
    }
}

// As the window asks on every unit load after the first: the file is kept, only checked unchanged.
void unitPhonetics(benchmark::State& state, const Unit* unit) {
    PhoneticLookup lookup(DataDir);
    for (auto _ : state) {
        auto phonetics = lookup.phonetics(unit->words);
        if (!phonetics.ok()) {
            return state.SkipWithError("PhoneticLookup");
        }
        benchmark::DoNotOptimize(phonetics);
    }
}

// The first unit load of a run: the file is read.
void firstUnitPhonetics(benchmark::State& state, const Unit* unit) {
    for (auto _ : state) {
        PhoneticLookup lookup(DataDir);
        auto phonetics = lookup.phonetics(unit->words);
        if (!phonetics.ok()) {
            return state.SkipWithError("PhoneticLookup");
        }
        benchmark::DoNotOptimize(phonetics);
    }
}

/** Prints the usual table, then each book's lookup (the file kept) over its unit load. */
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            } else if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                m_medians.try_emplace(run.run_name.function_name, run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-6s %10s %15s %16s %7s %6s\n", "book", "load (us)", "phonetics (us)", "first time (us)",
                    "ratio", "goal");
        for (const auto& [name, load] : m_medians) {
            if (name.rfind("LoadUnit/", 0) != 0) {
                continue;
            }
            const std::string book = name.substr(std::string("LoadUnit/").size());
            const auto phonetics = m_medians.find("UnitPhonetics/" + book);
            const auto first = m_medians.find("FirstUnitPhonetics/" + book);
            if (phonetics == m_medians.end() || first == m_medians.end() || load <= 0) {
                continue;
            }
            const double ratio = phonetics->second / load;
            std::printf("%-6s %10.1f %15.1f %16.1f %7.2f %6s\n", book.c_str(), load, phonetics->second, first->second,
                        ratio, ratio < 1 ? "met" : "MISSED");
        }
    }

  private:
    std::map<std::string, double> m_medians; // real time per iteration, in the benchmark's unit
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!QFileInfo::exists(QDir(DataDir).filePath(PhoneticFileName))) {
        std::fprintf(stderr,
                     "%s has no %s: made before the phonetics came; add them with xinghe-books add %s --bundled\n",
                     qPrintable(DataDir), qPrintable(PhoneticFileName), qPrintable(DataDir));
        return 1;
    }
    std::vector<Unit> units;
    for (int bookNo = 1; QFileInfo::exists(QDir(DataDir).filePath(WordBookFileName(bookNo))); ++bookNo) {
        units.push_back(middleUnit(bookNo));
    }
    using Fn = void (*)(benchmark::State&, const Unit*);
    const std::pair<const char*, Fn> benches[] = {
        {"LoadUnit", loadUnit}, {"UnitPhonetics", unitPhonetics}, {"FirstUnitPhonetics", firstUnitPhonetics}};
    bench::RegisterEach(units, benches);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
