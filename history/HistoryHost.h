// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/BooksNow.h"

#include <QList>

namespace xinghe {

/** What the record window asks of the study window: the data folder's books as they are now. */
class HistoryHost {
  public:
    virtual ~HistoryHost() = default;
    // Every book of the folder in book-number order: title, unit count, words in the
    // difficult-word section now and, for the current book, the guided plan's place.
    virtual QList<BookNow> BooksNow() = 0;
};

} // namespace xinghe
