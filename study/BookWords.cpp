// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookWords.h"

#include <QDir>

#include <algorithm>

namespace xinghe {

BookWords BookWords::Read(const QString& dataDir, int bookCount) {
    BookWords books;
    for (int bookNo = 1; bookNo <= bookCount; ++bookNo) {
        const Result<QString> text = ReadBookText(QDir(dataDir).filePath(WordBookFileName(bookNo)));
        if (text.ok()) {
            books.add(bookNo, *text);
        } else {
            books.m_problems.append(text.error());
        }
    }
    return books;
}

BookWords BookWords::FromTexts(const QList<QString>& texts) {
    BookWords books;
    for (int i = 0; i < texts.size(); ++i) {
        books.add(i + 1, texts.at(i));
    }
    return books;
}

void BookWords::add(int bookNo, const QString& text) {
    // One meaning a book, its first: the units come before the difficult-word section.
    for (const QList<WordEntry>& unit : BookUnits(text)) {
        for (const WordEntry& entry : unit) {
            QList<Meaning>& meanings = m_entries[entry.eng];
            if (meanings.isEmpty() || meanings.last().bookNo != bookNo) {
                meanings.append({bookNo, entry.chn});
            }
        }
    }
}

std::optional<BookWords::Meaning> BookWords::meaning(const QString& word, int bookNo) const {
    const auto it = m_entries.constFind(word);
    if (it == m_entries.cend() || it->isEmpty()) {
        return std::nullopt;
    }
    for (const Meaning& m : *it) {
        if (m.bookNo == bookNo) {
            return m;
        }
    }
    return it->first();
}

bool BookWords::holds(const QString& word, int bookNo) const {
    const auto it = m_entries.constFind(word);
    return it != m_entries.cend() &&
           std::any_of(it->cbegin(), it->cend(), [bookNo](const Meaning& m) { return m.bookNo == bookNo; });
}

ReviewWords ChooseReviewWords(const QList<DueWord>& due, const BookWords& books, int count) {
    ReviewWords review;
    for (const DueWord& d : due) {
        if (review.words.size() >= count) {
            break;
        }
        if (const std::optional<BookWords::Meaning> m = books.meaning(d.word, d.remembered->bookNo)) {
            review.words.append({d.word, m->chn});
            review.books.append(m->bookNo);
        }
    }
    return review;
}

int OfferableCount(const QList<DueWord>& due, const BookWords& books) {
    return static_cast<int>(
        std::count_if(due.cbegin(), due.cend(), [&books](const DueWord& d) { return books.contains(d.word); }));
}

} // namespace xinghe
