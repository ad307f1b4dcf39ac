// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// KVTML 2.0, the vocabulary files of KDE's Parley and KWordQuiz:
//   <kvtml version="2.0">
//     <identifiers><identifier id="0"><name>English</name><locale>en</locale></identifier>…
//     <entries><entry id="0"><translation id="0"><text>apple</text>
//       <pronunciation>/ˈæpl/</pronunciation></translation>…</entry>…
//     <lessons><container><name>Lesson 1</name><entry id="0"/><container>…</container></container>
// A translation's id is the identifier (language) it belongs to; a lesson names its entries by id.
#include "Columns.h"
#include "Readers.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <numeric>

namespace xinghe::lists {

namespace {

// Languages beyond this many in one file are not looked at (Parley files hold two or three).
constexpr int MaxLanguages = 64;
// Lessons nested deeper than this are refused rather than followed down.
constexpr int MaxLessonDepth = 64;

struct Identifier {
    int id = 0;
    QString name;
    QString locale;
};

struct KvtmlEntry {
    int number = 0;                     // in document order, from 1
    QHash<int, QString> texts;          // by identifier id
    QHash<int, QString> pronunciations; // by identifier id
};

struct Lesson {
    QString name;
    QStringList entryIds;
};

struct Document {
    QList<Identifier> identifiers;
    QList<KvtmlEntry> entries;
    QHash<QString, qsizetype> entryById;
    QList<Lesson> lessons; // depth first, a lesson before the lessons inside it
};

ListError XmlError(const QXmlStreamReader& xml) {
    const int line = int(xml.lineNumber());
    return ListError{QStringLiteral("第 %1 行：不是正确的 KVTML 文件（%2）").arg(line).arg(xml.errorString()), line};
}

void ReadIdentifiers(QXmlStreamReader& xml, Document& document) {
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("identifier")) {
            xml.skipCurrentElement();
            continue;
        }
        Identifier identifier;
        identifier.id = xml.attributes().value(QLatin1String("id")).toInt();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                identifier.name = xml.readElementText().trimmed();
            } else if (xml.name() == QLatin1String("locale")) {
                identifier.locale = xml.readElementText().trimmed();
            } else {
                xml.skipCurrentElement();
            }
        }
        document.identifiers.append(identifier);
    }
}

void ReadEntries(QXmlStreamReader& xml, Document& document) {
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("entry")) {
            xml.skipCurrentElement();
            continue;
        }
        KvtmlEntry entry;
        entry.number = int(document.entries.size()) + 1;
        const QString id = xml.attributes().value(QLatin1String("id")).toString();
        int position = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("translation")) {
                xml.skipCurrentElement();
                continue;
            }
            bool numbered = false;
            const int language = xml.attributes().value(QLatin1String("id")).toInt(&numbered);
            const int key = numbered ? language : position;
            ++position;
            while (xml.readNextStartElement()) {
                const bool text = xml.name() == QLatin1String("text");
                if (text || xml.name() == QLatin1String("pronunciation")) {
                    QHash<int, QString>& texts = text ? entry.texts : entry.pronunciations;
                    const QString value = xml.readElementText();
                    if (key >= 0 && !texts.contains(key)) {
                        texts.insert(key, value);
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
        }
        if (!document.entryById.contains(id)) {
            document.entryById.insert(id, document.entries.size());
        }
        document.entries.append(std::move(entry));
    }
}

void ReadContainer(QXmlStreamReader& xml, Document& document, int depth) {
    if (depth > MaxLessonDepth) {
        xml.raiseError(QStringLiteral("lessons nested more than %1 deep").arg(MaxLessonDepth));
        return;
    }
    const qsizetype index = document.lessons.size();
    document.lessons.append(Lesson{});
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name")) {
            document.lessons[index].name = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("entry")) {
            document.lessons[index].entryIds.append(xml.attributes().value(QLatin1String("id")).toString());
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("container")) {
            ReadContainer(xml, document, depth + 1);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void ReadLessons(QXmlStreamReader& xml, Document& document) {
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("container")) {
            ReadContainer(xml, document, 1);
        } else {
            xml.skipCurrentElement();
        }
    }
}

