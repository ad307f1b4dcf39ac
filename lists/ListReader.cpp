// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Columns.h"
#include "CsvRows.h"
#include "Html.h"
#include "Readers.h"
#include "data/CodePage.h"
#include "data/WordBook.h"

#include <QHash>
#include <QSet>

namespace xinghe::lists {

namespace {

// Lines looked at to tell the format of a tab-separated list.
constexpr int FormatSampleRows = 20;

ListError Refuse(int line, const QString& reason) {
    return ListError{PositionText(line, false) + QStringLiteral("：") + reason, line};
}

// ---------------------------------------------------------------------------------------------
// The book tool's own layout: "english<TAB>meaning" a line, "\n" in a meaning for a line break.
// Strict: the first bad line is the error.

std::optional<ListError> ApplyOverrides(const ImportOptions& options, int count, Columns& columns);

// Whether the layout's columns are chosen the other way round (meaning first): with two columns,
// a choice of either one names the other.
ListResult<bool> TsvColumnsSwapped(const ImportOptions& options) {
    // ApplyOverrides is given a width of two, so a column choice past the second is refused here,
    // before any line is read.
    Columns columns;
    if (auto error = ApplyOverrides(options, 2, columns)) {
        return *error;
    }
    // With neither column chosen, English stays first and the meaning second.
    if (columns.english < 0 && columns.meaning < 0) {
        return false;
    }
    // Columns are zero-based here. Choosing English as the second column (index 1) or the meaning
    // as the first (index 0) both mean meaning-first. English 0 with meaning 1 gives false.
    return columns.english == 1 || columns.meaning == 0;
}

// The bytes are walked line by line here instead of through the CSV reader, so quotes have no
// special meaning and every line must hold exactly one tab. The first bad line ends the whole read
// with an error.
ListResult<RawList> ReadTsv(const DecodedText& text, const ImportOptions& options) {
    const auto swapped = TsvColumnsSwapped(options);
    if (!swapped.ok()) {
        return swapped.error();
    }
    RawList list;
    list.encoding = text.encoding;
    // Everything goes into one unnamed group, since this layout has no units.
    list.groups.append(Group{});
    Group& group = list.groups.first();
    const QByteArrayView bytes = text.utf8;
    int line = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        // The count rises before blank lines are skipped, so error numbers match the file's own
        // line numbers.
        ++line;
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        QByteArrayView raw = bytes.sliced(start, end - start);
        // When the last line has no newline, `end` is the size and `start` passes it, which ends
        // the loop.
        start = end + 1;
        // A CRLF file leaves a carriage return before each newline. Dropping it keeps it out of
        // the meaning.
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (raw.isEmpty()) {
            continue;
        }
        const qsizetype tab = raw.indexOf('\t');
        if (tab < 0) {
            return Refuse(line, QStringLiteral("没有制表符，应为“英文<TAB>中文”"));
        }
        // Example: "china\t瓷器\tn." has a second tab after the first and is refused rather than
        // split.
        if (raw.indexOf('\t', tab + 1) >= 0) {
            return Refuse(line, QStringLiteral("有不止一个制表符，应为“英文<TAB>中文”"));
        }
        Entry entry{Utf8Text(raw.first(tab)), Utf8Text(raw.sliced(tab + 1)), line};
        // Swapping comes before the unescape below, so the backslash rule always applies to the
        // meaning, whichever column it came from.
        if (*swapped) {
            std::swap(entry.english, entry.meaning);
        }
        // The two characters backslash and n become a line break. The contains check only spares
        // the replace for most meanings.
        if (entry.meaning.contains(QLatin1Char('\\'))) {
            entry.meaning.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
        if (entry.english.isEmpty()) {
            return Refuse(line, QStringLiteral("英文单词为空"));
        }
        // The learner's input is trimmed and the stored word is not: such a word could never be typed right.
        if (entry.english.trimmed() != entry.english) {
            return Refuse(line, QStringLiteral("英文单词“%1”前后有空白，学习时无法输入正确").arg(entry.english));
        }
        // The word is checked with line breaks refused, the meaning below with them allowed.
        if (const QString problem = TextProblem(entry.english, false); !problem.isEmpty()) {
            return Refuse(line, QStringLiteral("英文单词“%1”").arg(entry.english) + problem);
        }
        if (const QString problem = TextProblem(entry.meaning, true); !problem.isEmpty()) {
            return Refuse(line, QStringLiteral("“%1”的中文意思").arg(entry.english) + problem);
        }
        // Carriage returns left inside the meaning become line breaks. CRLF pairs go first, so one
        // pair gives one break rather than two.
        if (entry.meaning.contains(QLatin1Char('\r'))) {
            entry.meaning.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        group.entries.append(std::move(entry));
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Tables: CSV sheets and Anki's notes.

QString Cell(const QStringList& cells, int column) {
    // A negative column (none chosen) or one past a short row reads as empty, so callers need no
    // checks for ragged rows or unset columns.
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

// "n." and "中国, 瓷器" make "n. 中国, 瓷器".
QString WithPartOfSpeech(const QString& partOfSpeech, const QString& meaning) {
    const QString pos = partOfSpeech.trimmed();
    // When either side is blank the meaning comes back unchanged. A row with only a part of speech
    // therefore stays without a meaning and is skipped later, instead of becoming "n." alone.
    if (pos.isEmpty() || meaning.trimmed().isEmpty()) {
        return meaning;
    }
    return pos + QLatin1Char(' ') + meaning.trimmed();
}

// Rows can be ragged, so the widest row sets how many columns are considered.
int ColumnCount(const QList<CsvRow>& rows) {
    qsizetype count = 0;
    for (const CsvRow& row : rows) {
        count = qMax(count, row.cells.size());
    }
    return int(count);
}

// `from` skips a header row. The result keeps just the cells, in row order.
QList<QStringList> CellsOf(const QList<CsvRow>& rows, qsizetype from = 0) {
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (qsizetype i = from; i < rows.size(); ++i) {
        cells.append(rows.at(i).cells);
    }
    return cells;
}

// The command line's column choices, checked against the table's width.
std::optional<ListError> ApplyOverrides(const ImportOptions& options, int count, Columns& columns) {
    // Each choice is turned into a zero-based index by ColumnNumber, checked against `count`. The
    // first bad choice is returned as the error.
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
    // Only a clash where both are set is an error. The message counts from 1, so index 2 shows as
    // column 3.
    if (columns.english >= 0 && columns.english == columns.meaning) {
        return ListError{QStringLiteral("英文单词列和中文释义列是同一列（第 %1 列）").arg(columns.english + 1)};
    }
    return std::nullopt;
}

// A row whose cells are all whitespace counts as blank, and so does a row with no cells.
bool IsBlankRow(const QStringList& cells) {
    for (const QString& cell : cells) {
        if (!cell.trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

ListResult<RawList> ReadCsv(const DecodedText& text, const ImportOptions& options) {
    CsvOptions csv;
    // The delimiter is guessed from the whole text before the rows are read with it.
    csv.delimiter = DetectDelimiter(text.utf8);
    auto read = ReadCsvRows(text.utf8, csv);
    if (!read.ok()) {
        return read.error();
    }
    QList<CsvRow> rows;
    for (CsvRow& row : read.value()) {
        if (!IsBlankRow(row.cells)) { // ",,,," as a sheet writes an empty row
            rows.append(std::move(row));
        }
    }
    RawList list;
    list.encoding = text.encoding;
    list.groups.append(Group{});
    // A file of only blank rows gives one empty group, and Finish then reports that there are no
    // words.
    if (rows.isEmpty()) {
        return list;
    }
    const int count = ColumnCount(rows);
    Columns columns;
    QList<int> allowed;
    bool header = false;
    // Any cell of the first row with a known role makes the whole first row a header. Otherwise
    // every row is data and no column gets a role from a name.
    for (int column = 0; column < rows.first().cells.size(); ++column) {
        if (HeaderRole(rows.first().cells.at(column)) != ColumnRole::None) {
            header = true;
        }
    }
    for (int column = 0; column < count; ++column) {
        const ColumnRole role = header ? HeaderRole(Cell(rows.first().cells, column)) : ColumnRole::None;
        // Only the first column of each role takes it. A later column with the same role matches
        // none of the branches and is not added to `allowed`, so it cannot be guessed as the word
        // or meaning column either.
        if (role == ColumnRole::English && columns.english < 0) {
            columns.english = column;
        } else if (role == ColumnRole::Meaning && columns.meaning < 0) {
            columns.meaning = column;
        } else if (role == ColumnRole::PartOfSpeech && columns.partOfSpeech < 0) {
            columns.partOfSpeech = column;
        } else if (role == ColumnRole::None) {
            allowed.append(column); // a phonetic column is left out
        }
    }
    // Command-line choices come after the header's roles and replace them.
    if (auto error = ApplyOverrides(options, count, columns)) {
        return *error;
    }
    for (const int column : {columns.english, columns.meaning}) {
        if (column >= 0) {
            allowed.append(column); // named on the command line, perhaps a column with another name
        }
    }
    // GuessColumns gets the data rows only, the allowed columns and the columns already set, and
    // its result replaces `columns` as a whole.
    auto guessed = GuessColumns(CellsOf(rows, header ? 1 : 0), allowed, columns);
    if (!guessed.ok()) {
        return guessed.error();
    }
    columns = *guessed;
    // Each row keeps the line number the CSV reader gave it, so a skipped row or an error names
    // its place in the file.
    for (qsizetype i = header ? 1 : 0; i < rows.size(); ++i) {
        const CsvRow& row = rows.at(i);
        const QString meaning =
            WithPartOfSpeech(Cell(row.cells, columns.partOfSpeech), Cell(row.cells, columns.meaning));
        if (auto error = list.add(list.groups.first(), Cell(row.cells, columns.english), meaning, row.line)) {
            return *error;
        }
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Anki's notes in plain text: "#key:value" header lines, then rows of fields.

struct AnkiHeader {
    QHash<QString, QString> values; // keys in lower case
    int lines = 0;                  // lines the header and the comments before the first row take
    // Offset of the first byte after the header, where the rows begin.
    qsizetype bytes = 0;
};

// Only these keys are kept. Any other "#key:value" line is treated as a comment.
const QStringList AnkiKeys{
    QStringLiteral("separator"),       QStringLiteral("html"),        QStringLiteral("tags"),
    QStringLiteral("columns"),         QStringLiteral("notetype"),    QStringLiteral("deck"),
    QStringLiteral("notetype column"), QStringLiteral("deck column"), QStringLiteral("tags column"),
    QStringLiteral("guid column"),     QStringLiteral("if matches")};

// Header lines are read only at the start: the loop stops at the first line not beginning with
// '#'. Each such line counts toward `lines` and `bytes`, whether or not it holds a known key.
AnkiHeader ReadAnkiHeader(QByteArrayView utf8) {
    AnkiHeader header;
    while (header.bytes < utf8.size() && utf8[header.bytes] == '#') {
        qsizetype end = utf8.indexOf('\n', header.bytes);
        // `end` points just past the newline, or to the end of the text for a last line without
        // one.
        end = end < 0 ? utf8.size() : end + 1;
        QString line = QString::fromUtf8(utf8.sliced(header.bytes + 1, end - header.bytes - 1));
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        // colon > 0 needs a key before the colon, so "#:x" or a line without a colon is a comment.
        // The value is stored untrimmed, so a separator of a single tab or space survives.
        if (const qsizetype colon = line.indexOf(QLatin1Char(':')); colon > 0) {
            const QString key = line.first(colon).trimmed().toLower();
            if (AnkiKeys.contains(key)) {
                header.values.insert(key, line.sliced(colon + 1));
            }
        }
        header.bytes = end;
        ++header.lines;
    }
    return header;
}

bool HasAnkiHeader(QByteArrayView utf8) {
    // A file whose leading '#' lines hold no known key is not taken for an Anki export.
    return !ReadAnkiHeader(utf8).values.isEmpty();
}

std::optional<char> AnkiSeparator(const QString& value) {
    const QString name = value.trimmed().toLower();
    // Names are compared trimmed and in lower case. A tab or a space is compared against the raw
    // value, since trimming would leave nothing of it.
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
    if (tag == HardUnitName) {
        return true;
    }
    // The size check asks for at least one character between "第" and "单元". Example: "第12单元" has
    // size 5, so the slice from 1 of length 2 is "12", and all its characters are digits.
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
    // Tags are separated by spaces, and the first unit tag found is the note's unit.
    for (const QStringView tag : QStringView(tags).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (IsUnitTag(tag)) {
            return tag.toString();
        }
    }
    return {};
}

ListResult<RawList> ReadAnki(const DecodedText& text, const ImportOptions& options) {
    const AnkiHeader header = ReadAnkiHeader(text.utf8);
    const QByteArrayView body = QByteArrayView(text.utf8).sliced(header.bytes);
    CsvOptions csv;
    // '#' lines among the rows are skipped by the CSV reader. Rows are numbered from the line
    // after the header, so their line numbers match the whole file.
    csv.skipHashLines = true;
    csv.firstLine = header.lines + 1;
    if (header.values.contains(QStringLiteral("separator"))) {
        const QString value = header.values.value(QStringLiteral("separator"));
        const auto separator = AnkiSeparator(value);
        // A separator the header names but that is not known is an error rather than a guess.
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
    QList<CsvRow> rows;
    for (CsvRow& row : read.value()) {
        if (!IsBlankRow(row.cells)) {
            rows.append(std::move(row));
        }
    }
    // Fields are HTML unless the header says html:false, in any case and with spaces around it
    // allowed.
    const bool html = header.values.value(QStringLiteral("html"), QStringLiteral("true")).trimmed().toLower() !=
                      QLatin1String("false");
    QStringList names;
    if (header.values.contains(QStringLiteral("columns"))) {
        // The columns line is split with the same separator as the rows.
        names = header.values.value(QStringLiteral("columns")).split(QLatin1Char(csv.delimiter));
    }
    // The width counts both the widest row and the named columns, so a named column with no data
    // still takes its index.
    const int count = qMax(ColumnCount(rows), int(names.size()));

    // The columns the header gives to things other than fields, numbered from 1 there.
    QSet<int> special;
    // Header numbers count from 1. A missing, non-numeric or below-1 value gives -1 and marks
    // nothing. Example: "tags column:3" marks index 2.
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
    // The guid and note-type columns are only marked, which keeps them out of the word and meaning
    // columns.
    specialColumn("guid column");
    specialColumn("notetype column");
    // Without a numbered tags column, a column named tags or 标签 in the columns line is used
    // instead.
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

    Columns columns;
    QList<int> allowed;
    // Roles are assigned as for CSV, with the special columns left out entirely. names.value gives
    // an empty name for columns past the named ones.
    for (int column = 0; column < count; ++column) {
        if (special.contains(column)) {
            continue;
        }
        const ColumnRole role = HeaderRole(names.value(column));
        if (role == ColumnRole::English && columns.english < 0) {
            columns.english = column;
        } else if (role == ColumnRole::Meaning && columns.meaning < 0) {
            columns.meaning = column;
        } else if (role == ColumnRole::PartOfSpeech && columns.partOfSpeech < 0) {
            columns.partOfSpeech = column;
        } else if (role == ColumnRole::None) {
            allowed.append(column);
        }
    }
    if (auto error = ApplyOverrides(options, count, columns)) {
        return *error;
    }
    for (const int column : {columns.english, columns.meaning}) {
        if (column >= 0) {
            allowed.append(column); // named on the command line, perhaps a column with another name
        }
    }
    auto guessed = GuessColumns(CellsOf(rows), allowed, columns);
    if (!guessed.ok()) {
        return guessed.error();
    }
    columns = *guessed;

    // Units: our own unit tags when every note has one, else the decks, else none.
    bool byTag = tagsColumn >= 0 && !rows.isEmpty();
    // One note without a unit tag turns tag units off for the whole file. Example: 99 tagged notes
    // and 1 untagged one fall back to decks.
    for (const CsvRow& row : rows) {
        byTag = byTag && !UnitTagOf(Cell(row.cells, tagsColumn)).isEmpty();
    }
    const bool byDeck = !byTag && deckColumn >= 0;
    RawList list;
    list.encoding = text.encoding;
    // Maps each unit key to its index in list.groups, so groups follow the order in which their
    // first note appears. Without tags or decks every note shares the empty key and lands in one
    // group.
    QHash<QString, qsizetype> groupOf;
    for (const CsvRow& row : rows) {
        const QString key = byTag    ? UnitTagOf(Cell(row.cells, tagsColumn))
                            : byDeck ? Cell(row.cells, deckColumn).trimmed()
                                     : QString();
        auto found = groupOf.constFind(key);
        if (found == groupOf.cend()) {
            found = groupOf.insert(key, list.groups.size());
            // A group is marked hard only under tag units, when its tag is the difficult-word
            // section's name.
            list.groups.append(Group{key, byTag && key == HardUnitName, {}});
        }
        QString english = Cell(row.cells, columns.english);
        QString meaning = Cell(row.cells, columns.meaning);
        QString partOfSpeech = Cell(row.cells, columns.partOfSpeech);
        // HTML becomes text before the part of speech joins the meaning, so the markup of both is
        // gone from the result.
        if (html) {
            english = HtmlToText(english);
            meaning = HtmlToText(meaning);
            partOfSpeech = HtmlToText(partOfSpeech);
        }
        if (auto error = list.add(list.groups[*found], english, WithPartOfSpeech(partOfSpeech, meaning), row.line)) {
            return *error;
        }
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Mnemosyne's tab-separated lists: question and answer, or foreign word, pronunciation, meaning
// and notes; the fields are HTML.

ListResult<RawList> ReadMnemosyne(const DecodedText& text, const ImportOptions& options) {
    struct Line {
        int number;
        QStringList fields;
    };
    QList<Line> lines;
    const QByteArrayView bytes = text.utf8;
    int number = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        ++number;
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        QByteArrayView raw = bytes.sliced(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        // Unlike the book tool's layout, a line of only whitespace is skipped here too.
        if (raw.trimmed().isEmpty()) {
            continue;
        }
        const QStringList fields = Utf8Text(raw).split(QLatin1Char('\t'));
        // Example: a line with five tab-separated fields is refused, and the whole read stops
        // there.
        if (fields.size() < 2 || fields.size() > 4) {
            return Refuse(
                number,
                QStringLiteral("有 %1 个字段，Mnemosyne 词表每行应有 2 到 4 个（用制表符分开）").arg(fields.size()));
        }
        lines.append(Line{number, fields});
    }
    RawList list;
    list.encoding = text.encoding;
    list.groups.append(Group{});
    Columns chosen;
    // Four is the widest line this format allows, so choices past the fourth column are refused.
    if (auto error = ApplyOverrides(options, 4, chosen)) {
        return *error;
    }
    // Two fields are a question and an answer, either way round; the side with the Chinese is
    // the meaning.
    QList<QStringList> pairs;
    // Only two-field lines can run either way round; the longer lines have a fixed order.
    for (const Line& line : lines) {
        if (line.fields.size() == 2) {
            pairs.append(line.fields);
        }
    }
    Columns pair{0, 1, -1};
    // Guessing runs only when neither column was chosen. A failed guess keeps English first and
    // the meaning second.
    if (!pairs.isEmpty() && chosen.english < 0 && chosen.meaning < 0) {
        if (auto guessed = GuessColumns(pairs, {0, 1}, {}); guessed.ok()) {
            pair = *guessed;
        }
    }
    for (const Line& line : lines) {
        // Lines of three or four fields take the first field as the word and the third as the
        // meaning, following the layout in the section comment.
        Columns columns = line.fields.size() == 2 ? pair : Columns{0, 2, -1};
        // A chosen column applies to every line. One past the end of a two-field line reads empty,
        // and add then skips the line.
        if (chosen.english >= 0) {
            columns.english = chosen.english;
        }
        if (chosen.meaning >= 0) {
            columns.meaning = chosen.meaning;
        }
        const QString english = HtmlToText(Cell(line.fields, columns.english));
        const QString meaning = HtmlToText(Cell(line.fields, columns.meaning));
        if (auto error = list.add(list.groups.first(), english, meaning, line.number)) {
            return *error;
        }
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Telling the format from the content.

bool StartsLikeXml(QByteArrayView utf8) {
    // Leading whitespace is trimmed before the check.
    const QByteArrayView start = utf8.trimmed();
    return start.startsWith("<?xml") || start.startsWith("<kvtml") || start.startsWith("<!DOCTYPE");
}

// Checks run from the surest sign to the weakest. XML-like content or a known Anki header wins
// over the file name, and the name's suffix wins over the guesses below.
Format DetectFormat(const DecodedText& text, const QString& fileName) {
    if (StartsLikeXml(text.utf8)) {
        return Format::Kvtml;
    }
    if (HasAnkiHeader(text.utf8)) {
        return Format::Anki;
    }
    // The file name's suffix, where the content leaves the format open.
    const QString suffix =
        fileName.contains(QLatin1Char('.')) ? fileName.section(QLatin1Char('.'), -1).toLower() : QString();
    if (suffix == QLatin1String("kvtml")) {
        return Format::Kvtml;
    }
    if (suffix == QLatin1String("tsv")) {
        return Format::Tsv;
    }
    if (suffix == QLatin1String("csv") || DetectDelimiter(text.utf8) != '\t') {
        return Format::Csv;
    }
    // Tab-separated: HTML is an older Anki export without a header; quotes or a header row are a
    // sheet; two fields a line the book tool's own layout; varying two to four fields Mnemosyne.
    CsvOptions sample;
    sample.delimiter = '\t';
    sample.maxRows = FormatSampleRows;
    // Only the first FormatSampleRows rows are read for the checks and counts below.
    auto rows = ReadCsvRows(text.utf8, sample);
    if (!rows.ok() || rows->isEmpty()) {
        return Format::Csv;
    }
    // The HTML and quote checks look only at the first 64 KiB of the text.
    const qsizetype sampleEnd = qMin(text.utf8.size(), qsizetype(64 * 1024));
    const QString head = QString::fromUtf8(QByteArrayView(text.utf8).first(sampleEnd));
    if (LooksLikeHtml(head)) {
        return Format::Anki;
    }
    for (const QString& cell : rows->first().cells) {
        if (HeaderRole(cell) != ColumnRole::None) {
            return Format::Csv;
        }
    }
    // A quote at the start of the text, of a line or of a cell in that stretch means quoting,
    // which only the CSV reader handles.
    if (head.contains(QLatin1String("\t\"")) || head.startsWith(QLatin1Char('"')) ||
        head.contains(QLatin1String("\n\""))) {
        return Format::Csv;
    }
    // The layout's strict rules name a stray line; a list of mostly two fields is the layout.
    QHash<qsizetype, int> counts;
    for (const CsvRow& row : *rows) {
        ++counts[row.cells.size()];
    }
    // `common` is the most frequent field count, with ties going to the smaller count, so the
    // result does not depend on the hash's order. Example: counts of 2 seen five times and 3 seen
    // five times give 2 whichever comes first.
    qsizetype common = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(common) || (it.value() == counts.value(common) && it.key() < common)) {
            common = it.key();
        }
    }
    // Mostly two fields is taken as the strict layout even when a few lines differ. ReadTsv then
    // names the first stray line.
    if (common == 2) {
        return Format::Tsv;
    }
    // Any count outside 2 to 4, even once in the sample, rules out Mnemosyne.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() < 2 || it.key() > 4) {
            return Format::Csv;
        }
    }
    return Format::Mnemosyne;
}

// ---------------------------------------------------------------------------------------------
// Merging duplicates and making units.

// The meaning with the lines of `other` it lacks, or nothing when the result would not fit.
std::optional<QString> Joined(const QString& meaning, const QString& other) {
    // Lines already in the meaning are not repeated, while duplicates within `meaning` itself
    // stay. Example: "a\nb" joined with "b\nc" gives "a\nb\nc".
    QStringList lines = meaning.split(QLatin1Char('\n'));
    bool changed = false;
    for (const QString& line : other.split(QLatin1Char('\n'))) {
        if (!lines.contains(line)) {
            lines.append(line);
            changed = true;
        }
    }
    // An unchanged meaning is returned as it is, even when it already has more lines than
    // MaxMergedMeaningLines.
    if (!changed) {
        return meaning;
    }
    if (lines.size() > MaxMergedMeaningLines) {
        return std::nullopt;
    }
    return lines.join(QLatin1Char('\n'));
}

// Merges the entries of the same English word within `groups`: the first stays where it is.
void MergeDuplicates(QList<Group*> groups, const RawList& raw, ImportedList& list) {
    // `first` spans all the groups given, so a word repeated in a later group is merged into its
    // first place in an earlier group, and the later copy is dropped.
    QHash<QString, Entry*> first;
    for (Group* group : groups) {
        QList<Entry> kept;
        kept.reserve(group->entries.size());
        for (Entry& entry : group->entries) {
            const auto found = first.constFind(entry.english);
            if (found == first.cend()) {
                // `kept` has room for every entry, so the pointer stays good when it grows and
                // when it becomes the group's list.
                kept.append(std::move(entry));
                first.insert(kept.last().english, &kept.last());
                continue;
            }
            // Every duplicate counts as merged, even when its meaning could not be joined. That
            // case leaves the earlier meaning as it was and records a remark naming both
            // positions.
            ++list.merged;
            Entry* earlier = found.value();
            if (auto joined = Joined(earlier->meaning, entry.meaning)) {
                earlier->meaning = *joined;
            } else {
                list.notJoined.append(Remark{
                    entry.position, raw.where(entry.position) +
                                        QStringLiteral("：“%1”重复出现，这里的释义没有并入%2的释义（合并后超过 %3 行）")
                                            .arg(entry.english, raw.where(earlier->position))
                                            .arg(MaxMergedMeaningLines)});
            }
        }
        group->entries = std::move(kept);
    }
}

// Finish expects a unit size of at least 1, which ReadList checks before any reading.
ListResult<ImportedList> Finish(RawList raw, Format format, int unitSize) {
    ImportedList list;
    list.format = format;
    list.encoding = raw.encoding;
    list.entryPositions = raw.entryPositions;
    list.skipped = raw.skipped;

    // The difficult-word section is one unit, merged within itself only, and comes last.
    QList<Group*> units;
    Group hard{HardUnitName, true, {}};
    // Hard groups from several tags are concatenated in order into this one section.
    for (Group& group : raw.groups) {
        if (group.hard) {
            hard.entries += group.entries;
        } else {
            units.append(&group);
        }
    }
    // The two calls use separate maps, so a word found both in the normal units and in the
    // difficult section is kept in both.
    MergeDuplicates(units, raw, list);
    MergeDuplicates({&hard}, raw, list);

    for (const Group* group : units) {
        // Rounds up. Example: 45 entries with a unit size of 20 give 3 parts of 20, 20 and 5
        // entries, named "name（1）" to "name（3）". An unnamed group keeps empty names.
        const qsizetype parts = (group->entries.size() + unitSize - 1) / unitSize;
        for (qsizetype part = 0; part < parts; ++part) {
            Unit unit;
            unit.name = parts > 1 && !group->name.isEmpty() ? QStringLiteral("%1（%2）").arg(group->name).arg(part + 1)
                                                            : group->name;
            unit.entries = group->entries.mid(part * unitSize, unitSize);
            list.entryCount += int(unit.entries.size());
            list.units.append(std::move(unit));
        }
    }
    if (!hard.entries.isEmpty()) {
        list.entryCount += int(hard.entries.size());
        list.units.append(Unit{hard.name, true, hard.entries});
    }
    // A list where every row was blank or skipped ends here as an error.
    if (list.entryCount == 0) {
        return ListError{QStringLiteral("没有单词")};
    }
    return list;
}

} // namespace

QString FormatName(Format format) {
    switch (format) {
    case Format::Tsv:
        return QStringLiteral("tsv");
    case Format::Csv:
        return QStringLiteral("csv");
    case Format::Anki:
        return QStringLiteral("anki");
    case Format::Mnemosyne:
        return QStringLiteral("mnemosyne");
    case Format::Kvtml:
        return QStringLiteral("kvtml");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// Matching is case-insensitive, so "CSV" gives Format::Csv. An unknown name gives no format.
std::optional<Format> FormatFromName(QStringView name) {
    for (const Format format : {Format::Tsv, Format::Csv, Format::Anki, Format::Mnemosyne, Format::Kvtml}) {
        if (name.compare(FormatName(format), Qt::CaseInsensitive) == 0) {
            return format;
        }
    }
    return std::nullopt;
}

// A position is either an entry number or a line number, and `entry` picks the wording.
QString PositionText(int position, bool entry) {
    return entry ? QStringLiteral("第 %1 个词条").arg(position) : QStringLiteral("第 %1 行").arg(position);
}

// The list's own entryPositions flag chooses between entry and line wording.
QString ImportedList::where(int position) const {
    return PositionText(position, entryPositions);
}

QString RawList::where(int position) const {
    return PositionText(position, entryPositions);
}

QString TextProblem(QStringView text, bool lineBreaks) {
    // Separator problems are reported before any character problem.
    if (QString problem = SeparatorProblem(text); !problem.isEmpty()) {
        return problem;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Half of a surrogate pair is no character: no encoding stores it, and an XML writer stops
        // at it. A KVTML file that declares an odd encoding (UTF-7, say) can bring one in.
        if (QChar::isSurrogate(u)) {
            // A high surrogate followed by a low one is a valid pair, and both are stepped over. A
            // lone high, a lone low, or a high at the very end is refused.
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

// The word is trimmed and the meaning cleaned. Rows lacking one side are skipped with a remark,
// and an error comes only from characters TextProblem refuses.
std::optional<ListError> RawList::add(Group& group, QStringView english, QStringView meaning, int position) {
    const QStringView word = english.trimmed();
    QString text;
    // Fast path: a one-line meaning with no surrounding whitespace is taken as it is.
    const bool clean = !meaning.contains(QLatin1Char('\n')) && !meaning.contains(QLatin1Char('\r')) &&
                       meaning.trimmed().size() == meaning.size();
    if (clean) {
        text = meaning.toString();
    } else {
        // One line a line, trimmed, without blank lines.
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
    }
    const QString prefix = where(position) + QStringLiteral("：");
    // A fully blank row is dropped without a remark.
    if (word.isEmpty() && text.isEmpty()) {
        return std::nullopt;
    }
    if (word.isEmpty()) {
        skipped.append(Remark{position, prefix + QStringLiteral("只有释义“%1”，没有英文单词，已跳过").arg(text)});
        return std::nullopt;
    }
    if (text.isEmpty()) {
        skipped.append(Remark{position, prefix + QStringLiteral("“%1”没有释义，已跳过").arg(word)});
        return std::nullopt;
    }
    // The checks run on the trimmed word and the cleaned meaning, so surrounding whitespace that
    // ReadTsv refuses is accepted here.
    if (const QString problem = TextProblem(word, false); !problem.isEmpty()) {
        return ListError{prefix + QStringLiteral("英文单词“%1”").arg(word) + problem, position};
    }
    if (const QString problem = TextProblem(text, true); !problem.isEmpty()) {
        return ListError{prefix + QStringLiteral("“%1”的中文意思").arg(word) + problem, position};
    }
    group.entries.append(Entry{word.toString(), std::move(text), position});
    return std::nullopt;
}

ListResult<ImportedList> ReadList(const QByteArray& bytes, const ImportOptions& options) {
    // Checked first, because Finish divides by the unit size.
    if (options.unitSize < 1 || options.unitSize > MaxUnitSize) {
        return ListError{
            QStringLiteral("每单元的词数应在 1 到 %1 之间，而不是 %2").arg(MaxUnitSize).arg(options.unitSize)};
    }
    // XML states its own encoding; the reader of a KVTML file takes the bytes as they are.
    if (options.format == Format::Kvtml) {
        auto raw = ReadKvtml(bytes, options);
        if (!raw.ok()) {
            return raw.error();
        }
        return Finish(std::move(raw).value(), Format::Kvtml, options.unitSize);
    }
    // Every other format is decoded first, and a decoding failure ends the import.
    auto text = DecodeText(bytes);
    if (!text.ok()) {
        return text.error();
    }
    // An explicit format skips detection. Detection can still choose Kvtml from the content or the
    // name, which the last case below reads from the raw bytes.
    const Format format = options.format ? *options.format : DetectFormat(*text, options.fileName);
    ListResult<RawList> raw = ListError{};
    switch (format) {
    case Format::Tsv:
        raw = ReadTsv(*text, options);
        break;
    case Format::Csv:
        raw = ReadCsv(*text, options);
        break;
    case Format::Anki:
        raw = ReadAnki(*text, options);
        break;
    case Format::Mnemosyne:
        raw = ReadMnemosyne(*text, options);
        break;
    case Format::Kvtml:
        raw = ReadKvtml(bytes, options);
        break;
    }
    if (!raw.ok()) {
        return raw.error();
    }
    return Finish(std::move(raw).value(), format, options.unitSize);
}

} // namespace xinghe::lists
