#include "Program.h"

#include "MessageBoxes.h"
#include "data/DataFolder.h"
#include "speech/Voices.h"

#include <QCommandLineParser>
#include <QDir>

namespace xinghe {

namespace {

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption data{QStringLiteral("data"), QStringLiteral("Use the data folder DIR."), QStringLiteral("DIR")};
    QCommandLineOption silent{QStringLiteral("silent"), QStringLiteral("Speak without sound (same timing).")};
    QCommandLineOption voice{QStringLiteral("voice"), QStringLiteral("Speak with the voice NAME."),
                             QStringLiteral("NAME"), DefaultVoiceName()};
    QCommandLineOption speechLog{QStringLiteral("speech-log"), QStringLiteral("Append every speech request to FILE."),
                                 QStringLiteral("FILE")};
    QCommandLineOption help{QStringLiteral("help"), QStringLiteral("Show this help and end.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version and end.")};

    Parser() {
        parser.setApplicationDescription(QStringLiteral("星河记词 - a vocabulary trainer."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({data, silent, voice, speechLog, help, version});
    }
};

} // namespace

ProgramOptions ParseOptions(const QStringList& arguments) {
    Parser p;
    ProgramOptions options;
    if (!p.parser.parse(arguments)) {
        options.error = p.parser.errorText();
        return options;
    }
    if (!p.parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("Unexpected argument '%1'.").arg(p.parser.positionalArguments().constFirst());
        return options;
    }
    options.dataDir = p.parser.value(p.data);
    options.silent = p.parser.isSet(p.silent);
    options.voice = p.parser.value(p.voice);
    if (!VoiceNames().contains(options.voice)) {
        options.error = QStringLiteral("Unknown voice '%1'; the voices are: %2.")
                            .arg(options.voice, VoiceNames().join(QStringLiteral(", ")));
        return options;
    }
    options.speechLog = p.parser.value(p.speechLog);
    options.help = p.parser.isSet(p.help);
    options.version = p.parser.isSet(p.version);
    return options;
}

QString UsageText() {
    return QStringLiteral(
               "Usage: xinghe [--data DIR] [--silent] [--voice NAME] [--speech-log FILE] [--help] [--version]\n"
               "\n"
               "星河记词, a vocabulary trainer.\n"
               "\n"
               "  --data DIR         use the data folder DIR (default: data/ beside the program)\n"
               "  --silent           speak without sound, with the same timing\n"
               "  --voice NAME       speak with the voice NAME: %1 (default %2)\n"
               "  --speech-log FILE  append every speech request to FILE\n"
               "  --help             show this help and end\n"
               "  --version          show the version and end\n")
        .arg(VoiceNames().join(QStringLiteral(", ")), DefaultVoiceName());
}

QString VersionText() {
    return QStringLiteral("xinghe 2.6\n");
}

QString DataFolderFor(const ProgramOptions& options, const QString& programDir) {
    if (!options.dataDir.isEmpty()) {
        return options.dataDir;
    }
    return QDir(programDir).filePath(QStringLiteral("data")) + QLatin1Char('/');
}

int CheckStartFolder(const QString& dataDir, MessageBoxes& boxes) {
    const Status status = CheckDataFolder(dataDir);
    if (status.ok()) {
        return 0;
    }
    boxes.Inform(nullptr, QStringLiteral("系统提示"), status.error().text());
    return 1;
}

} // namespace xinghe
