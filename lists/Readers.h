// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces the readers and writers of the formats share; not for callers of the library.
// ReadList (ReadList.cpp) decodes the text, names or detects the format (FormatDetection.cpp),
// has the format's reader (Tsv.cpp, Csv.cpp, Anki.cpp, Mnemosyne.cpp, Kvtml.cpp) fill a RawList
// (RawList.cpp), and then merges duplicates and cuts the units (Units.cpp).

#include "TextEncoding.h"
#include "WordList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace xinghe::lists {

/** A lesson, a deck, a unit tag or a whole plain list: entries before duplicates are merged. */
struct Group {
    QString name;
    bool hard = false;
    QList<Entry> entries;
};

struct RawList {
    QString encoding;
    bool entryPositions = false;
    QList<Group> groups;
    QList<Remark> skipped;
    QList<Remark> phoneticsLeftOut;
    int reverseCards = 0;

    QString where(int position) const;
    // An error about the line or entry at `position`: "第 12 行：" and the reason.
    ListError refusal(int position, const QString& reason) const;
    // The error for an entry whose word or meaning a word book cannot hold (TextProblem); none
    // when it can hold both.
    std::optional<ListError> unstorable(QStringView english, QStringView meaning, int position) const;
    /**
     * Adds an entry read from another program's file: the word trimmed, the meaning's line breaks
     * made '\n' and its lines trimmed, blank lines dropped, the phonetic as phoneticOf keeps it. A
     * row without a word or without a meaning is skipped with a remark, an empty one silently; text
     * a word book cannot hold is an error.
     */
    std::optional<ListError> add(Group& group, QStringView english, QStringView meaning, int position,
                                 QStringView phonetic = {});
    /**
     * The phonetic of `english` (a word as added) as PhoneticText makes it, or an empty string:
     * for none, and for one that phonetic.tsv cannot hold, which is remarked.
     */
    QString phoneticOf(const QString& english, QStringView phonetic, int position);
};

// A phonetic as a list holds it: each line (and each part between tabs) trimmed, blank ones
// dropped, the rest joined by single spaces. A phonetic.tsv line's phonetic comes out unchanged.
QString PhoneticText(QStringView phonetic);

/**
 * The cards of a Mnemosyne list whose question is a word, to find the word's card of a card from
 * its meaning (a reverse card). Mnemosyne exports each card of a fact: both ways as
 * "word<TAB>meaning" and "meaning<TAB>word"; its vocabulary type (foreign word, pronunciation,
 * meaning, notes) as "word<TAB>pronunciation<br>meaning<br>notes" and
 * "meaning<TAB>word<br>pronunciation<br>notes", leaving out the empty fields. A reverse card's
 * question is the meaning; its answer is the word, then the lines the word's answer has beside the
 * meaning: the pronunciation before it, the notes (left out) after it.
 */
class WordCards {
  public:
    // The card "word<TAB>answer" (both as read: HTML decoded); of cards alike the first is kept.
    void add(QStringView word, QStringView answer, qsizetype index);

    /** A word's card and the word's meaning and phonetic, as it and its reverse card tell them. */
    struct Pair {
        qsizetype index = -1;
        QString meaning;
        QString phonetic; // before PhoneticText
    };
    // The word's card of the card "question<TAB>answer" (as read), or nothing when none pairs with it.
    std::optional<Pair> wordCardOf(QStringView question, QStringView answer) const;

  private:
    QHash<std::pair<QString, QString>, qsizetype> m_cards; // by word and answer as MeaningText gives it
};

// A meaning as a list holds it: line breaks '\n', each line trimmed, blank lines dropped.
QString MeaningText(QStringView meaning);

// Why `text` cannot be a word book's word or meaning (separators, control characters, half of a
// surrogate pair, a byte order mark in a word), or an empty string when it can. Line breaks are
// allowed only where `lineBreaks` is true (meanings). Code page 936 is the caller's to check.
QString TextProblem(QStringView text, bool lineBreaks);

// "第 12 行" or "第 12 个词条".
QString PositionText(int position, bool entry);

// The format of a decoded list, from its content and, where that leaves it open, the suffix of
// `fileName`.
Format DetectFormat(const DecodedText& text, const QString& fileName);

// The readers of the formats. All but KVTML's read decoded text; XML states its own encoding,
// so the KVTML reader takes the file's bytes as they are.
ListResult<RawList> ReadTsv(const DecodedText& text, const ImportOptions& options);
ListResult<RawList> ReadCsv(const DecodedText& text, const ImportOptions& options);
ListResult<RawList> ReadAnki(const DecodedText& text, const ImportOptions& options);
ListResult<RawList> ReadMnemosyne(const DecodedText& text, const ImportOptions& options);
ListResult<RawList> ReadKvtml(const QByteArray& bytes, const ImportOptions& options);

// Whether the text begins with a header of Anki's notes ("#separator:tab", ...).
bool HasAnkiHeader(QByteArrayView utf8);

/**
 * The list a reader's groups make: the entries of the same English word merged into the first,
 * within the units and within the difficult-word section; groups longer than `unitSize` cut into
 * units; the difficult-word section last. A list without a word is an error.
 */
ListResult<ImportedList> MergeDuplicatesAndCutUnits(RawList raw, Format format, int unitSize);

ListResult<QByteArray> WriteKvtml(const ExportBook& book);

// The name of a unit in the writers' output: "第 3 单元", or HardSectionName.
QString ExportUnitName(const ExportUnit& unit);

} // namespace xinghe::lists
