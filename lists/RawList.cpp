// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The entries as the readers give them, and the checks every entry passes.
#include "Readers.h"
#include "data/CodePage.h"
#include "data/PhoneticFile.h"
#include "data/WordBook.h"

namespace xinghe::lists {

QString PositionText(int position, bool entry) {
    return entry ? QStringLiteral("第 %1 个词条").arg(position) : QStringLiteral("第 %1 行").arg(position);
}

QString ImportedList::where(int position) const {
    return PositionText(position, entryPositions);
}

QString RawList::where(int position) const {
    return PositionText(position, entryPositions);
}

ListError RawList::refusal(int position, const QString& reason) const {
    return ListError{where(position) + QStringLiteral("：") + reason, position};
}

QString TextProblem(QStringView text, bool lineBreaks) {
    if (QString problem = SeparatorProblem(text); !problem.isEmpty()) {
        return problem;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Half of a surrogate pair is no character: no encoding stores it, and an XML writer stops
        // at it. A KVTML file that declares an odd encoding (UTF-7, say) can bring one in.
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            return QStringLiteral("含有无效的字符 %1（不成对的 UTF-16 代理项）").arg(CodePoint(u));
        }
        if (QString problem = ControlCharacterProblem(text[i], lineBreaks); !problem.isEmpty()) {
            return problem;
        }
        // A byte order mark inside a word (a file saved with two of them, or two files joined)
        // cannot be typed, and one at the start of an exported list would be read as the mark.
        if (u == 0xFEFF && !lineBreaks) {
            return QStringLiteral("含有看不见的字符 %1（字节顺序标记）").arg(CodePoint(u));
        }
    }
    return {};
}

std::optional<ListError> RawList::unstorable(QStringView english, QStringView meaning, int position) const {
    if (const QString problem = TextProblem(english, false); !problem.isEmpty()) {
        return refusal(position, QStringLiteral("英文单词“%1”").arg(english) + problem);
    }
    if (const QString problem = TextProblem(meaning, true); !problem.isEmpty()) {
        return refusal(position, QStringLiteral("“%1”的中文意思").arg(english) + problem);
    }
    return std::nullopt;
}

QString MeaningText(QStringView meaning) {
    const bool clean = !meaning.contains(QLatin1Char('\n')) && !meaning.contains(QLatin1Char('\r')) &&
                       meaning.trimmed().size() == meaning.size();
    if (clean) {
        return meaning.toString();
    }
    QString text;
    for (QStringView line : meaning.split(QLatin1Char('\n'))) {
        for (QStringView part : line.split(QLatin1Char('\r'))) {
            part = part.trimmed();
            if (!part.isEmpty()) {
                if (!text.isEmpty()) {
                    text += QLatin1Char('\n');
                }
                text += part;
            }
        }
    }
    return text;
}

QString PhoneticText(QStringView phonetic) {
    QString text;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= phonetic.size(); ++i) {
        const bool end = i == phonetic.size();
        if (!end && phonetic[i] != QLatin1Char('\n') && phonetic[i] != QLatin1Char('\r') &&
            phonetic[i] != QLatin1Char('\t')) {
            continue;
        }
        const QStringView part = phonetic.sliced(start, i - start).trimmed();
        if (!part.isEmpty()) {
            if (!text.isEmpty()) {
                text += QLatin1Char(' ');
            }
            text += part;
        }
        start = i + 1;
    }
    return text;
}

QString RawList::phoneticOf(const QString& english, QStringView phonetic, int position) {
    PhoneticEntry entry{english, PhoneticText(phonetic)};
    if (entry.phonetic.isEmpty()) {
        return {};
    }
    if (const QString problem = PhoneticEntryProblem(entry); !problem.isEmpty()) {
        // The phonetic is not shown: it may hold the control character at fault.
        phoneticsLeftOut.append(Remark{
            position, where(position) + QStringLiteral("：“%1”的音标不能保存，已略去（%2）").arg(english, problem)});
        return {};
    }
    return entry.phonetic;
}

std::optional<ListError> RawList::add(Group& group, QStringView english, QStringView meaning, int position,
                                      QStringView phonetic) {
    const QStringView word = english.trimmed();
    QString text = MeaningText(meaning);
    if (word.isEmpty() && text.isEmpty()) {
        return std::nullopt;
    }
    const QString prefix = where(position) + QStringLiteral("：");
    if (word.isEmpty()) {
        skipped.append(Remark{position, prefix + QStringLiteral("只有释义“%1”，没有英文单词，已跳过").arg(text)});
        return std::nullopt;
    }
    if (text.isEmpty()) {
        skipped.append(Remark{position, prefix + QStringLiteral("“%1”没有释义，已跳过").arg(word)});
        return std::nullopt;
    }
    if (auto error = unstorable(word, text, position)) {
        return error;
    }
    QString spelling = word.toString();
    QString kept = phoneticOf(spelling, phonetic, position);
    group.entries.append(Entry{std::move(spelling), std::move(text), position, std::move(kept)});
    return std::nullopt;
}

} // namespace xinghe::lists
