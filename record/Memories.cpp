// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Memories.h"

#include "HistoryReader.h"

namespace xinghe {

namespace {

/** Replays the lines as they come. */
class Replay {
  public:
    void operator()(const historyline::Line& line) {
        switch (line.kind) {
        case StudyEvent::Answer:
            m_memories.answer(historyline::unescape(line.word), line.bookNo, QDateTime(line.date, line.time),
                              static_cast<Grade>(line.reviewGrade));
            break;
        case StudyEvent::KnownAdded:
        case StudyEvent::KnownRemoved:
            m_memories.setKnown(historyline::unescape(line.word), line.kind == StudyEvent::KnownAdded);
            break;
        default:
            break;
        }
    }
    WordMemories m_memories;
};

} // namespace

WordMemories ReplayWordMemories(QByteArrayView bytes) {
    Replay replay;
    int damaged = 0;
    bool cutShort = false;
    historyline::forEachLine(historyline::withoutBom(bytes), replay, damaged, cutShort);
    return std::move(replay.m_memories);
}

Result<WordMemories> ReadWordMemories(const QString& dataDir) {
    Replay replay;
    int damaged = 0;
    bool cutShort = false;
    if (Status read = historyline::scanFile(
            dataDir, [&replay](const historyline::Line& line) { replay(line); }, damaged, cutShort);
        !read) {
        return read.error();
    }
    return std::move(replay.m_memories);
}

} // namespace xinghe
