// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UnitWords.h"

#include <QList>

namespace xinghe {

/**
 * One pass of learn mode over a unit: the first word is shown, then the words come back in their
 * repetition order, so that every word is shown four times. The learner copies the word shown;
 * Enter on a right copy brings the next one. The pass is complete when the last entry of the order
 * is shown: the learner does not type that last showing.
 */
class LearnRun {
  public:
    enum class Step {
        Wrong,    // the copy is not the word shown: it stays, and the learner tries again
        Nothing,  // a unit without words has nothing to bring
        Next,     // the next word of the order is shown
        Complete, // the next word is shown, and it was the order's last: the pass is complete
    };

    // Starts over with the first of `count` words.
    void start(qsizetype count);

    // The index of the word shown.
    int shown() const { return m_shown; }
    // What is left of the repetition order, the next word first.
    const QList<int>& orderLeft() const { return m_order; }

    // Whether `typed` is a right copy of the word shown: trimmed of spaces, letter for letter and
    // in the same case.
    bool matches(const UnitWords& words, const QString& typed) const;
    // Enter with `typed` in the input box.
    Step enter(const UnitWords& words, const QString& typed);
    // The word shown leaves the unit's words (marked known) and the run: the next word of the
    // order is shown, as by a right Enter. Nothing when no word is left.
    Step dropShown(UnitWords& words);

  private:
    int m_shown = 0;
    QList<int> m_order;
};

} // namespace xinghe
