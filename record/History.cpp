// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "History.h"

#include "HistoryLine.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTimeZone>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xinghe {

namespace {

constexpr int FieldCount = 13;
constexpr std::array<const char*, FieldCount> HeaderFields{"时间", "事件", "书号", "书名", "单元", "计划", "词数",
                                                           "错词", "得分", "评语", "单词", "活动", "秒数"};
// Indexed by the enums' values.
constexpr std::array<const char*, 5> EventTexts{"学习", "测验", "加入难点", "移出难点", "用时"};
constexpr std::array<const char*, 2> PlanTexts{"用户自定", "系统引导"};
constexpr std::array<const char*, 5> ActivityTexts{"背单词", "测验", "单词浏览", "后台朗读", "查读音"};
// The unit field of the difficult-word section: its name.
const QByteArray HardSectionBytes = HardSectionName.toUtf8();

// The most a count may say before the line is taken for damage: a unit holds at most 50 words.
constexpr int MaxCount = 9999;
constexpr int MaxNumber = 32767; // book and unit numbers are 16-bit

template <std::size_t N> int indexOf(const std::array<const char*, N>& texts, QByteArrayView field) {
    for (std::size_t i = 0; i < N; ++i) {
        if (field == QByteArrayView(texts[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Why a call failed, in the learner's language; the system's own words for the rare rest.
DataError appendError(const QString& what, int error) {
    return DataError{HistoryFileName, QStringLiteral("无法记下这次学习：%1：%2").arg(what, SystemErrorText(error))};
}

DataError readError(int error) {
    return DataError{
        HistoryFileName,
        QStringLiteral("无法读取：%1").arg(error == EACCES ? QStringLiteral("没有读取权限") : SystemErrorText(error))};
}

void appendEscaped(QByteArray& out, const QString& text) {
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

QByteArray stamp(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                  t.minute(), t.second(), offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return QByteArray(text);
}

/** Descriptor closed on every way out. */
class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Some file systems report a failed write only here. An interrupted close has closed all the same.
    int close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    int m_fd;
};

} // namespace

namespace historyline {

namespace {

// A decimal number of 1 to 9 digits, nothing else.
bool number(QByteArrayView field, int& value) {
    if (field.isEmpty() || field.size() > 9) {
        return false;
    }
    int v = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

bool digitsAt(QByteArrayView text, qsizetype from, qsizetype count, int& value) {
    return number(text.sliced(from, count), value);
}

// 2026-03-29T03:00:05+02:00 (or Z for UTC).
bool parseStamp(QByteArrayView s, Line& line) {
    const bool utc = s.size() == 20 && s[19] == 'Z';
    if (!utc && !(s.size() == 25 && (s[19] == '+' || s[19] == '-') && s[22] == ':')) {
        return false;
    }
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') {
        return false;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digitsAt(s, 0, 4, year) || !digitsAt(s, 5, 2, month) || !digitsAt(s, 8, 2, day) || !digitsAt(s, 11, 2, hour) ||
        !digitsAt(s, 14, 2, minute) || !digitsAt(s, 17, 2, second)) {
        return false;
    }
    line.date = QDate(year, month, day);
    line.time = QTime(hour, minute, second);
    if (!line.date.isValid() || !line.time.isValid()) {
        return false;
    }
    line.offsetSeconds = 0;
    if (!utc) {
        int offHours = 0, offMinutes = 0;
        if (!digitsAt(s, 20, 2, offHours) || !digitsAt(s, 23, 2, offMinutes) || offHours > 14 || offMinutes > 59) {
            return false;
        }
        line.offsetSeconds = (offHours * 60 + offMinutes) * 60 * (s[19] == '-' ? -1 : 1);
    }
    return true;
}

} // namespace

bool isHeader(QByteArrayView text) {
    return text.startsWith(HeaderFields[0]) && text.size() > 6 && text[6] == '\t';
}

bool parse(QByteArrayView text, Line& line) {
    if (text.endsWith('\r')) {
        text.chop(1);
    }
    std::array<QByteArrayView, FieldCount> f;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < FieldCount; ++i) {
        const char* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<size_t>(end - at)));
        if (tab == nullptr) {
            if (i != FieldCount - 1) {
                return false;
            }
            tab = end;
        }
        f[static_cast<std::size_t>(i)] = QByteArrayView(at, tab - at);
        at = tab + 1;
    }
    if (!parseStamp(f[0], line)) {
        return false;
    }
    const int kind = indexOf(EventTexts, f[1]);
    const int plan = indexOf(PlanTexts, f[5]);
    if (kind < 0 || plan < 0 || !number(f[2], line.bookNo) || line.bookNo < 1 || line.bookNo > MaxNumber) {
        return false;
    }
    line.kind = static_cast<StudyEvent>(kind);
    line.plan = static_cast<StudyPlan>(plan);
    line.bookName = f[3];
    if (f[4] == HardSectionBytes) {
        line.unit = HardSectionUnit;
    } else if (!number(f[4], line.unit) || line.unit < 1 || line.unit > MaxNumber) {
        return false;
    }
    line.words = line.wrong = line.score = 0;
    line.grade = line.word = {};
    line.activity = Activity::Learn;
    line.seconds = 0;
    switch (line.kind) {
    case StudyEvent::LearnPass:
        return number(f[6], line.words) && line.words <= MaxCount;
    case StudyEvent::Test:
        line.grade = f[9];
        return number(f[6], line.words) && line.words >= 1 && line.words <= MaxCount && number(f[7], line.wrong) &&
               line.wrong <= line.words && number(f[8], line.score) && line.score <= 100;
    case StudyEvent::HardAdded:
    case StudyEvent::HardRemoved:
        line.word = f[10];
        return !line.word.isEmpty();
    case StudyEvent::TimeSpent: {
        const int activity = indexOf(ActivityTexts, f[11]);
        int seconds = 0;
        if (activity < 0 || !number(f[12], seconds)) {
            return false;
        }
        line.activity = static_cast<Activity>(activity);
        line.seconds = seconds;
        return true;
    }
    }
    return false;
}

QByteArrayView withoutBom(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

Status scanFile(const QString& dataDir, const std::function<void(const Line&)>& onLine, int& damaged, bool& cutShort) {
    damaged = 0;
    cutShort = false;
    const QByteArray path = QFile::encodeName(QDir(dataDir).filePath(HistoryFileName));
    Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) {
            return {}; // it appears with the first event
        }
        return readError(errno);
    }
    // Pieces of whole lines: the part of a line at the end of a piece waits for the next one.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    qsizetype kept = 0;
    bool atStart = true;
    for (;;) {
        if (kept == buffer.size()) {
            buffer.resize(buffer.size() * 2); // a line longer than the buffer
        }
        const ssize_t got = ::read(file.get(), buffer.data() + kept, static_cast<size_t>(buffer.size() - kept));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return readError(errno);
        }
        if (got == 0) {
            break;
        }
        const qsizetype filled = kept + got;
        const char* data = buffer.constData();
        const void* lastFeed = ::memrchr(data, '\n', static_cast<size_t>(filled));
        const qsizetype whole = lastFeed == nullptr ? 0 : static_cast<const char*>(lastFeed) - data + 1;
        if (whole > 0) {
            QByteArrayView lines(data, whole);
            if (atStart) {
                lines = withoutBom(lines);
                atStart = false;
            }
            int damagedHere = 0;
            bool cut = false;
            forEachLine(lines, onLine, damagedHere, cut);
            damaged += damagedHere;
        }
        kept = filled - whole;
        std::memmove(buffer.data(), data + whole, static_cast<size_t>(kept));
    }
    cutShort = kept > 0;
    return {};
}

QString unescape(QByteArrayView field) {
    if (!field.contains('\\')) {
        return QString::fromUtf8(field);
    }
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        switch (field[i + 1]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default: // not one of ours: kept as it stands
            out += c;
            continue;
        }
        ++i;
    }
    return QString::fromUtf8(out);
}

} // namespace historyline

