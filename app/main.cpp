// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 星河记词: the program start. Reads the command line, checks the data folder, then shows the
// study window.
#include "EndSignals.h"
#include "FrmMain.h"
#include "MessageBoxes.h"
#include "Program.h"
#include "SingleProgram.h"
#include "app/Version.h"
#include "help/UrlOpener.h"
#include "look/Look.h"
#include "record/Clock.h"
#include "speech/SpeechLog.h"
#include "speech/Voices.h"
#include "speech/Waiter.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv) {
    using namespace xinghe;

    // Options first, so --help and --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const ProgramOptions options = ParseOptions(arguments);
    if (!options.error.isEmpty()) {
        print(stderr, QStringLiteral("xinghe：") + options.error + QStringLiteral("\n用 xinghe --help 查看用法。\n"));
        return 2;
    }
    const DataFolderChoice dataFolder =
        ChooseDataFolder(options, ProgramDir(arguments.value(0)),
                         LearnerDataHome(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()));
    if (options.help) {
        print(stdout, UsageText() + QLatin1Char('\n') + DataFolderNote(dataFolder));
        return 0;
    }
    if (options.version) {
        print(stdout, VersionText());
        return 0;
    }

    // Qt reads -platform from the command line it is given; the learner's own command line
    // never holds it, as the options above would have refused it.
    std::vector<char*> qtArguments(argv, argv + argc);
    char platformOption[] = "-platform";
    QByteArray platform =
        ChoosePlatform(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                       qEnvironmentVariable("DISPLAY"), XcbPluginFound())
            .toLatin1();
    if (!platform.isEmpty()) {
        qtArguments.push_back(platformOption);
        qtArguments.push_back(platform.data());
    }
    int qtArgumentCount = int(qtArguments.size());
    qtArguments.push_back(nullptr);

    QApplication app(qtArgumentCount, qtArguments.data());
    QApplication::setApplicationName(QStringLiteral("xinghe"));
    QApplication::setApplicationVersion(ProgramVersion);
    look::installDefaultFont();
    QApplication::setWindowIcon(look::appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(XINGHE_APP_ID));

    QtMessageBoxes boxes;
    if (const int status = PrepareDataFolder(dataFolder, boxes); status != 0) {
        return status;
    }
    const QString dataDir = dataFolder.dir;
    if (const int status = CheckStartFolder(dataDir, boxes); status != 0) {
        return status;
    }
    // Held until the program ends: no second program writes the folder meanwhile.
    SingleProgram single(dataDir);
    if (const std::optional<int> status = ClaimDataFolder(single, boxes)) {
        return *status;
    }

    // The engine starts in Register, after the window is shown.
    std::unique_ptr<SpeechEngine> speech =
        MakeVoiceEngine(options.voice, options.silent ? VoiceEngine::Output::Silent : VoiceEngine::Output::Automatic);
    if (!options.speechLog.isEmpty()) {
        speech = std::make_unique<SpeechLog>(std::move(speech), options.speechLog);
    }

    EventLoopWaiter waiter;
    DesktopUrlOpener opener;
    SystemClock clock;
    FrmMain window(dataDir, *speech, boxes, waiter, opener, clock);
    QObject::connect(&single, &SingleProgram::showRequested, &window, [&window] { BringToFront(window); });
    window.startUp();
    // From here on, the session ending, a closed terminal or Ctrl+C ends the program as closing
    // its window does (before, nothing is under way that it could lose).
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endRequested, &window, [&window] {
        if (!window.onEndRequested()) {
            std::_Exit(0);
        }
    });
    return QApplication::exec();
}
