// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordMemories.h"

#include <algorithm>

namespace xinghe {

void WordMemories::answer(const QString& word, int bookNo, const QDateTime& at, Grade grade) {
    // operator[] inserts a default entry on a word's first answer, so its first review starts from
    // a default WordMemory with all counts at zero.
    RememberedWord& w = m_words[word];
    w.memory = ReviewWord(w.memory, at, grade);
    w.bookNo = bookNo;
    ++w.answers;
    // Only Again counts as wrong; lastWrong keeps just the date, so two wrong answers on one day
    // leave it the same.
    if (grade == Grade::Again) {
        ++w.wrong;
        w.lastWrong = at.date();
    }
}

void WordMemories::setKnown(const QString& word, bool known) {
    if (known) {
        m_words[word].known = true;
    } else if (const auto it = m_words.find(word); it != m_words.end()) {
        // Taking a mark back uses find rather than operator[], so unmarking a word that was never
        // stored adds no entry.
        it->known = false;
    }
}

const RememberedWord* WordMemories::find(const QString& word) const {
    const auto it = m_words.constFind(word);
    return it == m_words.cend() ? nullptr : &*it;
}

bool WordMemories::isKnown(const QString& word) const {
    const RememberedWord* w = find(word);
    return w != nullptr && w->known;
}

QList<DueWord> WordMemories::due(const QDateTime& now) const {
    QList<DueWord> due;
    const QDate today = now.date();
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
        const RememberedWord& w = *it;
        // A word with no answers has had no review, e.g. one marked known and then taken back, so
        // it is never due; neither is a word still marked known.
        if (!w.known && w.answers > 0 && w.memory.due <= today) {
            // The pointer refers into m_words and holds only until the hash is next changed.
            due.append({it.key(), &w, Retrievability(w.memory, now)});
        }
    }
    // Spelling breaks the last tie, and each spelling is a distinct key, so the order never
    // depends on the hash's iteration order.
    std::sort(due.begin(), due.end(), [](const DueWord& a, const DueWord& b) {
        if (a.retrievability != b.retrievability) {
            return a.retrievability < b.retrievability;
        }
        if (a.remembered->memory.due != b.remembered->memory.due) {
            return a.remembered->memory.due < b.remembered->memory.due;
        }
        return a.word < b.word;
    });
    return due;
}

QDate WordMemories::nextDueAfter(QDate today) const {
    QDate next;
    for (const RememberedWord& w : m_words) {
        // next starts invalid, so the first qualifying due date is taken and later ones replace it
        // only when earlier; with none found it comes back invalid.
        if (!w.known && w.answers > 0 && w.memory.due > today && (!next.isValid() || w.memory.due < next)) {
            next = w.memory.due;
        }
    }
    return next;
}

QMap<QDate, int> WordMemories::forecast(QDate today, int days) const {
    QMap<QDate, int> byDay;
    // Every day from today+1 to today+days gets a zero first, so days with nothing due still
    // appear; days of 0 or less leaves the map empty.
    for (int d = 1; d <= days; ++d) {
        byDay.insert(today.addDays(d), 0);
    }
    const QDate last = today.addDays(days);
    for (const RememberedWord& w : m_words) {
        if (!w.known && w.answers > 0 && w.memory.due > today && w.memory.due <= last) {
            ++byDay[w.memory.due];
        }
    }
    return byDay;
}

MemoryStates WordMemories::states() const {
    MemoryStates states;
    for (const RememberedWord& w : m_words) {
        if (w.known) {
            ++states.known;
        } else if (w.answers > 0) {
            // Reviewed on day 0 and due on day 21 gives 21, which counts as remembered; due on day
            // 20 gives 20, which stays learning.
            const qint64 interval = w.memory.lastReview.date().daysTo(w.memory.due);
            ++(interval >= RememberedDays ? states.remembered : states.learning);
        }
    }
    return states;
}

QStringList WordMemories::knownWords() const {
    QStringList known;
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
        if (it->known) {
            known.append(it.key());
        }
    }
    std::sort(known.begin(), known.end());
    return known;
}

} // namespace xinghe