HistoryEvent LearnPassEvent(const QDateTime& when, const StudyPlace& place, int words) {
    HistoryEvent e;
    e.when = when;
    e.kind = StudyEvent::LearnPass;
    e.place = place;
    e.words = words;
    return e;
}

HistoryEvent TestEvent(const QDateTime& when, const StudyPlace& place, int words, int wrong, int score,
                       const QString& grade) {
    HistoryEvent e;
    e.when = when;
    e.kind = StudyEvent::Test;
    e.place = place;
    e.words = words;
    e.wrong = wrong;
    e.score = score;
    e.grade = grade;
    return e;
}

HistoryEvent HardWordEvent(const QDateTime& when, const StudyPlace& place, bool added, const QString& word) {
    HistoryEvent e;
    e.when = when;
    e.kind = added ? StudyEvent::HardAdded : StudyEvent::HardRemoved;
    e.place = place;
    e.word = word;
    return e;
}

HistoryEvent TimeSpentEvent(const QDateTime& when, const StudyPlace& place, Activity activity, qint64 seconds) {
    HistoryEvent e;
    e.when = when;
    e.kind = StudyEvent::TimeSpent;
    e.place = place;
    e.activity = activity;
    e.seconds = seconds;
    return e;
}

QString EventName(StudyEvent kind) {
    return QString::fromUtf8(EventTexts[static_cast<std::size_t>(kind)]);
}

