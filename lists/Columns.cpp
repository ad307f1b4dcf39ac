// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Columns.h"

#include <QHash>

namespace xinghe::lists {

namespace {

// Sample rows looked at to guess the columns.
constexpr int GuessSampleRows = 200;
// The longest cell that can be a part of speech ("modal v.", "n./v.").
constexpr qsizetype MaxPartOfSpeechLength = 12;

const QHash<QString, ColumnRole>& HeaderNames() {
    static const QHash<QString, ColumnRole> names = [] {
        QHash<QString, ColumnRole> table;
        const auto add = [&table](ColumnRole role, std::initializer_list<const char16_t*> list) {
            for (const char16_t* name : list) {
                table.insert(QString::fromUtf16(name), role);
            }
        };
        add(ColumnRole::English,
            {u"word", u"words", u"english", u"en", u"term", u"vocabulary", u"vocab", u"headword", u"front",
             u"english word", u"单词", u"英文", u"英语", u"词汇", u"生词", u"英文单词", u"单字", u"词语", u"词条"});
        add(ColumnRole::Meaning, {u"meaning", u"meanings", u"translation", u"definition", u"chinese", u"zh", u"back",
                                  u"explanation", u"释义", u"中文", u"意思", u"词义", u"解释", u"翻译", u"中文释义",
                                  u"中文意思", u"汉语", u"含义", u"译文"});
        add(ColumnRole::Phonetic,
            {u"phonetic", u"phonetics", u"pronunciation", u"ipa", u"phonetic symbol", u"音标", u"发音", u"读音"});
        add(ColumnRole::PartOfSpeech, {u"pos", u"part of speech", u"part-of-speech", u"word class", u"词性"});
        return table;
    }();
    return names;
}

bool IsChineseChar(char16_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Letters and marks of phonetic spellings that English words do not use.
bool IsPhoneticMark(char16_t c) {
    switch (c) {
    case u'ə':
    case u'ɪ':
    case u'ʊ':
    case u'ɔ':
    case u'ɑ':
    case u'ʌ':
    case u'ɜ':
    case u'æ':
    case u'θ':
    case u'ð':
    case u'ʃ':
    case u'ʒ':
    case u'ŋ':
    case u'ˈ':
    case u'ˌ':
    case u'ː':
        return true;
    default:
        return false;
    }
}

bool IsPartOfSpeech(QStringView cell) {
    static const QStringList abbreviations{
        QStringLiteral("n"),      QStringLiteral("v"),    QStringLiteral("vt"),   QStringLiteral("vi"),
        QStringLiteral("adj"),    QStringLiteral("adv"),  QStringLiteral("a"),    QStringLiteral("ad"),
        QStringLiteral("prep"),   QStringLiteral("conj"), QStringLiteral("pron"), QStringLiteral("int"),
        QStringLiteral("interj"), QStringLiteral("num"),  QStringLiteral("art"),  QStringLiteral("aux"),
        QStringLiteral("abbr"),   QStringLiteral("pl"),   QStringLiteral("modal")};
    if (cell.isEmpty() || cell.size() > MaxPartOfSpeechLength || !cell.contains(QLatin1Char('.'))) {
        return false;
    }
    qsizetype start = 0;
    bool any = false;
    for (qsizetype i = 0; i <= cell.size(); ++i) {
        const bool boundary = i == cell.size() || !cell[i].isLetter();
        if (!boundary) {
            continue;
        }
        if (i > start) {
            if (!abbreviations.contains(cell.sliced(start, i - start).toString().toLower())) {
                return false;
            }
            any = true;
        }
        start = i + 1;
    }
    return any;
}

enum class CellKind { Empty, English, Chinese, PartOfSpeech, Other };

CellKind KindOf(QStringView cell) {
    cell = cell.trimmed();
    if (cell.isEmpty()) {
        return CellKind::Empty;
    }
    if (HasChinese(cell)) {
        return CellKind::Chinese;
    }
    if (IsPartOfSpeech(cell)) {
        return CellKind::PartOfSpeech;
    }
    if (cell.startsWith(QLatin1Char('/')) || cell.startsWith(QLatin1Char('['))) {
        return CellKind::Other;
    }
    bool letter = false;
    for (const QChar c : cell) {
        if (IsPhoneticMark(c.unicode())) {
            return CellKind::Other;
        }
        letter = letter || (c.unicode() < 0x80 && c.isLetter());
    }
    return letter ? CellKind::English : CellKind::Other;
}

} // namespace

ColumnRole HeaderRole(QStringView name) {
    return HeaderNames().value(name.trimmed().toString().toLower(), ColumnRole::None);
}

bool HasChinese(QStringView text) {
    for (const QChar c : text) {
        if (IsChineseChar(c.unicode())) {
            return true;
        }
    }
    return false;
}

ListResult<Columns> GuessColumns(const QList<QStringList>& rows, const QList<int>& allowed, Columns known,
                                 const QString& nameTheMeaning) {
    struct Counts {
        int english = 0;
        int chinese = 0;
        int partOfSpeech = 0;
        int filled = 0;
    };
    QHash<int, Counts> counts;
    int looked = 0;
    for (const QStringList& row : rows) {
        if (looked++ >= GuessSampleRows) {
            break;
        }
        for (const int column : allowed) {
            if (column >= row.size()) {
                continue;
            }
            Counts& count = counts[column];
            switch (KindOf(row.at(column))) {
            case CellKind::Empty:
                continue;
            case CellKind::English:
                ++count.english;
                break;
            case CellKind::Chinese:
                ++count.chinese;
                break;
            case CellKind::PartOfSpeech:
                ++count.partOfSpeech;
                break;
            case CellKind::Other:
                break;
            }
            ++count.filled;
        }
    }
    const auto taken = [&known](int column) {
        return column == known.english || column == known.meaning || column == known.partOfSpeech ||
               column == known.phonetic;
    };
    // The first allowed column with the highest count, when that count is above 0.
    const auto best = [&](int Counts::*field) {
        int column = -1;
        int most = 0;
        for (const int candidate : allowed) {
            const int value = counts.value(candidate).*field;
            if (!taken(candidate) && value > most) {
                column = candidate;
                most = value;
            }
        }
        return column;
    };
    if (known.english < 0) {
        known.english = best(&Counts::english);
        if (known.english < 0) {
            return ListError{QStringLiteral("找不到英文单词列：没有一列是不含汉字的英文")};
        }
    }
    if (known.meaning < 0) {
        known.meaning = best(&Counts::chinese);
        if (known.meaning < 0) {
            return ListError{QStringLiteral("找不到中文释义列：除英文单词列外没有一列含有汉字") +
                             (nameTheMeaning.isEmpty() ? QString() : QStringLiteral("；") + nameTheMeaning)};
        }
    }
    if (known.partOfSpeech < 0) {
        // Only a column that is mostly parts of speech; a stray "a." elsewhere is no column.
        const int column = best(&Counts::partOfSpeech);
        if (column >= 0 && counts.value(column).partOfSpeech * 2 > counts.value(column).filled) {
            known.partOfSpeech = column;
        }
    }
    return known;
}

ListResult<int> ColumnNumber(const QString& text, int count, const QString& what) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < 1) {
        return ListError{QStringLiteral("%1列“%2”不是从 1 起的列号").arg(what, text)};
    }
    if (number > count) {
        return ListError{QStringLiteral("%1列是第 %2 列，但文件只有 %3 列").arg(what).arg(number).arg(count)};
    }
    return number - 1;
}

