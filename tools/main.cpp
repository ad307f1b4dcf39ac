// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// xinghe-books: makes data folders and adds word books to them, with the
// program's own data code.

#include "BookTool.h"
#include "data/AtomicFile.h"
#include "data/DataFolder.h"
#include "data/FolderLock.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "lists/WordList.h"
#include "record/HistoryReport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

using namespace xinghe;

namespace {

enum Exit { Success = 0, Failure = 1, UsageError = 2 };

// The days `history` lists unless told, and the most it lists.
constexpr int DefaultHistoryDays = 30;
constexpr int MaxHistoryDays = 366;

// What the usage text says after the commands: the formats, the limits and the
// exit codes.
const QString UsageNotes = QStringLiteral("词表的格式，每种两行示例：\n"
                                          "  tsv（本工具的格式，中文里的 \\n 表示换行，可有第 3 列音标）：\n"
                                          "    apple<TAB>n. 苹果<TAB>/ˈæpl/\n"
                                          "    pear<TAB>n. 梨\\na. 梨形的\n"
                                          "  csv（Excel、WPS 另存的表格，逗号、分号或制表符分隔，可有标题行）：\n"
                                          "    单词,音标,释义\n"
                                          "    apple,/ˈæpl/,n. 苹果\n"
                                          "  anki（Anki 导出的纯文本笔记）：\n"
                                          "    #separator:tab\n"
                                          "    apple<TAB>n. 苹果<br>苹果树\n"
                                          "  mnemosyne（2 到 4 个制表符分隔的字段，可用 --format mnemosyne "
                                          "指定）：\n"
                                          "    apple<TAB>n. 苹果\n"
                                          "    pear<TAB>peə<TAB>n. 梨\n"
                                          "  kvtml（Parley、KWordQuiz 的 KVTML 2.0 文件，其中的一个词条）：\n"
                                          "    <entry id=\"0\"><translation "
                                          "id=\"0\"><text>apple</text></translation>\n"
                                          "    <translation id=\"1\"><text>苹果</text></translation></entry>\n"
                                          "\n"
                                          "书名和版本名称最多 %1 字节（代码页 936，一个汉字两字节）。\n"
                                          "dump 和 export 的书用书号或 list 列出的书名指定；"
                                          "书名是数字、又正好是某本书的书号时，按书号算。\n"
                                          "星河记词正在使用一个数据文件夹时，new 和 add "
                                          "不写入它，请先关闭星河记词。\n"
                                          "退出码：0 成功；1 数据有误、文件夹正被使用或无法完成；2 用法错误。\n")
                               .arg(MaxStringBytes);

QTextStream& Out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& Err() {
    static QTextStream stream(stderr);
    return stream;
}

int UsageFailure(const QString& message) {
    Err() << QStringLiteral("xinghe-books：") << message << '\n'
          << QStringLiteral("用 xinghe-books --help 查看用法。") << Qt::endl;
    return UsageError;
}

// Files are named by their whole path, the folder given on the command line
// included.
int Fail(const DataError& error, const QString& dir) {
    Err() << QStringLiteral("xinghe-books：") << error.textIn(dir) << Qt::endl;
    return Failure;
}

void Tell(const DataError& problem, const QString& dir) {
    Err() << QStringLiteral("xinghe-books：") << problem.textIn(dir) << '\n';
}

/** The words and options of a command line: options may stand anywhere after
 * the command. */
struct CommandLine {
    QString command;
    QStringList words;
    QMap<QString, QString> options; // a flag (an option without a value) maps to an empty value
};

// The words after the command: at least `needed` (told as `need`), at most
// `allowed` (told as `most`); a word too many is named.
std::optional<int> WrongWordCount(const CommandLine& line, qsizetype needed, qsizetype allowed, const QString& need,
                                  const QString& most) {
    if (line.words.size() < needed) {
        return UsageFailure(QStringLiteral("%1 需要%2").arg(line.command, need));
    }
    if (line.words.size() > allowed) {
        return UsageFailure(
            QStringLiteral("多余的参数“%1”：%2 只需要%3").arg(line.words.at(allowed), line.command, most));
    }
    return std::nullopt;
}

std::optional<int> WrongWordCount(const CommandLine& line, qsizetype count, const QString& what) {
    return WrongWordCount(line, count, count, what, what);
}

std::optional<int> MissingFolder(const QString& dir) {
    if (Status folder = CheckIsFolder(dir); !folder) {
        return Fail(folder.error(), dir);
    }
    return std::nullopt;
}

/**
 * A writing command holds the folder's lock while it works, the lock the
 * program holds while it runs, so that the two never write the folder at once.
 * True when the command may write; false, with the reason told, when the folder
 * is in use. Holding it, the command also removes the temporary files killed
 * writes left behind. A folder without room or permission for the lock file is
 * written without one (the writes then say what is wrong).
 */
bool TakeFolder(FolderLock& lock, const QString& dir) {
    switch (lock.tryTake()) {
    case FolderLock::State::Held:
        for (const DataError& problem : RemoveStaleTemporaryFiles(dir)) {
            Tell(problem, dir);
        }
        Err().flush();
        return true;
    case FolderLock::State::Failed:
        Tell(lock.error(), dir);
        Err().flush();
        return true;
    case FolderLock::State::InUse:
        break;
    }
    const QString folder = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    const QString reason = lock.holder() == QStringLiteral("xinghe-books")
                               ? QStringLiteral("另一个 xinghe-books 正在写入这个数据文件夹，请等它结束后再试")
                               : QStringLiteral("星河记词正在使用这个数据文件夹，请先关闭星河记词（"
                                                "点“下次再来”）再写入");
    Fail(DataError{folder, reason}, dir);
    return false;
}

// The folder of a writing command other than `new`: true when it exists and is
// taken for the command; false, with the reason told, when it is missing or in
// use.
bool TakeExistingFolder(FolderLock& lock, const QString& dir) {
    return !MissingFolder(dir) && TakeFolder(lock, dir);
}

std::optional<CommandLine> Split(const QString& command, const QStringList& args, const QStringList& known,
                                 const QStringList& flags, QString* error) {
    CommandLine line;
    line.command = command;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Options start with "--"; a short option (-o) only where the command knows
        // it.
        if (optionsEnded || !(arg.startsWith(QStringLiteral("--")) || known.contains(arg))) {
            line.words.append(arg);
            continue;
        }
        if (arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals >= 0 ? arg.left(equals) : arg;
        if (!known.contains(name)) {
            *error = QStringLiteral("不认识的选项 %1").arg(name);
            return std::nullopt;
        }
        QString value;
        if (flags.contains(name)) {
            if (equals >= 0) {
                *error = QStringLiteral("%1 不带值").arg(name);
                return std::nullopt;
            }
        } else if (equals >= 0) {
            value = arg.mid(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args.at(++i);
        } else {
            *error = QStringLiteral("%1 后面缺少值").arg(name);
            return std::nullopt;
        }
        line.options.insert(name, value);
    }
    return line;
}

int RunNew(const CommandLine& line) {
    if (auto wrong = WrongWordCount(line, 1, QStringLiteral("一个文件夹和 --edition 版本名称"))) {
        return *wrong;
    }
    if (!line.options.contains(QStringLiteral("--edition"))) {
        return UsageFailure(QStringLiteral("new 需要一个文件夹和 --edition 版本名称"));
    }
    const QString dir = line.words.at(0);
    // A folder that does not exist yet is nobody's; an existing one may be in
    // use.
    FolderLock lock(dir);
    if (QFileInfo(dir).isDir() && !TakeFolder(lock, dir)) {
        return Failure;
    }
    if (Status status = BookTool::NewDataFolder(dir, line.options.value(QStringLiteral("--edition"))); !status.ok()) {
        return Fail(status.error(), dir);
    }
    Out() << QStringLiteral("已新建数据文件夹 ") << dir << Qt::endl;
    return Success;
}

// The bundled books' manifest and lists, installed beside the tool as
// ../share/xinghe/books.
QString BundledBooksFolder() {
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/xinghe/books")));
}

int RunAddBundled(const CommandLine& line) {
    if (line.words.size() != 1 || line.options.contains(QStringLiteral("--unit-size"))) {
        return UsageFailure(
            QStringLiteral("add --bundled 只需要一个文件夹，每单元 %1 个词").arg(lists::DefaultUnitSize));
    }
    const QString dir = line.words.at(0);
    FolderLock lock(dir);
    if (!TakeExistingFolder(lock, dir)) {
        return Failure;
    }
    QList<BookTool::AddedBundledBook> added;
    PhoneticsMerged phonetics;
    const Status status = BookTool::AddBundledBooks(dir, BundledBooksFolder(), &added, &phonetics);
    for (const BookTool::AddedBundledBook& book : added) {
        Out() << QStringLiteral("已添加第 %1 本书“%2”：%3 个单元，%4 个单词")
                     .arg(book.book.bookNo)
                     .arg(book.title)
                     .arg(book.book.units)
                     .arg(book.book.words)
              << '\n';
    }
    if (!status.ok()) {
        Out().flush();
        return Fail(status.error(), dir);
    }
    if (added.isEmpty()) {
        Out() << QStringLiteral("随附的词书都已在数据文件夹里，没有添加。") << Qt::endl;
    } else {
        Out() << QStringLiteral("共添加了 %1 本随附的词书。").arg(added.size()) << Qt::endl;
    }
    if (phonetics.added > 0) {
        Out() << QStringLiteral("加入了 %1 个单词的音标（%2）。").arg(phonetics.added).arg(PhoneticFileName)
              << Qt::endl;
    }
    return Success;
}

// The remarks of a summary, at most `cap` of them, then how many were left out.
void TellRemarks(const QString& heading, const QStringList& remarks, qsizetype cap) {
    if (remarks.isEmpty()) {
        return;
    }
    Out() << heading << '\n';
    for (qsizetype i = 0; i < remarks.size() && i < cap; ++i) {
        Out() << QStringLiteral("  ") << remarks.at(i) << '\n';
    }
    if (remarks.size() > cap) {
        Out() << QStringLiteral("  ……另有 %1 条未列出").arg(remarks.size() - cap) << '\n';
    }
}

// Skipped rows and unjoined meanings shown after an import; replacements are
// all shown.
constexpr qsizetype ShownRemarks = 20;

void TellImport(const BookTool::AddedBook& added, const QString& title) {
    const BookTool::ImportReport& report = added.report;
    Out() << QStringLiteral("已添加第 %1 本书“%2”：%3 个单元，%4 个单词")
                 .arg(added.bookNo)
                 .arg(title)
                 .arg(added.units)
                 .arg(added.words);
    if (added.hardWords > 0) {
        Out() << QStringLiteral("，难点 %1 个单词").arg(added.hardWords);
    }
    Out() << '\n'
          << QStringLiteral("按 %1 格式读入（%2），合并重复的单词 %3 个，跳过 %4 行")
                 .arg(lists::FormatName(report.format), report.encoding)
                 .arg(report.merged)
                 .arg(report.skipped.size());
    if (report.reverseCards > 0) {
        Out() << QStringLiteral("，反向卡片 %1 张").arg(report.reverseCards);
    }
    if (!report.replaced.isEmpty()) {
        Out() << QStringLiteral("，替换或删去字符 %1 个").arg(report.replaced.size());
    }
    if (report.phonetics > 0) {
        Out() << QStringLiteral("，音标 %1 个").arg(report.phonetics);
        if (report.phoneticsReplaced > 0) {
            Out() << QStringLiteral("（替换了 %1 个原有的音标）").arg(report.phoneticsReplaced);
        }
    }
    if (!report.phoneticsLeftOut.isEmpty()) {
        Out() << QStringLiteral("，略去音标 %1 个").arg(report.phoneticsLeftOut.size());
    }
    Out() << QStringLiteral("。") << '\n';
    TellRemarks(QStringLiteral("跳过的行："), report.skipped, ShownRemarks);
    TellRemarks(QStringLiteral("释义没有并入的重复单词："), report.notJoined, ShownRemarks);
    TellRemarks(QStringLiteral("略去的音标："), report.phoneticsLeftOut, ShownRemarks);
    TellRemarks(QStringLiteral("替换或删去的字符："), report.replaced, report.replaced.size());
    Out().flush();
}

// --format NAME, among `allowed`.
std::optional<lists::Format> FormatOption(const CommandLine& line, const QList<lists::Format>& allowed,
                                          QString* error) {
    const QString name = line.options.value(QStringLiteral("--format"));
    const std::optional<lists::Format> format = lists::FormatFromName(name);
    if (!format || !allowed.contains(*format)) {
        QStringList names;
        for (const lists::Format known : allowed) {
            names.append(lists::FormatName(known));
        }
        *error = QStringLiteral("--format 应是 %1 之一，而不是“%2”").arg(names.join(QStringLiteral("、")), name);
        return std::nullopt;
    }
    return format;
}

int RunAdd(const CommandLine& line) {
    if (line.options.contains(QStringLiteral("--bundled"))) {
        for (const char* option : {"--format", "--english", "--meaning", "--lossy"}) {
            if (line.options.contains(QLatin1String(option))) {
                return UsageFailure(
                    QStringLiteral("add --bundled 不带 %1：随附的词书格式已定").arg(QLatin1String(option)));
            }
        }
        return RunAddBundled(line);
    }
    if (auto wrong = WrongWordCount(line, 3, QStringLiteral("文件夹、书名和词表三项"))) {
        return *wrong;
    }
    lists::ImportOptions options;
    options.fileName = line.words.at(2);
    if (line.options.contains(QStringLiteral("--unit-size"))) {
        bool number = false;
        options.unitSize = line.options.value(QStringLiteral("--unit-size")).toInt(&number);
        if (!number || options.unitSize < 1 || options.unitSize > MaxUnitEntries) {
            return UsageFailure(QStringLiteral("--unit-size 应是 1 到 %1 之间的整数").arg(MaxUnitEntries));
        }
    }
    if (line.options.contains(QStringLiteral("--format"))) {
        QString error;
        options.format = FormatOption(line,
                                      {lists::Format::Tsv, lists::Format::Csv, lists::Format::Anki,
                                       lists::Format::Mnemosyne, lists::Format::Kvtml},
                                      &error);
        if (!options.format) {
            return UsageFailure(error);
        }
    }
    options.english = line.options.value(QStringLiteral("--english"));
    options.meaning = line.options.value(QStringLiteral("--meaning"));
    for (const char* option : {"--english", "--meaning"}) {
        if (line.options.contains(QLatin1String(option)) && line.options.value(QLatin1String(option)).isEmpty()) {
            return UsageFailure(QStringLiteral("%1 后面缺少列").arg(QLatin1String(option)));
        }
    }
    const QString dir = line.words.at(0);
    FolderLock lock(dir);
    if (!TakeExistingFolder(lock, dir)) {
        return Failure;
    }
    auto added = BookTool::AddBook(dir, line.words.at(1), line.words.at(2), options,
                                   line.options.contains(QStringLiteral("--lossy")));
    if (!added.ok()) {
        return Fail(added.error(), dir);
    }
    TellImport(added.value(), line.words.at(1));
    return Success;
}

int RunExport(const CommandLine& line) {
    if (auto wrong = WrongWordCount(line, 2, QStringLiteral("文件夹和书号"))) {
        return *wrong;
    }
    bool number = false;
    const bool hard = line.options.contains(QStringLiteral("--hard"));
    std::optional<int> unit;
    if (line.options.contains(QStringLiteral("--unit"))) {
        if (hard) {
            return UsageFailure(QStringLiteral("--unit 和 --hard 只能选一个"));
        }
        unit = line.options.value(QStringLiteral("--unit")).toInt(&number);
        if (!number || *unit < 1) {
            return UsageFailure(
                QStringLiteral("--unit 应是从 1 起的整数：%1").arg(line.options.value(QStringLiteral("--unit"))));
        }
    } else if (hard) {
        unit = HardSectionUnit;
    }
    lists::Format format = lists::Format::Tsv;
    if (line.options.contains(QStringLiteral("--format"))) {
        QString error;
        const auto chosen = FormatOption(
            line, {lists::Format::Tsv, lists::Format::Csv, lists::Format::Anki, lists::Format::Kvtml}, &error);
        if (!chosen) {
            return UsageFailure(error);
        }
        format = *chosen;
    }
    const QString output = line.options.value(QStringLiteral("-o"));
    if (line.options.contains(QStringLiteral("-o")) && output.isEmpty()) {
        return UsageFailure(QStringLiteral("-o 后面缺少文件名"));
    }
    const QString dir = line.words.at(0);
    if (auto missing = MissingFolder(dir)) {
        return *missing;
    }
    // Export only reads the data folder: a file written into it could replace a
    // data file.
    if (!output.isEmpty() &&
        QFileInfo(QFileInfo(output).absolutePath()).canonicalFilePath() == QFileInfo(dir).canonicalFilePath()) {
        return UsageFailure(QStringLiteral("-o 的文件不能放在数据文件夹里：%1").arg(output));
    }
    const auto bookNo = BookTool::FindBook(dir, line.words.at(1));
    if (!bookNo.ok()) {
        return Fail(bookNo.error(), dir);
    }
    auto book = BookTool::BookToExport(dir, *bookNo, unit);
    if (!book.ok()) {
        return Fail(book.error(), dir);
    }
    auto bytes = lists::WriteList(book.value(), format);
    if (!bytes.ok()) {
        return Fail(DataError{QString(), bytes.error().reason}, dir);
    }
    if (output.isEmpty()) {
        Out().flush();
        const QByteArray& out = bytes.value();
        if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
            std::fflush(stdout) != 0) {
            return Fail(DataError{QString(), QStringLiteral("无法写到标准输出")}, dir);
        }
        return Success;
    }
    if (Status status = WriteFileAtomic(output, bytes.value()); !status.ok()) {
        return Fail(status.error(), dir);
    }
    qsizetype entries = 0;
    for (const lists::ExportUnit& exported : book->units) {
        entries += exported.entries.size();
    }
    Err() << QStringLiteral("已导出 %1 个单词到 %2").arg(entries).arg(output) << Qt::endl;
    return Success;
}

int RunList(const CommandLine& line) {
    if (auto wrong = WrongWordCount(line, 1, QStringLiteral("一个文件夹"))) {
        return *wrong;
    }
    const QString dir = line.words.at(0);
    if (auto missing = MissingFolder(dir)) {
        return *missing;
    }
    auto listing = BookTool::ListBooks(dir);
    if (!listing.ok()) {
        return Fail(listing.error(), dir);
    }
    Out() << QStringLiteral("版本：") << listing->edition << QStringLiteral("，共 %1 本书").arg(listing->books.size())
          << '\n';
    for (const BookTool::BookSummary& book : listing->books) {
        Out() << book.bookNo << QStringLiteral(". ") << book.title;
        if (book.readable) {
            Out() << QStringLiteral("：%1 个单元，%2 个单词，难点 %3 个单词")
                         .arg(book.units)
                         .arg(book.words)
                         .arg(book.hardWords);
        } else {
            Out() << QStringLiteral("：无法读取");
        }
        Out() << '\n';
    }
    Out().flush();
    for (const DataError& problem : listing->problems) {
        Tell(problem, dir);
    }
    Err().flush();
    return listing->problems.isEmpty() ? Success : Failure;
}

// A line break in a meaning (stored as CR LF) is written back as the two
// characters "\n".
QString Escaped(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

int RunDump(const CommandLine& line) {
    if (auto wrong = WrongWordCount(line, 2, 3, QStringLiteral("文件夹和书号"),
                                    QStringLiteral("文件夹、书号和单元（单元可以不给）"))) {
        return *wrong;
    }
    std::optional<int> unit;
    if (line.words.size() == 3) {
        bool number = false;
        const QString& word = line.words.at(2);
        unit = word == HardSectionName ? HardSectionUnit : word.toInt(&number);
        if (word != HardSectionName && (!number || *unit < 1)) {
            return UsageFailure(QStringLiteral("单元应是从 1 起的整数或“难点”：%1").arg(word));
        }
    }
    const QString dir = line.words.at(0);
    if (auto missing = MissingFolder(dir)) {
        return *missing;
    }
    const auto bookNo = BookTool::FindBook(dir, line.words.at(1));
    if (!bookNo.ok()) {
        return Fail(bookNo.error(), dir);
    }
    auto rows = BookTool::DumpBook(dir, *bookNo, unit);
    if (!rows.ok()) {
        return Fail(rows.error(), dir);
    }
    for (const BookTool::DumpRow& row : rows.value()) {
        Out() << (row.unit == HardSectionUnit ? HardSectionName : QString::number(row.unit)) << '\t'
              << Escaped(row.entry.eng) << '\t' << Escaped(row.entry.chn) << '\n';
    }
    Out().flush();
    return Success;
}

int RunCheck(const CommandLine& line) {
    if (auto wrong = WrongWordCount(line, 1, QStringLiteral("一个文件夹"))) {
        return *wrong;
    }
    const QString dir = line.words.at(0);
    const QList<DataError> problems = BookTool::CheckFolder(dir);
    if (problems.isEmpty()) {
        Out() << QStringLiteral("没有发现问题。") << Qt::endl;
        return Success;
    }
    for (const DataError& problem : problems) {
        Err() << problem.textIn(dir) << '\n';
    }
    Err() << QStringLiteral("发现 %1 个问题。").arg(problems.size()) << Qt::endl;
    return Failure;
}

int RunHistory(const CommandLine& line) {
    if (auto wrong = WrongWordCount(line, 1, QStringLiteral("一个文件夹"))) {
        return *wrong;
    }
    int days = DefaultHistoryDays;
    if (line.options.contains(QStringLiteral("--days"))) {
        bool number = false;
        days = line.options.value(QStringLiteral("--days")).toInt(&number);
        if (!number || days < 1 || days > MaxHistoryDays) {
            return UsageFailure(QStringLiteral("--days 应是 1 到 %1 之间的整数").arg(MaxHistoryDays));
        }
    }
    const QString dir = line.words.at(0);
    if (auto missing = MissingFolder(dir)) {
        return *missing;
    }
    // Days are the learner's local days, as the program writes them.
    const Result<QString> text = HistoryReport(dir, QDate::currentDate(), days);
    if (!text.ok()) {
        return Fail(text.error(), dir);
    }
    Out() << text.value();
    Out().flush();
    return Success;
}

/** One form of a command in the usage text: its arguments and what it does, a
 * line each. */
struct Form {
    QStringList arguments; // after "xinghe-books COMMAND"
    QStringList help;
};

/** A command of the tool: what dispatch needs to run it and what the usage text
 * says of it. */
struct Command {
    QString name;
    QStringList options{}; // each followed by its value
    QStringList flags{};   // options without a value
    QList<Form> forms;
    int (*run)(const CommandLine&) = nullptr;
};

// Every command, in the order the usage text lists them.
const QList<Command>& Commands() {
    static const QList<Command> commands{
        {.name = QStringLiteral("new"),
         .options = {QStringLiteral("--edition")},
         .forms = {{.arguments = {QStringLiteral("文件夹 --edition 版本名称")},
                    .help = {QStringLiteral("新建数据文件夹：books."
                                            "dat（只有版本名称）、shar.dat 和 help.txt。"),
                             QStringLiteral("文件夹里已有数据文件（books.dat、shar."
                                            "dat、help.txt、UnitStr.dat、d*.dat）"
                                            "时拒绝。")}}},
         .run = RunNew},
        {.name = QStringLiteral("add"),
         .options = {QStringLiteral("--unit-size"), QStringLiteral("--format"), QStringLiteral("--english"),
                     QStringLiteral("--meaning")},
         .flags = {QStringLiteral("--bundled"), QStringLiteral("--lossy")},
         .forms = {{.arguments = {QStringLiteral("文件夹 书名 词表 [--format 格式] "
                                                 "[--english N --meaning M]"),
                                  QStringLiteral("[--unit-size N] [--lossy]")},
                    .help = {QStringLiteral("把词表作为新的一本书加到数据文件夹，每 N "
                                            "个词一个单元（默认 %1，1 到 %2）。")
                                 .arg(lists::DefaultUnitSize)
                                 .arg(MaxUnitEntries),
                             QStringLiteral("格式（tsv、csv、anki、mnemosyne、kvtml）和编"
                                            "码（UTF-8、UTF-16、GBK/GB18030）"),
                             QStringLiteral("从内容识别，--format 指定格式；--english 和 "
                                            "--meaning 指定英文和释义所在的列"),
                             QStringLiteral("（从 1 起的列号；kvtml "
                                            "为语言的编号、名称或代码）。同一英文单词只保留一条，"),
                             QStringLiteral("释义不同时并入。代码页 936 存不下的字符是错误；--lossy "
                                            "则换成相近的字符或删去，"),
                             QStringLiteral("并逐个列出。词表的音标（标题为“音标”等的列或 Anki 字段、mnemosyne 的"),
                             QStringLiteral("发音字段、kvtml 的 <pronunciation>、tsv 的第 3 列）存入 phonetic.tsv，"),
                             QStringLiteral("替换这些单词原有的音标。")}},
                   {.arguments = {QStringLiteral("文件夹 --bundled")},
                    .help = {QStringLiteral("把数据文件夹缺少的随附词书（按书名比较）"
                                            "按顺序加上，每 %1 个词一个单元；")
                                 .arg(lists::DefaultUnitSize),
                             QStringLiteral("随附的音标加到 phonetic.tsv，已有音标的单词保留原来的音标。")}}},
         .run = RunAdd},
        {.name = QStringLiteral("list"),
         .forms = {{.arguments = {QStringLiteral("文件夹")},
                    .help = {QStringLiteral("列出各本书的单元数、单词数和“难点”中的单词数。")}}},
         .run = RunList},
        {.name = QStringLiteral("dump"),
         .forms = {{.arguments = {QStringLiteral("文件夹 书号或书名 [单元]")},
                    .help = {QStringLiteral("以“单元<TAB>英文<TAB>"
                                            "中文”输出一本书，“难点”的单元写作“难点”。"),
                             QStringLiteral("给出单元时只输出这个单元；难点写作“"
                                            "难点”（或单元数加 1）。")}}},
         .run = RunDump},
        {.name = QStringLiteral("export"),
         .options = {QStringLiteral("--unit"), QStringLiteral("--format"), QStringLiteral("-o")},
         .flags = {QStringLiteral("--hard")},
         .forms = {{.arguments = {QStringLiteral("文件夹 书号或书名 [--unit N | --hard] [--format 格式] [-o 文件]")},
                    .help = {QStringLiteral("导出整本书（各单元和难点）、一个单元或难点，"
                                            "格式为 tsv（默认）、csv、anki 或"),
                             QStringLiteral("kvtml；没有 -o 时写到标准输出。不改动数据文件夹。phonetic.tsv 里的"),
                             QStringLiteral("音标一并导出：tsv 的第 3 列，csv 的“音标”列，anki 的“音标”字段，"),
                             QStringLiteral("kvtml 的 <pronunciation>。")}}},
         .run = RunExport},
        {.name = QStringLiteral("check"),
         .forms = {{.arguments = {QStringLiteral("文件夹")},
                    .help = {QStringLiteral("检查数据文件是否齐全、格式是否正确，每个问题一行。")}}},
         .run = RunCheck},
        {.name = QStringLiteral("history"),
         .options = {QStringLiteral("--days")},
         .forms = {{.arguments = {QStringLiteral("文件夹 [--days N]")},
                    .help = {QStringLiteral("按学习记录（history."
                                            "tsv）列出今天和累计的数字、最近十二"
                                            "个月、最近 N 天（默认 %1，")
                                 .arg(DefaultHistoryDays),
                             QStringLiteral("1 到 %1）和各本书的进度。").arg(MaxHistoryDays)}}},
         .run = RunHistory},
    };
    return commands;
}

// The usage text, from the table: each command's forms, the --help line, then
// the notes.
QString UsageText() {
    QString text = QStringLiteral("用法：\n");
    for (const Command& command : Commands()) {
        const QString start = QStringLiteral("  xinghe-books %1 ").arg(command.name);
        const QString indent(start.size(), QLatin1Char(' '));
        for (const Form& form : command.forms) {
            text += start + form.arguments.join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
            for (const QString& line : form.help) {
                text += QStringLiteral("      ") + line + QLatin1Char('\n');
            }
        }
    }
    return text + QStringLiteral("  xinghe-books --help\n\n") + UsageNotes;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        return UsageFailure(QStringLiteral("缺少命令"));
    }
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        Out() << UsageText();
        Out().flush();
        return Success;
    }
    const QString name = args.takeFirst();
    const auto command = std::find_if(Commands().cbegin(), Commands().cend(),
                                      [&name](const Command& known) { return known.name == name; });
    const bool found = command != Commands().cend();
    // The options are checked before the command is: an unknown command knows no
    // options.
    QString error;
    const std::optional<CommandLine> line =
        found ? Split(name, args, command->options + command->flags, command->flags, &error)
              : Split(name, args, {}, {}, &error);
    if (!line) {
        return UsageFailure(error);
    }
    if (!found) {
        return UsageFailure(QStringLiteral("不认识的命令 %1").arg(name));
    }
    return command->run(*line);
}
