// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhoneticFile.h"

#include "AtomicFile.h"
#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>
#include <map>

namespace xinghe {

namespace {

QByteArrayView withoutBom(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

/** The line starting at `from`, without its line end, and where the next one starts. */
struct Line {
    QByteArrayView text;
    qsizetype next = 0;
};

Line lineAt(QByteArrayView bytes, qsizetype from) {
    const auto* feed = static_cast<const char*>(std::memchr(bytes.data() + from, '\n', size_t(bytes.size() - from)));
    const qsizetype end = feed != nullptr ? feed - bytes.data() : bytes.size();
    QByteArrayView text = bytes.sliced(from, end - from);
    if (text.endsWith('\r')) {
        text.chop(1);
    }
    return {text, feed != nullptr ? end + 1 : end};
}

// What the lines are sorted by: the bytes before the first tab (the whole line without one).
QByteArrayView keyOf(QByteArrayView line) {
    const qsizetype tab = line.indexOf('\t');
    return tab < 0 ? line : line.first(tab);
}

// A line's entry, or why it is damaged.
QString parseLine(QByteArrayView line, PhoneticEntry& entry) {
    const qsizetype tab = line.indexOf('\t');
    if (tab < 0 || line.indexOf('\t', tab + 1) >= 0) {
        return QStringLiteral("应为“单词<TAB>音标”");
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(line);
    if (utf8.hasError()) {
        return QStringLiteral("不是正确的 UTF-8 文本");
    }
    const qsizetype at = text.indexOf(QLatin1Char('\t'));
    entry = PhoneticEntry{text.first(at), text.sliced(at + 1)};
    return PhoneticEntryProblem(entry);
}

QString fieldProblem(const QString& text, const QString& what) {
    if (text.isEmpty()) {
        return what + QStringLiteral("为空");
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return what + QStringLiteral("含有控制字符 U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    if (QString::fromUtf8(text.toUtf8()) != text) {
        return what + QStringLiteral("含有无效的字符");
    }
    if (text.front().isSpace() || text.back().isSpace()) {
        return what + QStringLiteral("前后有空格");
    }
    return {};
}

struct ByteOrder {
    bool operator()(const QByteArray& a, const QByteArray& b) const { return QByteArrayView(a).compare(b) < 0; }
};
using PhoneticMap = std::map<QByteArray, QString, ByteOrder>; // UTF-8 word -> phonetic

PhoneticMap mapOf(const QList<PhoneticEntry>& entries) {
    PhoneticMap map;
    for (const PhoneticEntry& entry : entries) {
        map.insert_or_assign(entry.word.toUtf8(), entry.phonetic);
    }
    return map;
}

QString findPhonetic(QByteArrayView bytes, QByteArrayView word) {
    if (word.isEmpty()) {
        return {}; // no line has an empty word
    }
    // Every line before `lo` has a smaller word; the line at `hi` (or the end) has none smaller.
    // The search stops where a few lines are left and reads them in turn.
    constexpr qsizetype FewLines = 256;
    qsizetype lo = 0;
    qsizetype hi = bytes.size();
    while (hi - lo > FewLines) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const auto* feed = static_cast<const char*>(std::memchr(bytes.data() + mid, '\n', size_t(hi - mid)));
        if (feed == nullptr || feed + 1 - bytes.data() >= hi) {
            break; // one long line from before `mid` up to `hi`
        }
        const qsizetype start = feed + 1 - bytes.data();
        if (keyOf(lineAt(bytes, start).text).compare(word) < 0) {
            lo = start;
        } else {
            hi = start;
        }
    }
    for (qsizetype at = lo; at < bytes.size();) {
        const Line line = lineAt(bytes, at);
        const int order = keyOf(line.text).compare(word);
        if (order == 0) {
            PhoneticEntry entry;
            return parseLine(line.text, entry).isEmpty() ? entry.phonetic : QString();
        }
        if (order > 0) {
            break;
        }
        at = line.next;
    }
    return {};
}

// Every entry can be a line of the file; else the first that cannot, refused.
Status checkEntries(const QList<PhoneticEntry>& entries) {
    for (const PhoneticEntry& entry : entries) {
        if (const QString problem = PhoneticEntryProblem(entry); !problem.isEmpty()) {
            return DataError{PhoneticFileName,
                             QStringLiteral("“%1”的音标不能写入：%2，文件没有改动").arg(entry.word, problem)};
        }
    }
    return {};
}

} // namespace

QString PhoneticEntryProblem(const PhoneticEntry& entry) {
    if (QString problem = fieldProblem(entry.word, QStringLiteral("单词")); !problem.isEmpty()) {
        return problem;
    }
    return fieldProblem(entry.phonetic, QStringLiteral("音标"));
}

PhoneticFile ParsePhoneticFile(QByteArrayView bytes, Strictness strictness) {
    const bool strict = strictness == Strictness::Strict;
    PhoneticFile file;
    int unlisted = 0;
    const auto report = [&](int line, const QString& reason) {
        if (file.problems.size() < MaxListedPhoneticProblems) {
            file.problems.append(DataError{PhoneticFileName, QStringLiteral("第 %1 行：").arg(line) + reason});
        } else {
            ++unlisted;
        }
    };

    bytes = withoutBom(bytes);
    int number = 0;
    QByteArrayView previous; // the word of the last whole line
    int previousNumber = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        const Line line = lineAt(bytes, at);
        at = line.next;
        ++number;
        PhoneticEntry entry;
        if (const QString problem = parseLine(line.text, entry); !problem.isEmpty()) {
            ++file.damagedLines;
            if (strict) {
                report(number, problem);
            }
            continue;
        }
        const QByteArrayView word = keyOf(line.text);
        if (strict && previousNumber > 0) {
            if (const int order = previous.compare(word); order == 0) {
                report(number, QStringLiteral("单词“%1”在第 %2 行已有").arg(entry.word).arg(previousNumber));
            } else if (order > 0) {
                report(number, QStringLiteral("单词“%1”应排在第 %2 行的“%3”之前（按 UTF-8 字节排序）")
                                   .arg(entry.word)
                                   .arg(previousNumber)
                                   .arg(QString::fromUtf8(previous)));
            }
        }
        previous = word;
        previousNumber = number;
        file.entries.append(std::move(entry));
    }
    if (unlisted > 0) {
        file.problems.append(DataError{PhoneticFileName, QStringLiteral("另有 %1 个问题没有逐一列出").arg(unlisted)});
    }
    return file;
}

Result<PhoneticFile> ReadPhoneticFile(const QString& dataDir, Strictness strictness) {
    const QString path = QDir(dataDir).filePath(PhoneticFileName);
    if (!QFileInfo::exists(path)) {
        return PhoneticFile{};
    }
    const auto bytes = ReadWholeFile(path, PhoneticFileName);
    if (!bytes) {
        return bytes.error();
    }
    return ParsePhoneticFile(*bytes, strictness);
}

QByteArray FormatPhoneticFile(const QList<PhoneticEntry>& entries) {
    QByteArray out;
    for (const auto& [word, phonetic] : mapOf(entries)) {
        out += word + '\t' + phonetic.toUtf8() + '\n';
    }
    return out;
}

Status WritePhoneticFile(const QString& dataDir, const QList<PhoneticEntry>& entries) {
    if (Status fit = checkEntries(entries); !fit) {
        return fit;
    }
    return WriteFileAtomic(QDir(dataDir).filePath(PhoneticFileName), FormatPhoneticFile(entries));
}

QList<PhoneticEntry> MergePhonetics(const QList<PhoneticEntry>& old, const QList<PhoneticEntry>& added,
                                    PhoneticMerge how, PhoneticsMerged* merged) {
    PhoneticMap map = mapOf(old);
    PhoneticsMerged counts;
    for (const PhoneticEntry& entry : added) {
        const auto [at, inserted] = map.try_emplace(entry.word.toUtf8(), entry.phonetic);
        if (inserted) {
            ++counts.added;
        } else if (how == PhoneticMerge::Replace && at->second != entry.phonetic) {
            at->second = entry.phonetic;
            ++counts.replaced;
        }
    }
    if (merged != nullptr) {
        *merged = counts;
    }
    QList<PhoneticEntry> out;
    out.reserve(qsizetype(map.size()));
    for (const auto& [word, phonetic] : map) {
        out.append(PhoneticEntry{QString::fromUtf8(word), phonetic});
    }
    return out;
}

Result<PhoneticsMerged> MergePhoneticFile(const QString& dataDir, const QList<PhoneticEntry>& entries,
                                          PhoneticMerge how) {
    if (Status fit = checkEntries(entries); !fit) {
        return fit.error();
    }
    const auto file = ReadPhoneticFile(dataDir, Strictness::Strict);
    if (!file) {
        return file.error();
    }
    if (!file->problems.isEmpty()) {
        DataError refused = file->problems.first();
        refused.reason += QStringLiteral("；没有加入音标，请先修正或删去这个文件");
        return refused;
    }
    PhoneticsMerged merged;
    const QList<PhoneticEntry> all = MergePhonetics(file->entries, entries, how, &merged);
    if (merged.added == 0 && merged.replaced == 0) {
        return merged;
    }
    if (Status written = WritePhoneticFile(dataDir, all); !written) {
        return written.error();
    }
    return merged;
}

QStringList LookUpPhonetics(QByteArrayView file, const QStringList& words) {
    file = withoutBom(file);
    QStringList phonetics;
    phonetics.reserve(words.size());
    for (const QString& word : words) {
        phonetics.append(findPhonetic(file, word.toUtf8()));
    }
    return phonetics;
}

Result<QStringList> ReadPhonetics(const QString& dataDir, const QStringList& words) {
    const QString path = QDir(dataDir).filePath(PhoneticFileName);
    if (!QFileInfo::exists(path)) {
        return QStringList(words.size(), QString());
    }
    const auto bytes = ReadWholeFile(path, PhoneticFileName);
    if (!bytes) {
        return bytes.error();
    }
    return LookUpPhonetics(*bytes, words);
}

} // namespace xinghe