QString PlanName(StudyPlan plan) {
    return QString::fromUtf8(PlanTexts[static_cast<std::size_t>(plan)]);
}

QString ActivityName(Activity activity) {
    return QString::fromUtf8(ActivityTexts[static_cast<std::size_t>(activity)]);
}

QByteArray HistoryHeaderLine() {
    QByteArray out;
    for (const char* field : HeaderFields) {
        if (!out.isEmpty()) {
            out += '\t';
        }
        out += field;
    }
    return out + '\n';
}

QByteArray FormatHistoryLine(const HistoryEvent& e) {
    QByteArray out = stamp(e.when);
    out.reserve(160);
    out += '\t';
    out += EventTexts[static_cast<std::size_t>(e.kind)];
    out += '\t';
    out += QByteArray::number(e.place.bookNo);
    out += '\t';
    appendEscaped(out, e.place.bookName);
    out += '\t';
    out += e.place.unit == HardSectionUnit ? HardSectionBytes : QByteArray::number(e.place.unit);
    out += '\t';
    out += PlanTexts[static_cast<std::size_t>(e.place.plan)];
    out += '\t';
    const bool test = e.kind == StudyEvent::Test;
    if (test || e.kind == StudyEvent::LearnPass) {
        out += QByteArray::number(e.words);
    }
    out += '\t';
    if (test) {
        out += QByteArray::number(e.wrong);
    }
    out += '\t';
    if (test) {
        out += QByteArray::number(e.score);
    }
    out += '\t';
    if (test) {
        appendEscaped(out, e.grade);
    }
    out += '\t';
    if (e.kind == StudyEvent::HardAdded || e.kind == StudyEvent::HardRemoved) {
        appendEscaped(out, e.word);
    }
    out += '\t';
    if (e.kind == StudyEvent::TimeSpent) {
        out += ActivityTexts[static_cast<std::size_t>(e.activity)];
        out += '\t';
        out += QByteArray::number(e.seconds);
    } else {
        out += '\t';
    }
    return out + '\n';
}

