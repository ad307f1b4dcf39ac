// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Anki's notes in plain text: "#key:value" header lines, then rows of fields, HTML unless the
// header says otherwise. The units are the unit tags our own export writes, else the decks. The
// fields are those "#columns:" names (a phonetic only there), else guessed from their content.
#include "Columns.h"
#include "CsvRows.h"
#include "Html.h"
#include "Readers.h"

#include <QHash>
#include <QSet>

namespace xinghe::lists {

namespace {

struct AnkiHeader {
    QHash<QString, QString> values; // keys in lower case
    int lines = 0;                  // lines the header and the comments before the first row take
    qsizetype bytes = 0;
};

const QStringList AnkiKeys{
    QStringLiteral("separator"),       QStringLiteral("html"),        QStringLiteral("tags"),
    QStringLiteral("columns"),         QStringLiteral("notetype"),    QStringLiteral("deck"),
    QStringLiteral("notetype column"), QStringLiteral("deck column"), QStringLiteral("tags column"),
    QStringLiteral("guid column"),     QStringLiteral("if matches")};

// Values that are text of the learner's own (tags, column names, a note type's or deck's name, a
// phrase like "keep current"): they may hold separators and are taken whole.
const QStringList FreeFormKeys{QStringLiteral("tags"), QStringLiteral("columns"), QStringLiteral("notetype"),
                               QStringLiteral("deck"), QStringLiteral("if matches")};

/**
 * A header line typed into a sheet and saved as CSV by Excel or WPS comes padded to the sheet's
 * width: "#separator:Comma,,", "#html:false,,", "#tags column:3,,". Anki cuts the padding from
 * every value but the free-form ones: the value ends before the first character after its first
 * that is no ASCII letter or digit, so "," alone still names the comma. Spaces before a value do
 * not count as its first character, as the rest of the header reading trims them.
 */
QString WithoutSpreadsheetPadding(const QString& value) {
    qsizetype first = 0;
    while (first + 1 < value.size() && value.at(first).isSpace()) {
        ++first;
    }
    for (qsizetype i = first + 1; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            return value.sliced(first, i - first);
        }
    }
    return value.sliced(first);
}

AnkiHeader ReadAnkiHeader(QByteArrayView utf8) {
    AnkiHeader header;
    while (header.bytes < utf8.size() && utf8[header.bytes] == '#') {
        qsizetype end = utf8.indexOf('\n', header.bytes);
        end = end < 0 ? utf8.size() : end + 1;
        QString line = QString::fromUtf8(utf8.sliced(header.bytes + 1, end - header.bytes - 1));
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (const qsizetype colon = line.indexOf(QLatin1Char(':')); colon > 0) {
            const QString key = line.first(colon).trimmed().toLower();
            if (AnkiKeys.contains(key)) {
                const QString value = line.sliced(colon + 1);
                header.values.insert(key, FreeFormKeys.contains(key) ? value : WithoutSpreadsheetPadding(value));
            }
        }
        header.bytes = end;
        ++header.lines;
    }
    return header;
}

std::optional<char> AnkiSeparator(const QString& value) {
    const QString name = value.trimmed().toLower();
    if (name == QLatin1String("tab") || value == QLatin1String("\t")) {
        return '\t';
    }
    if (name == QLatin1String("comma") || name == QLatin1String(",")) {
        return ',';
    }
    if (name == QLatin1String("semicolon") || name == QLatin1String(";")) {
        return ';';
    }
    if (name == QLatin1String("space") || value == QLatin1String(" ")) {
        return ' ';
    }
    if (name == QLatin1String("pipe") || name == QLatin1String("|")) {
        return '|';
    }
    if (name == QLatin1String("colon") || name == QLatin1String(":")) {
        return ':';
    }
    return std::nullopt;
}

// A tag our own export writes for a unit: "第3单元", or the difficult-word section's name.
bool IsUnitTag(QStringView tag) {
    if (tag == HardSectionName) {
        return true;
    }
    if (tag.size() < 4 || !tag.startsWith(u'第') || !tag.endsWith(QStringView(u"单元"))) {
        return false;
    }
    for (const QChar c : tag.sliced(1, tag.size() - 3)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString UnitTagOf(const QString& tags) {
    for (const QStringView tag : QStringView(tags).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (IsUnitTag(tag)) {
            return tag.toString();
        }
    }
    return {};
}

} // namespace

bool HasAnkiHeader(QByteArrayView utf8) {
    return !ReadAnkiHeader(utf8).values.isEmpty();
}

ListResult<RawList> ReadAnki(const DecodedText& text, const ImportOptions& options) {
    const AnkiHeader header = ReadAnkiHeader(text.utf8);
    const QByteArrayView body = QByteArrayView(text.utf8).sliced(header.bytes);
    CsvOptions csv;
    csv.skipHashLines = true;
    csv.firstLine = header.lines + 1;
    if (header.values.contains(QStringLiteral("separator"))) {
        const QString value = header.values.value(QStringLiteral("separator"));
        const auto separator = AnkiSeparator(value);
        if (!separator) {
            return ListError{QStringLiteral("Anki 文件头的分隔符“%1”无法识别").arg(value)};
        }
        csv.delimiter = *separator;
    } else {
        csv.delimiter = DetectDelimiter(body, true);
    }
    auto read = ReadCsvRows(body, csv);
    if (!read.ok()) {
        return read.error();
    }
    const QList<CsvRow> rows = WithoutBlankRows(std::move(read).value());
    const bool html = header.values.value(QStringLiteral("html"), QStringLiteral("true")).trimmed().toLower() !=
                      QLatin1String("false");
    QStringList names;
    if (header.values.contains(QStringLiteral("columns"))) {
        names = header.values.value(QStringLiteral("columns")).split(QLatin1Char(csv.delimiter));
    }
    const int count = qMax(ColumnCount(rows), int(names.size()));

    // The columns the header gives to things other than fields, numbered from 1 there.
    QSet<int> special;
    auto specialColumn = [&](const char* key) -> int {
        bool ok = false;
        const int number = header.values.value(QLatin1String(key)).trimmed().toInt(&ok);
        if (ok && number >= 1) {
            special.insert(number - 1);
            return number - 1;
        }
        return -1;
    };
    int tagsColumn = specialColumn("tags column");
    const int deckColumn = specialColumn("deck column");
    specialColumn("guid column");
    specialColumn("notetype column");
    if (tagsColumn < 0) {
        for (int column = 0; column < names.size(); ++column) {
            const QString name = names.at(column).trimmed();
            if (name.compare(QLatin1String("tags"), Qt::CaseInsensitive) == 0 || name == QStringLiteral("标签")) {
                tagsColumn = column;
                special.insert(column);
                break;
            }
        }
    }

    QList<ColumnRole> roles;
    for (int column = 0; column < count; ++column) {
        roles.append(HeaderRole(names.value(column)));
    }
    const auto columns = FindColumns(roles, CellsOf(rows), options, special);
    if (!columns.ok()) {
        return columns.error();
    }

    // Units: our own unit tags when every note has one, else the decks, else none.
    bool byTag = tagsColumn >= 0 && !rows.isEmpty();
    for (const CsvRow& row : rows) {
        byTag = byTag && !UnitTagOf(Cell(row.cells, tagsColumn)).isEmpty();
    }
    const bool byDeck = !byTag && deckColumn >= 0;
    RawList list;
    list.encoding = text.encoding;
    QHash<QString, qsizetype> groupOf;
    for (const CsvRow& row : rows) {
        const QString key = byTag    ? UnitTagOf(Cell(row.cells, tagsColumn))
                            : byDeck ? Cell(row.cells, deckColumn).trimmed()
                                     : QString();
        auto found = groupOf.constFind(key);
        if (found == groupOf.cend()) {
            found = groupOf.insert(key, list.groups.size());
            list.groups.append(Group{key, byTag && key == HardSectionName, {}});
        }
        QString english = Cell(row.cells, columns->english);
        QString meaning = Cell(row.cells, columns->meaning);
        QString partOfSpeech = Cell(row.cells, columns->partOfSpeech);
        QString phonetic = Cell(row.cells, columns->phonetic);
        if (html) {
            english = HtmlToText(english);
            meaning = HtmlToText(meaning);
            partOfSpeech = HtmlToText(partOfSpeech);
            phonetic = HtmlToText(phonetic);
        }
        if (auto error =
                list.add(list.groups[*found], english, WithPartOfSpeech(partOfSpeech, meaning), row.line, phonetic)) {
            return *error;
        }
    }
    return list;
}

} // namespace xinghe::lists