std::optional<ListError> ApplyOverrides(const ImportOptions& options, int count, Columns& columns) {
    if (!options.english.isEmpty()) {
        auto number = ColumnNumber(options.english, count, QStringLiteral("英文单词"));
        if (!number.ok()) {
            return number.error();
        }
        columns.english = *number;
    }
    if (!options.meaning.isEmpty()) {
        auto number = ColumnNumber(options.meaning, count, QStringLiteral("中文释义"));
        if (!number.ok()) {
            return number.error();
        }
        columns.meaning = *number;
    }
    if (columns.english >= 0 && columns.english == columns.meaning) {
        return ListError{QStringLiteral("英文单词列和中文释义列是同一列（第 %1 列）").arg(columns.english + 1)};
    }
    return std::nullopt;
}

ListResult<Columns> FindColumns(const QList<ColumnRole>& roles, const QList<QStringList>& rows,
                                const ImportOptions& options, const QSet<int>& ignored) {
    const int count = int(roles.size());
    Columns columns;
    QList<int> allowed;
    for (int column = 0; column < count; ++column) {
        if (ignored.contains(column)) {
            continue;
        }
        const ColumnRole role = roles.at(column);
        if (role == ColumnRole::English && columns.english < 0) {
            columns.english = column;
        } else if (role == ColumnRole::Meaning && columns.meaning < 0) {
            columns.meaning = column;
        } else if (role == ColumnRole::PartOfSpeech && columns.partOfSpeech < 0) {
            columns.partOfSpeech = column;
        } else if (role == ColumnRole::Phonetic && columns.phonetic < 0) {
            columns.phonetic = column;
        } else if (role == ColumnRole::None) {
            allowed.append(column);
        }
    }
    if (auto error = ApplyOverrides(options, count, columns)) {
        return *error;
    }
    if (columns.phonetic == columns.english || columns.phonetic == columns.meaning) {
        columns.phonetic = -1;
    }
    for (const int column : {columns.english, columns.meaning}) {
        if (column >= 0) {
            allowed.append(column); // named on the command line, perhaps a column with another name
        }
    }
    return GuessColumns(rows, allowed, columns, QStringLiteral("请用 --meaning N 指定释义所在的列（从 1 起的列号）"));
}

QString Cell(const QStringList& cells, int column) {
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

QString WithPartOfSpeech(const QString& partOfSpeech, const QString& meaning) {
    const QString pos = partOfSpeech.trimmed();
    if (pos.isEmpty() || meaning.trimmed().isEmpty()) {
        return meaning;
    }
    return pos + QLatin1Char(' ') + meaning.trimmed();
}

} // namespace xinghe::lists