Status AppendHistoryEvent(const QString& dataDir, const HistoryEvent& event) {
    const QByteArray line = FormatHistoryLine(event);
    // Only what reads back is written: a line the reader skipped would be a lost event anyway.
    historyline::Line check;
    if (!event.when.isValid() || !historyline::parse(QByteArrayView(line).chopped(1), check)) {
        return DataError{HistoryFileName, QStringLiteral("这条学习记录的内容无效，没有写入")};
    }

    const QByteArray path = QFile::encodeName(QDir(dataDir).filePath(HistoryFileName));
    // Opened for reading too, to see the last byte of the file.
    Descriptor file(::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!file.valid()) {
        return appendError(QStringLiteral("无法打开文件"), errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return appendError(QStringLiteral("无法查看文件"), errno);
    }
    const off_t oldSize = info.st_size;
    QByteArray bytes;
    if (oldSize == 0) {
        bytes = HistoryHeaderLine() + line;
    } else {
        char last = 0;
        ssize_t got = 0;
        while ((got = ::pread(file.get(), &last, 1, oldSize - 1)) < 0 && errno == EINTR) {
        }
        if (got != 1) {
            return appendError(QStringLiteral("无法读取文件末尾"), got < 0 ? errno : EIO);
        }
        // A line cut short by a crash stays a line of its own; this one starts anew.
        bytes = last == '\n' ? line : '\n' + line;
    }

    // One write of the whole line: with O_APPEND it lands at the end in one piece, or not at all.
    ssize_t written = 0;
    while ((written = ::write(file.get(), bytes.constData(), static_cast<size_t>(bytes.size()))) < 0 &&
           errno == EINTR) {
    }
    int error = 0;
    if (written < 0) {
        error = errno;
    } else if (written != bytes.size()) {
        error = ENOSPC; // the system took part of the line and gave no reason: no room
    } else {
        while (::fdatasync(file.get()) != 0) {
            if (errno != EINTR) {
                error = errno;
                break;
            }
        }
    }
    if (error != 0) {
        // No half line stays behind: the file goes back to what it was.
        if (written > 0) {
            while (::ftruncate(file.get(), oldSize) != 0 && errno == EINTR) {
            }
        }
        return appendError(QStringLiteral("写入时出错"), error);
    }
    if (const int closing = file.close(); closing != 0) {
        return appendError(QStringLiteral("写入时出错"), closing);
    }
    if (oldSize == 0) {
        // A new file's name is kept through a power cut only once its folder is synced; a folder
        // that cannot be synced (EINVAL) keeps its names without being asked.
        Descriptor folder(::open(QFile::encodeName(dataDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid()) {
            ::fsync(folder.get());
        }
    }
    return {};
}

Result<QByteArray> ReadHistoryBytes(const QString& dataDir) {
    const QByteArray path = QFile::encodeName(QDir(dataDir).filePath(HistoryFileName));
    Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) {
            return QByteArray(); // it appears with the first event
        }
        const int error = errno;
        return DataError{HistoryFileName,
                         QStringLiteral("无法读取：%1")
                             .arg(error == EACCES ? QStringLiteral("没有读取权限") : SystemErrorText(error))};
    }
    struct stat info {};
    QByteArray bytes;
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<qsizetype>(info.st_size) + 1);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            return readError(errno);
        }
    }
    return bytes;
}

namespace {

/** Makes the events of lines; a record holds few offsets, so each zone is made once. */
class EventMaker {
  public:
    explicit EventMaker(QList<HistoryEvent>& events) : m_events(events) {}
    void operator()(const historyline::Line& line) {
        auto zone = m_zones.constFind(line.offsetSeconds);
        if (zone == m_zones.constEnd()) {
            zone = m_zones.insert(line.offsetSeconds, QTimeZone(line.offsetSeconds));
        }
        HistoryEvent e;
        e.when = QDateTime(line.date, line.time, *zone);
        e.kind = line.kind;
        e.place = {line.bookNo, historyline::unescape(line.bookName), line.unit, line.plan};
        e.words = line.words;
        e.wrong = line.wrong;
        e.score = line.score;
        e.grade = historyline::unescape(line.grade);
        e.word = historyline::unescape(line.word);
        e.activity = line.activity;
        e.seconds = line.seconds;
        m_events.append(std::move(e));
    }

  private:
    QList<HistoryEvent>& m_events;
    QHash<int, QTimeZone> m_zones;
};

} // namespace

HistoryRead ParseHistory(QByteArrayView bytes) {
    HistoryRead read;
    EventMaker make(read.events);
    historyline::forEachLine(historyline::withoutBom(bytes), make, read.damagedLines, read.cutShort);
    return read;
}

Result<HistoryRead> ReadHistory(const QString& dataDir) {
    HistoryRead read;
    EventMaker make(read.events);
    if (Status scanned = historyline::scanFile(dataDir, std::ref(make), read.damagedLines, read.cutShort);
        !scanned.ok()) {
        return scanned.error();
    }
    return read;
}

} // namespace xinghe
