// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Html.h"
#include "Readers.h"
#include "data/PhoneticFile.h"

#include <algorithm>

namespace xinghe::lists {

namespace {

const QString LineBreakEscape = QStringLiteral("\\n");

QString Normalised(const QString& meaning) {
    if (!meaning.contains(QLatin1Char('\r'))) {
        return meaning;
    }
    return QString(meaning)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

bool IsXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Why the entry cannot be written in the format, or an empty string when it can.
QString EntryProblem(const Entry& entry, const QString& meaning, Format format) {
    if (entry.english.isEmpty()) {
        return QStringLiteral("英文单词为空");
    }
    if (const QString problem = TextProblem(entry.english, false); !problem.isEmpty()) {
        return QStringLiteral("英文单词") + problem;
    }
    if (const QString problem = TextProblem(meaning, true); !problem.isEmpty()) {
        return QStringLiteral("中文意思") + problem;
    }
    if (format == Format::Tsv) {
        if (entry.english.trimmed() != entry.english) {
            return QStringLiteral("英文单词前后有空白");
        }
        if (meaning.contains(LineBreakEscape)) {
            return QStringLiteral("中文意思含有“\\n”两个字符，在 tsv 格式中会读成换行");
        }
    }
    // Only a phonetic phonetic.tsv can hold reads back as it is.
    if (!entry.phonetic.isEmpty()) {
        if (const QString problem = PhoneticEntryProblem(PhoneticEntry{entry.english, entry.phonetic});
            !problem.isEmpty()) {
            return problem;
        }
    }
    if (format == Format::Kvtml) {
        for (const QString& text : {entry.english, meaning, entry.phonetic}) {
            for (const char32_t c : text.toUcs4()) {
                if (!IsXmlCharacter(c)) {
                    return QStringLiteral("含有 XML 文件不能保存的字符 U+%1").arg(uint(c), 4, 16, QLatin1Char('0'));
                }
            }
        }
    }
    return {};
}

// The book with every meaning's line breaks as '\n', or the first entry the format cannot carry.
ListResult<ExportBook> Checked(const ExportBook& book, Format format) {
    ExportBook checked = book;
    for (ExportUnit& unit : checked.units) {
        for (Entry& entry : unit.entries) {
            entry.meaning = Normalised(entry.meaning);
            if (const QString problem = EntryProblem(entry, entry.meaning, format); !problem.isEmpty()) {
                return ListError{QStringLiteral("%1的“%2”无法导出为 %3：%4")
                                     .arg(ExportUnitName(unit), entry.english, FormatName(format), problem)};
            }
        }
    }
    return checked;
}

// Whether any entry of the book has a phonetic: then the CSV and Anki files get a column for them.
bool HasPhonetics(const ExportBook& book) {
    return std::any_of(book.units.cbegin(), book.units.cend(), [](const ExportUnit& unit) {
        return std::any_of(unit.entries.cbegin(), unit.entries.cend(),
                           [](const Entry& entry) { return !entry.phonetic.isEmpty(); });
    });
}

// A phonetic holds no tab or line break (phonetic.tsv's rules): the third column takes it as it is.
QByteArray WriteTsv(const ExportBook& book) {
    QByteArray out;
    for (const ExportUnit& unit : book.units) {
        for (const Entry& entry : unit.entries) {
            out += entry.english.toUtf8();
            out += '\t';
            out += QString(entry.meaning).replace(QLatin1Char('\n'), LineBreakEscape).toUtf8();
            if (!entry.phonetic.isEmpty()) {
                out += '\t';
                out += entry.phonetic.toUtf8();
            }
            out += '\n';
        }
    }
    return out;
}

// A cell of RFC 4180: quoted when it holds a delimiter of any kind, a quote, a line break or
// spaces a reader would trim.
QString CsvCell(const QString& text) {
    bool quote = text.isEmpty() || text.trimmed().size() != text.size();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        quote = quote || u == u',' || u == u';' || u == u'\t' || u == u'"' || u == u'\n' || u == u'\r';
    }
    if (!quote) {
        return text;
    }
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The phonetic between the word and its meaning, as a dictionary has it.
QByteArray WriteCsv(const ExportBook& book) {
    const bool phonetics = HasPhonetics(book);
    // The byte order mark makes Excel and WPS read the file as UTF-8.
    QString out = phonetics ? QStringLiteral("\uFEFF单词,音标,释义\r\n") : QStringLiteral("\uFEFF单词,释义\r\n");
    for (const ExportUnit& unit : book.units) {
        for (const Entry& entry : unit.entries) {
            out += CsvCell(entry.english) + QLatin1Char(',');
            if (phonetics) {
                out += CsvCell(entry.phonetic) + QLatin1Char(',');
            }
            out += CsvCell(entry.meaning) + QStringLiteral("\r\n");
        }
    }
    return out.toUtf8();
}

// Anki's tags are separated by spaces; the title becomes one tag.
QString TitleTag(const QString& title) {
    QString tag;
    for (const QChar c : title.trimmed()) {
        if (c.isSpace()) {
            tag += QLatin1Char('_');
        } else if (c != QLatin1Char('"') && c.unicode() >= 0x20) {
            tag += c;
        }
    }
    return tag;
}

// The phonetic, when any word has one, is the field after the word, as "#columns:" names it.
QByteArray WriteAnki(const ExportBook& book) {
    const bool phonetics = HasPhonetics(book);
    QString out = phonetics
                      ? QStringLiteral("#separator:tab\n#html:true\n#columns:单词\t音标\t释义\t标签\n#tags column:4\n")
                      : QStringLiteral("#separator:tab\n#html:true\n#columns:单词\t释义\t标签\n#tags column:3\n");
    const QString titleTag = TitleTag(book.title);
    for (const ExportUnit& unit : book.units) {
        const QString unitTag = unit.hard ? HardSectionName : QStringLiteral("第%1单元").arg(unit.number);
        const QString tags = titleTag.isEmpty() ? unitTag : titleTag + QLatin1Char(' ') + unitTag;
        for (const Entry& entry : unit.entries) {
            QString english = TextToHtml(entry.english);
            if (english.startsWith(QLatin1Char('#'))) {
                english.replace(0, 1, QStringLiteral("&#35;")); // a line beginning with '#' is a comment
            }
            out += english + QLatin1Char('\t');
            if (phonetics) {
                out += TextToHtml(entry.phonetic) + QLatin1Char('\t');
            }
            out += TextToHtml(entry.meaning) + QLatin1Char('\t') + tags + QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

} // namespace

QString ExportUnitName(const ExportUnit& unit) {
    return unit.hard ? HardSectionName : QStringLiteral("第 %1 单元").arg(unit.number);
}

ListResult<QByteArray> WriteList(const ExportBook& book, Format format) {
    if (format == Format::Mnemosyne) {
        return ListError{QStringLiteral("不能导出为 Mnemosyne 格式（可以导出为 tsv、csv、anki 或 kvtml）")};
    }
    auto checked = Checked(book, format);
    if (!checked.ok()) {
        return checked.error();
    }
    switch (format) {
    case Format::Tsv:
        return WriteTsv(*checked);
    case Format::Csv:
        return WriteCsv(*checked);
    case Format::Anki:
        return WriteAnki(*checked);
    case Format::Kvtml:
        return WriteKvtml(*checked);
    case Format::Mnemosyne:
        break;
    }
    return ListError{};
}

} // namespace xinghe::lists