bool NameIs(const QString& name, std::initializer_list<const char16_t*> names) {
    for (const char16_t* candidate : names) {
        if (name.compare(QString::fromUtf16(candidate), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Languages as a message lists them, with the names the file gives them: "0 English、1 Chinese、2".
QString LanguageNames(const Document& document, const QList<int>& ids) {
    QStringList names;
    for (const int id : ids) {
        const auto identifier = std::find_if(document.identifiers.cbegin(), document.identifiers.cend(),
                                             [id](const Identifier& known) { return known.id == id; });
        names.append(identifier == document.identifiers.cend() ? QString::number(id)
                                                               : QStringLiteral("%1 %2").arg(id).arg(identifier->name));
    }
    return names.join(QStringLiteral("、"));
}

// The language `text` names: an identifier's id, name or locale.
ListResult<int> NamedLanguage(const Document& document, const QString& text, const QString& what) {
    for (const Identifier& identifier : document.identifiers) {
        if (text.trimmed() == QString::number(identifier.id)) {
            return identifier.id;
        }
    }
    for (const Identifier& identifier : document.identifiers) {
        if (identifier.name.compare(text.trimmed(), Qt::CaseInsensitive) == 0 ||
            (!identifier.locale.isEmpty() && identifier.locale.compare(text.trimmed(), Qt::CaseInsensitive) == 0)) {
            return identifier.id;
        }
    }
    QList<int> ids;
    for (const Identifier& identifier : document.identifiers) {
        ids.append(identifier.id);
    }
    return ListError{QStringLiteral("%1：KVTML 文件中没有编号、名称或语言代码为“%2”的语言（有：%3）")
                         .arg(what, text, LanguageNames(document, ids))};
}

// The columns of a document: identifier ids and translation ids, in order, at most MaxLanguages.
QList<int> LanguagesOf(const Document& document) {
    QList<int> languages;
    const auto add = [&languages](int id) {
        if (!languages.contains(id) && languages.size() < MaxLanguages) {
            languages.append(id);
        }
    };
    for (const Identifier& identifier : document.identifiers) {
        add(identifier.id);
    }
    for (const KvtmlEntry& entry : document.entries) {
        for (auto it = entry.texts.cbegin(); it != entry.texts.cend(); ++it) {
            add(it.key());
        }
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

ListResult<Columns> ChooseLanguages(const Document& document, const ImportOptions& options) {
    Columns chosen;
    for (const Identifier& identifier : document.identifiers) {
        const bool english = identifier.locale.startsWith(QLatin1String("en"), Qt::CaseInsensitive) ||
                             NameIs(identifier.name, {u"English", u"英语", u"英文"});
        const bool chinese = identifier.locale.startsWith(QLatin1String("zh"), Qt::CaseInsensitive) ||
                             NameIs(identifier.name, {u"Chinese", u"中文", u"汉语", u"简体中文"});
        if (english && chosen.english < 0) {
            chosen.english = identifier.id;
        } else if (chinese && chosen.meaning < 0) {
            chosen.meaning = identifier.id;
        }
    }
    if (!options.english.isEmpty()) {
        auto id = NamedLanguage(document, options.english, QStringLiteral("英文单词"));
        if (!id.ok()) {
            return id.error();
        }
        chosen.english = *id;
    }
    if (!options.meaning.isEmpty()) {
        auto id = NamedLanguage(document, options.meaning, QStringLiteral("中文释义"));
        if (!id.ok()) {
            return id.error();
        }
        chosen.meaning = *id;
    }
    if (chosen.english >= 0 && chosen.english == chosen.meaning) {
        return ListError{QStringLiteral("英文单词和中文释义是同一种语言（编号 %1）").arg(chosen.english)};
    }
    if (chosen.english >= 0 && chosen.meaning >= 0) {
        return chosen;
    }
    // No language says what it is: the texts tell, as the columns of a sheet do.
    const QList<int> languages = LanguagesOf(document);
    QList<QStringList> rows;
    for (const KvtmlEntry& entry : document.entries) {
        QStringList cells;
        for (const int language : languages) {
            cells.append(entry.texts.value(language));
        }
        rows.append(cells);
    }
    QList<int> columns(languages.size());
    std::iota(columns.begin(), columns.end(), 0);
    Columns known{int(languages.indexOf(chosen.english)), int(languages.indexOf(chosen.meaning)), -1, -1};
    auto guessed = GuessColumns(rows, columns, known,
                                QStringLiteral("请用 --meaning 指定释义的语言（编号、名称或代码；文件中有：%1）")
                                    .arg(LanguageNames(document, languages)));
    if (!guessed.ok()) {
        return guessed.error();
    }
    return Columns{languages.at(guessed->english), languages.at(guessed->meaning), -1, -1};
}

void WriteText(QXmlStreamWriter& xml, const QString& element, const QString& text) {
    xml.writeTextElement(element, text);
}

} // namespace

ListResult<RawList> ReadKvtml(const QByteArray& bytes, const ImportOptions& options) {
    // The reader never resolves the DOCTYPE and reads no external entity: a reference to one is
    // an error, not a file read.
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement()) {
        return xml.hasError() ? XmlError(xml) : ListError{QStringLiteral("KVTML 文件中没有内容")};
    }
    if (xml.name() != QLatin1String("kvtml")) {
        return ListError{QStringLiteral("不是 KVTML 文件：根元素是 <%1>，应为 <kvtml>").arg(xml.name())};
    }
    const QStringView version = xml.attributes().value(QLatin1String("version"));
    if (!version.startsWith(u'2')) {
        return ListError{QStringLiteral("这是 KVTML 1 格式的文件（KDE 旧版 KVocTrain、KWordQuiz 的词表），"
                                        "只能读取 KVTML 2.0：请先用 Parley 或新版 KWordQuiz 打开，另存为 KVTML 2.0")};
    }
    Document document;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("identifiers")) {
            ReadIdentifiers(xml, document);
        } else if (xml.name() == QLatin1String("entries")) {
            ReadEntries(xml, document);
        } else if (xml.name() == QLatin1String("lessons")) {
            ReadLessons(xml, document);
        } else {
            xml.skipCurrentElement();
        }
    }
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext(); // what follows the root: only comments and white space may
    }
    if (xml.hasError()) {
        return XmlError(xml);
    }
    if (document.entries.isEmpty()) {
        return ListError{QStringLiteral("KVTML 文件中没有词条")};
    }
    auto languages = ChooseLanguages(document, options);
    if (!languages.ok()) {
        return languages.error();
    }

    RawList list;
    list.encoding = xml.documentEncoding().isEmpty() ? QStringLiteral("UTF-8") : xml.documentEncoding().toString();
    list.entryPositions = true;
    const auto add = [&](Group& group, qsizetype index) {
        const KvtmlEntry& entry = document.entries.at(index);
        return list.add(group, entry.texts.value(languages->english), entry.texts.value(languages->meaning),
                        entry.number, entry.pronunciations.value(languages->english));
    };
    QList<bool> inLesson(document.entries.size(), false);
    for (const Lesson& lesson : document.lessons) {
        Group group{lesson.name, lesson.name == HardSectionName, {}};
        for (const QString& id : lesson.entryIds) {
            const qsizetype index = document.entryById.value(id, -1);
            if (index < 0) {
                continue; // a lesson naming an entry the file lacks
            }
            inLesson[index] = true;
            if (auto error = add(group, index)) {
                return *error;
            }
        }
        list.groups.append(std::move(group));
    }
    Group rest;
    for (qsizetype index = 0; index < document.entries.size(); ++index) {
        if (!inLesson.at(index)) {
            if (auto error = add(rest, index)) {
                return *error;
            }
        }
    }
    list.groups.append(std::move(rest));
    return list;
}

ListResult<QByteArray> WriteKvtml(const ExportBook& book) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));

    xml.writeStartElement(QStringLiteral("information"));
    WriteText(xml, QStringLiteral("generator"), QStringLiteral("xinghe-books"));
    WriteText(xml, QStringLiteral("title"), book.title);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("identifiers"));
    const QList<std::pair<QString, QString>> languages{{QStringLiteral("English"), QStringLiteral("en")},
                                                       {QStringLiteral("Chinese"), QStringLiteral("zh_CN")}};
    for (qsizetype id = 0; id < languages.size(); ++id) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(id));
        WriteText(xml, QStringLiteral("name"), languages.at(id).first);
        WriteText(xml, QStringLiteral("locale"), languages.at(id).second);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("entries"));
    int id = 0;
    for (const ExportUnit& unit : book.units) {
        for (const Entry& entry : unit.entries) {
            xml.writeStartElement(QStringLiteral("entry"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(id++));
            const QStringList texts{entry.english, entry.meaning};
            for (qsizetype language = 0; language < texts.size(); ++language) {
                xml.writeStartElement(QStringLiteral("translation"));
                xml.writeAttribute(QStringLiteral("id"), QString::number(language));
                WriteText(xml, QStringLiteral("text"), texts.at(language));
                if (language == 0 && !entry.phonetic.isEmpty()) {
                    WriteText(xml, QStringLiteral("pronunciation"), entry.phonetic);
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("lessons"));
    id = 0;
    for (const ExportUnit& unit : book.units) {
        xml.writeStartElement(QStringLiteral("container"));
        WriteText(xml, QStringLiteral("name"), ExportUnitName(unit));
        WriteText(xml, QStringLiteral("inpractice"), QStringLiteral("true"));
        for (qsizetype i = 0; i < unit.entries.size(); ++i) {
            xml.writeEmptyElement(QStringLiteral("entry"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(id++));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError()) {
        return ListError{QStringLiteral("无法写出 KVTML 文件：有的文字无法编码")};
    }
    return bytes;
}

} // namespace xinghe::lists
