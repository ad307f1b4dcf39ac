#pragma once

#include <QString>
#include <QStringList>

namespace xinghe {

class MessageBoxes;

/** What the command line asks for. */
struct ProgramOptions {
    QString dataDir; // empty: the folder "data" beside the program
    bool silent = false;
    QString voice; // one of VoiceNames()
    QString speechLog;
    bool help = false;
    bool version = false;
    QString error; // set when the command line cannot be understood
};

// `arguments` starts with the program's name, as argv does.
ProgramOptions ParseOptions(const QStringList& arguments);
QString UsageText();
QString VersionText();

// The data folder: the one the options name, else "data/" in the program's own folder.
QString DataFolderFor(const ProgramOptions& options, const QString& programDir);

/**
 * The check before the window does anything: a missing or damaged data folder gets a "系统提示"
 * box that names the file and what is wrong. Returns the exit status: 0 to go on, non-zero to
 * end without touching the folder.
 */
int CheckStartFolder(const QString& dataDir, MessageBoxes& boxes);

} // namespace xinghe
