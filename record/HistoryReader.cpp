// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading history.tsv: the whole record as events, or its lines a piece at a time.
#include "HistoryReader.h"

#include "data/Descriptor.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xinghe {

namespace {

// Builds the error for a history file that exists but cannot be opened or read: permission denied
// (EACCES) gets its own wording, and any other errno gets the system's text for it.
DataError readError(int error) {
    return DataError{
        HistoryFileName,
        QStringLiteral("无法读取：%1").arg(error == EACCES ? QStringLiteral("没有读取权限") : SystemErrorText(error))};
}

} // namespace

namespace historyline {

QByteArrayView withoutBom(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

// Resets both counters, then hands forEachLine only the bytes up to the last line feed read so
// far. The tail after that feed is moved to the front of the buffer and completed by the next
// read. At end of file, any tail left is reported through cutShort and is not parsed.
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
        // The kept tail fills the whole buffer, so it holds no line feed; doubling the buffer
        // makes room for the rest of that line.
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
        // whole counts the bytes through the last line feed: 100 bytes with the last feed at index
        // 89 give whole 90 and leave 10 bytes kept.
        const qsizetype whole = lastFeed == nullptr ? 0 : static_cast<const char*>(lastFeed) - data + 1;
        if (whole > 0) {
            QByteArrayView lines(data, whole);
            // A byte order mark can only sit at the start of the file, and the first batch of
            // whole lines begins there because kept bytes always move to offset 0.
            if (atStart) {
                lines = withoutBom(lines);
                atStart = false;
            }
            int damagedHere = 0;
            bool cut = false;
            // The view ends on a line feed, so cut never comes back true here; only the damaged
            // count is carried over.
            forEachLine(lines, onLine, damagedHere, cut);
            damaged += damagedHere;
        }
        kept = filled - whole;
        std::memmove(buffer.data(), data + whole, static_cast<size_t>(kept));
    }
    cutShort = kept > 0;
    return {};
}

} // namespace historyline

// Reads the whole file in 64 KiB reads; a missing file gives empty bytes, not an error. The fstat
// size only reserves room, and if fstat fails the reserve is skipped.
Result<QByteArray> ReadHistoryBytes(const QString& dataDir) {
    const QByteArray path = QFile::encodeName(QDir(dataDir).filePath(HistoryFileName));
    Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) {
            return QByteArray(); // it appears with the first event
        }
        return readError(errno);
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
        // Zones are cached by their offset in seconds, so all lines with one offset share a single
        // fixed-offset QTimeZone.
        auto zone = m_zones.constFind(line.offsetSeconds);
        if (zone == m_zones.constEnd()) {
            zone = m_zones.insert(line.offsetSeconds, QTimeZone(line.offsetSeconds));
        }
        HistoryEvent e;
        e.when = QDateTime(line.date, line.time, *zone);
        e.kind = line.kind;
        // Texts stay escaped in the Line and are unescaped only here, once per event.
        e.place = {line.bookNo, historyline::unescape(line.bookName), line.unit, line.plan};
        e.words = line.words;
        e.wrong = line.wrong;
        e.score = line.score;
        e.grade = historyline::unescape(line.grade);
        e.word = historyline::unescape(line.word);
        e.activity = line.activity;
        e.seconds = line.seconds;
        e.outcome = line.outcome;
        e.reviewGrade = line.reviewGrade;
        e.timesSaid = line.timesSaid;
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
    // std::ref makes the std::function call this EventMaker rather than a copy, so the zone cache
    // lasts across lines. An open or read error discards the events gathered so far.
    if (Status scanned = historyline::scanFile(dataDir, std::ref(make), read.damagedLines, read.cutShort);
        !scanned.ok()) {
        return scanned.error();
    }
    return read;
}

} // namespace xinghe
