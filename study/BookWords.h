// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UnitWords.h"
#include "WordMemories.h"
#include "data/DataError.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace xinghe {

/** Every word of the folder's word books with its meaning in each book that holds it. */
class BookWords {
  public:
    // Reads word books 1 ... bookCount of the data folder. A book that cannot be read is left out
    // and its error kept: its words then have no meaning from it.
    static BookWords Read(const QString& dataDir, int bookCount);
    // From the books' decoded texts, book 1 first.
    static BookWords FromTexts(const QList<QString>& texts);

    struct Meaning {
        int bookNo = 0;
        QString chn;
    };
    // The word's meaning in book `bookNo`, else in the first book that holds it (a unit's entry
    // before a difficult-word section's); none when no book holds the word.
    std::optional<Meaning> meaning(const QString& word, int bookNo) const;
    bool contains(const QString& word) const { return m_entries.contains(word); }
    // Whether book `bookNo` holds the word.
    bool holds(const QString& word, int bookNo) const;
    const QList<DataError>& problems() const { return m_problems; }

  private:
    void add(int bookNo, const QString& text);

    QHash<QString, QList<Meaning>> m_entries;
    QList<DataError> m_problems;
};

// A review asks at most as many words as a unit of the bundled books holds.
inline constexpr int ReviewWordCount = 30;

/** The words of a review, each with the book its meaning comes from. */
struct ReviewWords {
    UnitWords words;
    QList<int> books; // the book of each word, by index
};

// The review of the due words: the first `count` of them that a book still holds, in their order,
// each with its meaning from its own book (that of its last answer). A word no book holds any more
// is passed over: its meaning is gone.
ReviewWords ChooseReviewWords(const QList<DueWord>& due, const BookWords& books, int count);
// How many of the due words a book still holds.
int OfferableCount(const QList<DueWord>& due, const BookWords& books);

} // namespace xinghe
