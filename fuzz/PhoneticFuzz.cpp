// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The phonetic file's reader on arbitrary bytes, in memory: both readings agree on the lines; the
// entries read, written back and read again are the same entries; and the lookup through the index
// of the lines gives what a line-by-line search gives, on files in order and out of order.
//   input: a length byte and a word to look up, then the file's bytes
#include "FuzzSupport.h"
#include "data/PhoneticFile.h"

#include <QByteArrayList>
#include <QHash>
#include <QSet>

using namespace xinghe;
using namespace xinghe::fuzz;

namespace {

/** A line of the file as the format defines it, taken apart here independently of the reader. */
struct RawLine {
    QByteArray text; // without the line end
    QByteArray word; // the bytes before the first tab
};

QList<RawLine> Lines(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    QByteArrayList texts = bytes.split('\n');
    if (bytes.endsWith('\n') || bytes.isEmpty()) {
        texts.removeLast(); // nothing after the last line feed
    }
    QList<RawLine> lines;
    for (QByteArray& text : texts) {
        if (text.endsWith('\r')) {
            text.chop(1);
        }
        const qsizetype tab = text.indexOf('\t');
        lines.append(RawLine{text, tab < 0 ? text : text.first(tab)});
    }
    return lines;
}

// The phonetic of a line read on its own, or none when it is damaged: as the second line of a file
// (no byte order mark is taken off it), ended by CR LF (only that CR is taken off).
std::optional<QString> PhoneticOfLine(const QByteArray& text) {
    const PhoneticFile alone = ParsePhoneticFile("\n" + text + "\r\n", Strictness::Lenient);
    if (alone.entries.size() != 1) {
        return std::nullopt;
    }
    return alone.entries.first().phonetic;
}

// The sorted entries, each word once with its last phonetic: what the file writer keeps.
QList<PhoneticEntry> Kept(const QList<PhoneticEntry>& entries) {
    return MergePhonetics({}, entries, PhoneticMerge::Replace);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const QByteArray extraWord = input.piece();
    const QByteArray bytes = input.rest();

    const PhoneticFile lenient = ParsePhoneticFile(bytes, Strictness::Lenient);
    const PhoneticFile strict = ParsePhoneticFile(bytes, Strictness::Strict);
    const QList<RawLine> lines = Lines(bytes);
    Check(lenient.entries == strict.entries && lenient.damagedLines == strict.damagedLines,
          "the two readings take other lines");
    Check(lenient.problems.isEmpty(), "the lenient reading lists problems");
    Check(lenient.entries.size() + lenient.damagedLines == lines.size(), "lines neither read nor damaged",
          QStringLiteral("%1 + %2 of %3").arg(lenient.entries.size()).arg(lenient.damagedLines).arg(lines.size()));
    Check((strict.damagedLines == 0) || !strict.problems.isEmpty(), "a damaged line the strict reading does not name");
    Check(strict.problems.size() <= MaxListedPhoneticProblems + 1, "more problems listed than the cap");

    bool inOrder = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        inOrder = inOrder && lines.at(i - 1).word < lines.at(i).word;
    }
    if (strict.problems.isEmpty()) {
        Check(inOrder, "the strict reading accepts words out of order or repeated");
    }

    // Written back and read again: the same entries, sorted, each word once, and no problem.
    const QByteArray written = FormatPhoneticFile(lenient.entries);
    const PhoneticFile reread = ParsePhoneticFile(written, Strictness::Strict);
    Check(reread.problems.isEmpty(), "the writer wrote a file the strict reading refuses",
          reread.problems.isEmpty() ? QString() : reread.problems.first().text());
    Check(reread.entries == Kept(lenient.entries), "the entries read back are others");
    if (strict.problems.isEmpty()) {
        Check(reread.entries == strict.entries, "a sound file's entries changed when written back");
    }

    // The phonetic of each word by a line-by-line search: that of its first whole line.
    QHash<QByteArray, QString> firstWhole;
    for (const RawLine& line : lines) {
        if (!firstWhole.contains(line.word)) {
            if (const std::optional<QString> phonetic = PhoneticOfLine(line.text)) {
                firstWhole.insert(line.word, *phonetic);
            }
        }
    }
    // Every line's word, a word of the input, and the words around them, each once.
    QSet<QString> asked{QString::fromUtf8(extraWord)};
    for (const RawLine& line : lines) {
        for (const QByteArray& word :
             {line.word, line.word + 'a', line.word.chopped(qMin<qsizetype>(1, line.word.size()))}) {
            asked.insert(QString::fromUtf8(word));
        }
    }
    const QStringList queries(asked.cbegin(), asked.cend());
    const QStringList found = LookUpPhonetics(bytes, queries);
    Check(found.size() == queries.size(), "the lookup gave another number of phonetics");
    for (qsizetype q = 0; q < queries.size(); ++q) {
        Check(found.at(q) == firstWhole.value(queries.at(q).toUtf8()),
              "the lookup differs from the line-by-line search", queries.at(q));
    }
    return 0;
}
