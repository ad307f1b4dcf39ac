// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhoneticFile.h"

#include "AtomicFile.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <sys/stat.h>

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

// A line's word as the lines are ordered by it: the bytes before the first tab (the whole line
// without one).
QByteArrayView keyOf(QByteArrayView line) {
    const qsizetype tab = line.indexOf('\t');
    return tab < 0 ? line : line.first(tab);
}

// Why a field's text breaks the rules of a line; empty when it keeps them.
QString fieldProblem(QStringView text, const QString& what) {
    if (text.isEmpty()) {
        return what + QStringLiteral("为空");
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The control characters (Unicode's Cc): C0, DEL and C1.
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) {
            return what + QStringLiteral("含有控制字符 U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
        // Half a surrogate pair has no UTF-8 form (decoded text never holds one).
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return what + QStringLiteral("含有无效的字符");
        }
    }
    if (text.front().isSpace() || text.back().isSpace()) {
        return what + QStringLiteral("前后有空格");
    }
    return {};
}

// Where the one tab of a line is, or why it has not exactly one.
QString splitLine(QByteArrayView line, qsizetype& tab) {
    tab = line.indexOf('\t');
    if (tab < 0 || line.indexOf('\t', tab + 1) >= 0) {
        return QStringLiteral("应为“单词<TAB>音标”");
    }
    return {};
}

QString decodeField(QByteArrayView bytes, bool& valid) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    valid = !utf8.hasError();
    return text;
}

// A line's entry, or why it is damaged.
QString parseLine(QByteArrayView line, PhoneticEntry& entry) {
    qsizetype tab = 0;
    if (QString problem = splitLine(line, tab); !problem.isEmpty()) {
        return problem;
    }
    bool wordValid = false;
    bool phoneticValid = false;
    entry.word = decodeField(line.first(tab), wordValid);
    entry.phonetic = decodeField(line.sliced(tab + 1), phoneticValid);
    if (!wordValid || !phoneticValid) {
        return QStringLiteral("不是正确的 UTF-8 文本");
    }
    return PhoneticEntryProblem(entry);
}

// The phonetic of a line whose word is a sound one (the word looked up), or none when the line is
// damaged: only the phonetic is decoded.
QString phoneticOfLine(QByteArrayView line) {
    qsizetype tab = 0;
    if (!splitLine(line, tab).isEmpty()) {
        return {};
    }
    bool valid = false;
    QString phonetic = decodeField(line.sliced(tab + 1), valid);
    return valid && fieldProblem(phonetic, QString()).isEmpty() ? phonetic : QString();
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

// The word of the line starting at `start` against `word`, as keyOf(lineAt(bytes, start).text)
// compares, read only as far as they differ.
int compareWord(QByteArrayView bytes, qsizetype start, QByteArrayView word) {
    const char* at = bytes.data() + start;
    const char* const end = bytes.data() + bytes.size();
    // The line's word ends at a tab, at its line end (a line feed, or a carriage return before one
    // or at the end of the file) or at the end of the file.
    const auto wordEnds = [end](const char* p) {
        return p == end || *p == '\t' || *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] == '\n'));
    };
    for (qsizetype i = 0; i < word.size(); ++i, ++at) {
        if (wordEnds(at)) {
            return -1; // the line's word is the beginning of `word`
        }
        const auto a = static_cast<unsigned char>(*at);
        const auto b = static_cast<unsigned char>(word[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return wordEnds(at) ? 0 : 1;
}

// The first eight bytes of a word, big-endian and padded with zero bytes: words whose prefixes
// differ are in the order of their prefixes.
quint64 prefixOf(QByteArrayView word) {
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        prefix = (prefix << 8) | (i < word.size() ? static_cast<unsigned char>(word[i]) : 0u);
    }
    return prefix;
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

PhoneticIndex::PhoneticIndex(QByteArray file) : m_file(std::move(file)) {
    const QByteArrayView bytes = withoutBom(m_file);
    bool ordered = true;
    QByteArrayView previous;
    for (qsizetype at = 0; at < bytes.size();) {
        const Line line = lineAt(bytes, at);
        const QByteArrayView word = keyOf(line.text);
        const IndexedLine indexed{prefixOf(word), at};
        if (!m_lines.empty() && ordered) {
            const quint64 before = m_lines.back().prefix;
            ordered = before < indexed.prefix || (before == indexed.prefix && previous.compare(word) <= 0);
        }
        m_lines.push_back(indexed);
        previous = word;
        at = line.next;
    }
    if (!ordered) {
        // Stable: the first line of a word stays first.
        std::stable_sort(m_lines.begin(), m_lines.end(), [bytes](const IndexedLine& a, const IndexedLine& b) {
            return a.prefix != b.prefix ? a.prefix < b.prefix
                                        : compareWord(bytes, a.start, keyOf(lineAt(bytes, b.start).text)) < 0;
        });
    }
}

QStringList PhoneticIndex::phonetics(const QStringList& words) const {
    const QByteArrayView bytes = withoutBom(m_file);
    QStringList phonetics;
    phonetics.reserve(words.size());
    for (const QString& word : words) {
        // A word no line can hold has no phonetic; the word of a line found is this one.
        if (!fieldProblem(word, QString()).isEmpty()) {
            phonetics.append(QString());
            continue;
        }
        const QByteArray utf8 = word.toUtf8();
        const quint64 prefix = prefixOf(utf8);
        const auto found =
            std::lower_bound(m_lines.cbegin(), m_lines.cend(), prefix, [&](const IndexedLine& line, quint64 wanted) {
                return line.prefix != wanted ? line.prefix < wanted : compareWord(bytes, line.start, utf8) < 0;
            });
        // The lines of the word, in file order: the first whole one gives the phonetic.
        QString phonetic;
        for (auto line = found; phonetic.isEmpty() && line != m_lines.cend() && line->prefix == prefix &&
                                compareWord(bytes, line->start, utf8) == 0;
             ++line) {
            phonetic = phoneticOfLine(lineAt(bytes, line->start).text);
        }
        phonetics.append(phonetic);
    }
    return phonetics;
}

QStringList LookUpPhonetics(const QByteArray& file, const QStringList& words) {
    return PhoneticIndex(file).phonetics(words);
}

PhoneticLookup::PhoneticLookup(const QString& dataDir) : m_path(QDir(dataDir).filePath(PhoneticFileName)) {}

Result<QStringList> PhoneticLookup::phonetics(const QStringList& words) {
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0) {
        const int error = errno;
        m_kept = false;
        m_index = {};
        if (error == ENOENT || error == ENOTDIR) {
            return QStringList(words.size(), QString());
        }
        return DataError{PhoneticFileName, QStringLiteral("无法读取：%1").arg(SystemErrorText(error))};
    }
    const Stamp now{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                    qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                    qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
    if (!m_kept || now != m_stamp) {
        auto bytes = ReadWholeFile(m_path, PhoneticFileName);
        if (!bytes) {
            m_kept = false;
            m_index = {};
            return bytes.error();
        }
        m_index = PhoneticIndex(std::move(bytes).value());
        m_stamp = now;
        m_kept = true;
    }
    return m_index.phonetics(words);
}

} // namespace xinghe
