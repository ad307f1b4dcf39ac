// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A long session in the study window (offscreen, recorded speech): learn and test answers by the
// thousand on a bundled book, typed key by key, with a wrong answer now and then so that the
// difficult-word section fills and empties, and browse ticks between them. Shows that resident memory stays flat and
// that the word book is intact at the end.
//
//   soak-run BOOKS_DIR [ANSWERS]
#include "data/DataFolder.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "support/StudyWindow.h"
#include "tools/BookTool.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

#include <unistd.h>

using namespace xinghe;
using namespace xinghe::test;

namespace {

void print(const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

long residentKiB() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

template <typename W> W* child(QWidget* window, const char* name) {
    auto* found = window->findChild<W*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no control %s", name);
    }
    return found;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        print(QStringLiteral("usage: soak-run BOOKS_DIR [ANSWERS]"));
        return 2;
    }
    const int answers = args.size() > 2 ? args[2].toInt() : 10000;

    StudyWindow study;
    const QString dir = study.data.dir();
    if (!BookTool::NewDataFolder(dir, QStringLiteral("开源")).ok() ||
        !BookTool::AddBook(dir, QStringLiteral("初中英语词汇"), args[1] + QStringLiteral("/zk.tsv"), 30).ok()) {
        print(QStringLiteral("cannot make the data folder"));
        return 2;
    }
    const QString bookPath = dir + QStringLiteral("/d1.dat");
    const QByteArray bookBefore = ScrambledFile::read(bookPath).value();

    FrmMain& window = study.start();
    auto* input = child<QLineEdit>(&window, "txtInput");
    auto* shown = child<QLineEdit>(&window, "txtEng");
    auto* cmdTest = child<QPushButton>(&window, "cmdTest");

    long startKiB = 0;
    int learnAnswers = 0, testAnswers = 0, wrong = 0, browseTicks = 0, tests = 0, learnSinceTest = 0;
    const int warmUp = answers / 10;
    for (int i = 0; i < answers; ++i) {
        if (i == warmUp) {
            startKiB = residentKiB();
        }
        const StudySession& s = window.session();
        if (s.studyMode == StudyMode::Learn) {
            // After every 40 learn answers, a test of the unit.
            if (learnSinceTest >= 40 && s.wordCount > 0) {
                learnSinceTest = 0;
                cmdTest->click();
                ++tests;
            }
        }
        QString word;
        if (s.studyMode == StudyMode::Test) {
            // Every ninth test answer is wrong: the word goes to the difficult-word section.
            word = (testAnswers % 9 == 4) ? QStringLiteral("wrong") : window.testRun().asked().eng;
            wrong += testAnswers % 9 == 4 ? 1 : 0;
            ++testAnswers;
        } else {
            word = shown->text();
            ++learnAnswers;
            ++learnSinceTest;
        }
        input->clear();
        QTest::keyClicks(input, word);
        QTest::keyClick(input, Qt::Key_Return);
        // After every 50 answers, the unit is browsed for 20 ticks and learning goes on.
        if (i % 50 == 49) {
            window.onCmdWordsClicked();
            for (int tick = 0; tick < 20; ++tick) {
                window.onTimerWordsTimeout();
                ++browseTicks;
            }
            window.onCmdLearnClicked();
            learnSinceTest = 0;
        }
        // The fakes keep what they were given; they are no part of the window's memory.
        study.speech.clear();
        study.boxes.clear();
        study.waiter.sleeps.clear();
        QCoreApplication::processEvents();
    }
    const long endKiB = residentKiB();

    // The book: the units byte for byte as before, a section that parses, a folder that starts.
    const QByteArray bookAfter = ScrambledFile::read(bookPath).value();
    const qsizetype unitsEnd = bookBefore.size(); // the units and an empty section
    const bool unitsKept = bookAfter.first(qMin(unitsEnd, bookAfter.size())) == bookBefore;
    const auto text = ReadBookText(bookPath);
    const bool folderOk = CheckDataFolder(dir, Strictness::Lenient).isEmpty() && text.ok();
    const int hardWords = text.ok() ? int(UnitEntries(*text, 32767).size()) : -1;
    const bool sectionWhole =
        text.ok() && (HardSectionEmpty(*text) || QStringView(*text).chopped(1).endsWith(EntrySeparator));

    print(QStringLiteral("answers %1 (learn %2, test %3, wrong %4), tests started %5, browse ticks %6")
              .arg(answers)
              .arg(learnAnswers)
              .arg(testAnswers)
              .arg(wrong)
              .arg(tests)
              .arg(browseTicks));
    print(QStringLiteral("resident memory after %1 answers %2 KiB, at the end %3 KiB, growth %4 KiB")
              .arg(warmUp)
              .arg(startKiB)
              .arg(endKiB)
              .arg(endKiB - startKiB));
    print(QStringLiteral("word book: units kept %1, difficult words %2, section whole %3, folder check %4")
              .arg(unitsKept ? QStringLiteral("yes") : QStringLiteral("NO"))
              .arg(hardWords)
              .arg(sectionWhole ? QStringLiteral("yes") : QStringLiteral("NO"))
              .arg(folderOk ? QStringLiteral("passes") : QStringLiteral("FAILS")));
    const bool flat = endKiB - startKiB <= 2048;
    return flat && unitsKept && sectionWhole && folderOk ? 0 : 1;
}
