// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LearnRun.h"

#include "schedule/RepeatOrder.h"

namespace xinghe {

void LearnRun::start(qsizetype count) {
    m_shown = 0;
    m_order = RepeatOrder(static_cast<int>(count));
}

bool LearnRun::matches(const UnitWords& words, const QString& typed) const {
    return TrimSpaces(typed) == WordAt(words, m_shown).eng;
}

LearnRun::Step LearnRun::enter(const UnitWords& words, const QString& typed) {
    if (!matches(words, typed)) {
        return Step::Wrong;
    }
    // In a unit without words the empty input matches the empty word, and there is no entry to take.
    if (m_order.isEmpty()) {
        return Step::Nothing;
    }
    m_shown = m_order.takeFirst();
    return m_order.isEmpty() ? Step::Complete : Step::Next;
}

LearnRun::Step LearnRun::dropShown(UnitWords& words) {
    if (m_shown < 0 || m_shown >= words.size()) {
        return Step::Nothing;
    }
    words.removeAt(m_shown);
    const int gone = m_shown;
    m_order.removeAll(gone);
    for (int& index : m_order) {
        index -= index > gone ? 1 : 0;
    }
    if (m_order.isEmpty()) {
        m_shown = 0;
        return Step::Nothing;
    }
    m_shown = m_order.takeFirst();
    return m_order.isEmpty() ? Step::Complete : Step::Next;
}

} // namespace xinghe
