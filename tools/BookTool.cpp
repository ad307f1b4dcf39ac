// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookTool.h"

#include "HelpText.h"
#include "data/AtomicFile.h"
#include "data/CodePage.h"
#include "data/DataFolder.h"
#include "data/HelpFile.h"
#include "data/RecordFile.h"
#include "data/WholeFile.h"
#include "record/History.h"
#include "schedule/UnitSchedule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <optional>

namespace xinghe::BookTool {

namespace {

QString Path(const QString& dir, const QString& fileName) {
    return QDir(dir).filePath(fileName);
}

DataError Problem(const QString& file, const QString& reason) {
    return DataError{file, reason};
}

// A title or edition title (named `what` in a refusal) as its books.dat record.
Result<QByteArray> TitleRecord(const QString& text, const QString& what, bool mayBeEmpty) {
    // The empty check comes first, so an empty title is refused by name before the stored-text
    // check or the encoding sees it; an edition title passes `mayBeEmpty` and may be empty.
    if (text.isEmpty() && !mayBeEmpty) {
        return Problem(BooksFileName, what + QStringLiteral("为空"));
    }
    if (const QString problem = StoredTextProblem(text, false); !problem.isEmpty()) {
        return Problem(BooksFileName, what + QStringLiteral("“") + text + QStringLiteral("”") + problem);
    }
    auto record = EncodeStringRecord(text);
    if (!record) {
        // An encoding failure keeps its file and reason, but `what` is put in front of the reason
        // so the message names the title or the edition title it is about.
        DataError error = record.error();
        error.reason.prepend(what);
        return error;
    }
    return record;
}

/** books.dat read strictly, with its bytes, which adding a book keeps. */
struct BooksFile {
    QByteArray bytes;
    BookList list;
};

// A read failure of books.dat passes through as the error; a file that reads but has faults still
// succeeds, with the faults in `list.problems`, because `.value()` relies on the strict parse
// never failing.
Result<BooksFile> ReadBooksFile(const QString& dir) {
    auto bytes = ReadWholeFile(Path(dir, BooksFileName), BooksFileName);
    if (!bytes) {
        return bytes.error();
    }
    // The strict reading lists its problems and never fails.
    BookList list = ParseBookList(*bytes, Strictness::Strict).value();
    // The raw bytes are kept beside the parsed list because `WithTitleAdded` builds the new
    // books.dat from them rather than from the list.
    return BooksFile{std::move(bytes).value(), std::move(list)};
}

// books.dat of a folder a book is added to: anything the strict reading finds refuses it.
Result<BooksFile> BooksToAddTo(const QString& dir) {
    // A read failure passes through unchanged; a readable file with any strict-reading problem is
    // refused with only the first of those problems.
    auto books = ReadBooksFile(dir);
    if (books.ok() && !books->list.problems.isEmpty()) {
        return books->list.problems.first();
    }
    return books;
}

Result<QByteArray> ReadSharFile(const QString& dir) {
    return ReadWholeFile(Path(dir, SharFileName), SharFileName);
}

Result<QString> ReadWordBook(const QString& dir, int bookNo) {
    return ReadBookText(Path(dir, WordBookFileName(bookNo)));
}

// A word list is named by its whole path: it lies outside the data folder.
QString ListName(const QString& listPath) {
    // Cleaning the absolute path makes messages name the same file whatever the working folder was
    // and however the path was typed.
    return QDir::cleanPath(QFileInfo(listPath).absoluteFilePath());
}

Result<QByteArray> ReadList(const QString& listPath) {
    return ReadWholeFile(listPath, ListName(listPath));
}

// The bundled lists are in the book tool's own layout, lists::DefaultUnitSize words a unit.
lists::ImportOptions BundledList() {
    lists::ImportOptions options;
    options.format = lists::Format::Tsv;
    options.unitSize = lists::DefaultUnitSize;
    return options;
}

// The bundled phonetics, phonetic.tsv beside the manifest, named by its whole path: none when
// the folder has none, refused when the strict reading finds fault with it.
Result<QList<PhoneticEntry>> ReadBundledPhonetics(const QString& booksDir) {
    // The path is made absolute and cleaned so that it can serve both as the file opened and as
    // the name in messages, as with word lists.
    const QString path = QDir::cleanPath(QFileInfo(Path(booksDir, PhoneticFileName)).absoluteFilePath());
    if (!QFileInfo::exists(path)) {
        return QList<PhoneticEntry>{};
    }
    // Only a missing file means no phonetics; a file that exists but cannot be read is an error,
    // not an empty list.
    auto bytes = ReadWholeFile(path, path);
    if (!bytes.ok()) {
        return bytes.error();
    }
    PhoneticFile file = ParsePhoneticFile(bytes.value(), Strictness::Strict);
    if (!file.problems.isEmpty()) {
        // Only the first problem is reported, under the whole path rather than the file name the
        // problem came with.
        return Problem(path, file.problems.first().reason);
    }
    return std::move(file.entries);
}

QString LinePrefix(int line) {
    return QStringLiteral("第 %1 行：").arg(line);
}

// The guided plan's schedule is optional; when present it belongs to the current book and holds
// its unit numbers and commas, as the program reads them. An empty file is a used-up schedule.
// Without a readable unit count of the current book only the form is checked.
QList<DataError> CheckSchedule(const QString& dir) {
    // A schedule that cannot be read gives a single error. The caller only calls this when the
    // file exists.
    auto schedule = ScrambledFile::read(Path(dir, ScheduleFileName));
    if (!schedule.ok()) {
        return {schedule.error()};
    }
    if (schedule->isEmpty()) {
        return {};
    }
    // `units` stays empty unless books.dat and shar.dat both read, the current book number is
    // within 1..title count, and its unit count reads; any failure there quietly falls back to
    // checking only the form.
    std::optional<qint16> units;
    const auto books = ReadBooksFile(dir);
    const auto shar = ReadSharFile(dir);
    if (books && shar) {
        const std::optional<qint16> bookNo = SharValue(*shar, BookNo);
        if (bookNo && *bookNo >= 1 && *bookNo <= books->list.titles.size()) {
            if (auto count = BookUnitCount(*shar, *bookNo); count.ok()) {
                // The count is narrowed to qint16, the type `SharValue` and `ParseSchedule` use
                // for unit numbers.
                units = qint16(count.value());
            }
        }
    }
    if (auto entries = ParseSchedule(schedule.value(), units); !entries.ok()) {
        return {entries.error()};
    }
    return {};
}

// A word or meaning as a message shows it: whole when short, else the part around `at`.
QString Excerpt(const QString& text, qsizetype at) {
    // A text of up to 24 characters is shown whole. For 30 characters with `at` 20: from = 8 and
    // to = min(30, 32) = 30. That gives "…" plus characters 8 to 29, with no trailing mark because
    // the text ends there.
    constexpr qsizetype Around = 12;
    if (text.size() <= 2 * Around) {
        return text;
    }
    const qsizetype from = qMax<qsizetype>(0, at - Around);
    const qsizetype to = qMin(text.size(), at + Around);
    return (from > 0 ? QStringLiteral("…") : QString()) + text.mid(from, to - from) +
           (to < text.size() ? QStringLiteral("…") : QString());
}

bool Storable(QStringView text) {
    return CodePage936::encode(text).ok();
}

/**
 * Makes `text` storable in code page 936, or says why it is not (`prefix` names the line). Each
 * character the code page lacks is the error; with `lossy` it is replaced by its compatibility
 * form where that is storable and dropped otherwise, and `replaced` gets a line for each.
 */
QString MakeStorable(QString& text, const QString& prefix, bool lossy, QStringList* replaced) {
    // When the whole text is storable, the function returns at once and leaves `text` as it is.
    // Otherwise it walks the text one code point at a time, so a surrogate pair is tested and
    // replaced as one character; a lone surrogate counts as one unit.
    if (Storable(text)) {
        return {};
    }
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype size = pair ? 2 : 1;
        const QStringView c = QStringView(text).sliced(i, size);
        if (Storable(c)) {
            kept += c;
            i += size;
            continue;
        }
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        // The excerpt is taken from the unchanged `text`, since `text` is only overwritten after
        // the loop, so `i` still points at the offending character.
        const QString shown =
            prefix + QStringLiteral("“%1”中的字符“%2”（%3）").arg(Excerpt(text, i), c.toString(), CodePoint(code));
        // Without `lossy`, the first unstorable character ends the call with its message, and
        // `text` keeps its original value because `kept` is thrown away.
        if (!lossy) {
            return shown + QStringLiteral("不能存入词书");
        }
        // The NFKC form is used only when it differs from the character, is not empty and is
        // itself storable. Otherwise the character is dropped. With `lossy`, `replaced` is
        // dereferenced, so it must not be null.
        const QString compatible = c.toString().normalized(QString::NormalizationForm_KC);
        if (!compatible.isEmpty() && compatible != c && Storable(compatible)) {
            kept += compatible;
            replaced->append(shown + QStringLiteral("换成了“%1”").arg(compatible));
        } else {
            replaced->append(shown + QStringLiteral("不能存入词书，已删去"));
        }
        i += size;
    }
    text = kept;
    return {};
}

} // namespace

QStringList DataFilesIn(const QString& dir) {
    // The "d*.dat" pattern matches any file whose name starts with d and ends in .dat. Hidden and
    // system files are included, so a hidden data file still counts as in use. The names come back
    // sorted.
    const QStringList patterns{BooksFileName, SharFileName, HelpFileName, ScheduleFileName, QStringLiteral("d*.dat")};
    return QDir(dir).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The edition title is checked before anything on disk is touched. `mkpath` also succeeds for a
// folder that already exists, so an existing empty folder is accepted and only one that already
// holds data files is refused.
Status NewDataFolder(const QString& dir, const QString& edition) {
    auto editionRecord = TitleRecord(edition, QStringLiteral("版本名称"), true);
    if (!editionRecord.ok()) {
        return editionRecord.error();
    }
    const QFileInfo folder(dir);
    if (folder.exists() && !folder.isDir()) {
        return Problem(dir, QStringLiteral("不是文件夹"));
    }
    if (!QDir().mkpath(dir)) {
        return Problem(dir, QStringLiteral("无法建立文件夹"));
    }
    if (const QStringList used = DataFilesIn(dir); !used.isEmpty()) {
        return Problem(dir, QStringLiteral("文件夹里已经有数据文件：") + used.join(QStringLiteral("、")));
    }
    // The help text is encoded before any file is written, so a help text the code page cannot
    // hold leaves the folder untouched.
    auto help = CodePage936::encode(HelpFileText(), HelpFileName);
    if (!help.ok()) {
        return help.error();
    }

    // books.dat: no titles yet, so the empty record comes first and the edition title follows.
    const QByteArray books = EncodeStringRecord({}).value() + editionRecord.value();
    // shar.dat: the settings, BookNo 1, UnitNo 1 and SoundOn 1, the rest 0.
    QByteArray shar(SharFixedRecords * SharRecordLength, '\0');
    SetSharValue(shar, BookNo, 1);
    SetSharValue(shar, UnitNo, 1);
    SetSharValue(shar, SoundOn, 1);

    // The files are written in this order, with books.dat last. Because the folder held no data
    // files before, removing the files written so far on a failure returns it to that state.
    const QList<std::pair<QString, QByteArray>> files{
        {HelpFileName, help.value()}, {SharFileName, shar}, {BooksFileName, books}};
    QStringList written;
    for (const auto& [name, bytes] : files) {
        if (Status status = WriteFileAtomic(Path(dir, name), bytes); !status.ok()) {
            // Take back what was written, so the folder can be used again.
            for (const QString& done : written) {
                QFile::remove(Path(dir, done));
            }
            return status;
        }
        written.append(name);
    }
    return {};
}

Result<PreparedBook> PrepareBook(const QByteArray& bytes, const QString& listName, const lists::ImportOptions& options,
                                 bool lossy) {
    // A list the reader rejects is reported under `listName`, keeping only the reader's reason.
    auto list = lists::ReadList(bytes, options);
    if (!list.ok()) {
        return Problem(listName, list.error().reason);
    }
    PreparedBook prepared;
    ImportReport& report = prepared.book.report;
    report.format = list->format;
    report.encoding = list->encoding;
    report.merged = list->merged;
    report.reverseCards = list->reverseCards;
    for (const lists::Remark& remark : list->skipped) {
        report.skipped.append(remark.text);
    }
    for (const lists::Remark& remark : list->notJoined) {
        report.notJoined.append(remark.text);
    }
    for (const lists::Remark& remark : list->phoneticsLeftOut) {
        report.phoneticsLeftOut.append(remark.text);
    }
    // Maps each stored word to the first phonetic it was given. A later differing phonetic for the
    // same word goes to `phoneticsLeftOut`, and an identical one is ignored.
    QHash<QString, QString> phonetics; // of the words taken so far
    // The words of the units and of the difficult-word section with their lines, to catch a word
    // that a replacement makes the same as another (the list holds each word once already).
    QHash<QString, int> unitWords;
    QHash<QString, int> hardWords;
    // The word maps are filled only in lossy mode, because only a replacement can make two words
    // equal. Units and the difficult-word section have separate maps, so one word may appear in
    // both.
    if (lossy) {
        for (const lists::Unit& unit : list->units) {
            for (const lists::Entry& entry : unit.entries) {
                (unit.hard ? hardWords : unitWords).insert(entry.english, entry.position);
            }
        }
    }
    for (const lists::Unit& unit : list->units) {
        QHash<QString, int>& taken = unit.hard ? hardWords : unitWords;
        QList<WordEntry> entries;
        for (const lists::Entry& entry : unit.entries) {
            const QString prefix = list->where(entry.position) + QStringLiteral("：");
            WordEntry word{entry.english, entry.meaning};
            // Comparing the size of `replaced` before and after is how this entry tells whether
            // any character of it was replaced or dropped.
            const qsizetype replacedBefore = report.replaced.size();
            // The English word is made storable before the meaning, so in non-lossy mode the
            // word's fault is the one reported.
            for (QString* text : {&word.eng, &word.chn}) {
                if (const QString problem = MakeStorable(*text, prefix, lossy, &report.replaced); !problem.isEmpty()) {
                    return Problem(listName, problem);
                }
            }
            // The clean-up and the rechecks below run only for entries that lost or changed a
            // character. Untouched entries skip them.
            if (report.replaced.size() != replacedBefore) {
                // What a dropped character leaves: spaces around the word, blank lines in the meaning.
                word.eng = word.eng.trimmed();
                if (word.chn.contains(QLatin1Char('\n'))) {
                    QStringList lines = word.chn.split(QLatin1Char('\n'));
                    for (QString& line : lines) {
                        line = line.trimmed();
                    }
                    lines.removeAll(QString());
                    word.chn = lines.join(QLatin1Char('\n'));
                }
                // A meaning that ends up blank skips the entry only if the list gave it a meaning;
                // an entry that had an empty meaning from the start is kept.
                if (word.eng.isEmpty() || (word.chn.trimmed().isEmpty() && !entry.meaning.isEmpty())) {
                    report.skipped.append(
                        prefix +
                        QStringLiteral("“%1”删去不能存入的字符后没有英文单词或释义，已跳过").arg(entry.english));
                    continue;
                }
                // An unchanged word is already in `taken` under its own line, so the lookup is
                // made only for a changed word; otherwise every unchanged word would match itself.
                const bool newWord = word.eng != entry.english;
                if (const auto earlier = taken.constFind(word.eng); newWord && earlier != taken.cend()) {
                    report.skipped.append(prefix + QStringLiteral("“%1”替换字符后与%2的“%3”相同，已跳过")
                                                       .arg(entry.english, list->where(earlier.value()), word.eng));
                    continue;
                }
                // Dropping a character can join the characters around it into a separator.
                if (const QString problem = StoredTextProblem(word.eng, false); !problem.isEmpty()) {
                    return Problem(listName, prefix + QStringLiteral("英文单词“%1”").arg(word.eng) + problem);
                }
                if (const QString problem = StoredTextProblem(word.chn, true); !problem.isEmpty()) {
                    return Problem(listName, prefix + QStringLiteral("“%1”的中文意思").arg(word.eng) + problem);
                }
                if (newWord) {
                    // The changed word is recorded so that a later entry that is changed into the
                    // same word is skipped as a duplicate.
                    taken.insert(word.eng, entry.position);
                }
            }
            // The length limit is checked on the word as stored, after any replacement, and
            // applies in both modes.
            if (word.eng.size() > MaxWordLength) {
                return Problem(listName, prefix + QStringLiteral("英文单词“%1”有 %2 个字符，词书中的单词最多 %3 个字符"
                                                                 "（学习窗口的单词框放不下更长的词）")
                                                      .arg(Excerpt(word.eng, 0))
                                                      .arg(word.eng.size())
                                                      .arg(MaxWordLength));
            }
            if (!entry.phonetic.isEmpty()) {
                const auto kept = phonetics.constFind(word.eng);
                if (kept == phonetics.cend()) {
                    phonetics.insert(word.eng, entry.phonetic);
                    prepared.phonetics.append(PhoneticEntry{word.eng, entry.phonetic});
                } else if (kept.value() != entry.phonetic) {
                    report.phoneticsLeftOut.append(
                        prefix +
                        QStringLiteral("“%1”的音标“%2”没有采用，保留“%3”").arg(word.eng, entry.phonetic, kept.value()));
                }
            }
            // Meaning lines are stored with CRLF breaks. This is done after the checks and the
            // phonetics above, which all work on LF.
            word.chn.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            entries.append(std::move(word));
        }
        // The entries of all hard units are pooled into one section. An ordinary unit left with no
        // entries, for example because all its words were skipped, is not stored, so later units
        // move up one number.
        if (unit.hard) {
            prepared.hard += entries;
        } else if (!entries.isEmpty()) {
            prepared.book.words += int(entries.size());
            prepared.units.append(std::move(entries));
        }
    }
    if (prepared.units.isEmpty()) {
        return Problem(listName, prepared.hard.isEmpty() ? QStringLiteral("没有单词")
                                                         : QStringLiteral("只有难点里的单词，没有单元"));
    }
    // The limits are checked on the units and hard entries that survived, not on those the list
    // held.
    if (prepared.units.size() > MaxBookUnits) {
        return Problem(listName,
                       QStringLiteral("有 %1 个单元，最多 %2 个").arg(prepared.units.size()).arg(MaxBookUnits));
    }
    if (prepared.hard.size() > MaxHardEntries) {
        return Problem(
            listName,
            QStringLiteral("难点有 %1 个单词，词书的难点最多 %2 个").arg(prepared.hard.size()).arg(MaxHardEntries));
    }
    prepared.book.units = int(prepared.units.size());
    prepared.book.hardWords = int(prepared.hard.size());
    prepared.text = BookText(prepared.units, prepared.hard);
    return prepared;
}

Result<AddedBook> AddBook(const QString& dir, const QString& title, const QString& listPath,
                          const lists::ImportOptions& options, bool lossy) {
    // The title, the list and the preparation are all checked before books.dat or shar.dat is
    // read, so a bad title or list fails without looking at the folder.
    auto titleRecord = TitleRecord(title, QStringLiteral("书名"), false);
    if (!titleRecord.ok()) {
        return titleRecord.error();
    }
    auto bytes = ReadList(listPath);
    if (!bytes.ok()) {
        return bytes.error();
    }
    lists::ImportOptions named = options;
    // When the caller set no file name, the reader is given the list's path; messages still use
    // `ListName`.
    if (named.fileName.isEmpty()) {
        named.fileName = listPath;
    }
    auto prepared = PrepareBook(bytes.value(), ListName(listPath), named, lossy);
    if (!prepared.ok()) {
        return prepared.error();
    }

    auto books = BooksToAddTo(dir);
    if (!books.ok()) {
        return books.error();
    }
    const int count = int(books->list.titles.size());
    if (count >= MaxBooks) {
        return Problem(BooksFileName, QStringLiteral("已经有 %1 本书，不能再添加").arg(count));
    }
    auto shar = ReadSharFile(dir);
    if (!shar.ok()) {
        return shar.error();
    }
    // This check runs before any write, so a shar.dat that cannot hold this many books refuses the
    // add with nothing changed.
    if (Status holds = SharHoldsBooks(shar->size(), count); !holds) {
        return holds.error();
    }

    // The new book goes one past the existing titles: with 3 titles it becomes book 4 and is
    // written to `WordBookFileName(4)`.
    const int bookNo = count + 1;
    const QString bookFile = WordBookFileName(bookNo);
    auto plain = CodePage936::encode(prepared->text, bookFile);
    if (!plain.ok()) {
        return plain.error();
    }
    // The new books.dat is built in memory here and only written as the last step below.
    const QByteArray newBooks = WithTitleAdded(books->bytes, count, titleRecord.value());

    // The phonetics first: the merge reads phonetic.tsv strictly and refuses a damaged one before
    // it writes, and a failure after it leaves the list's phonetics merged without the book, which
    // adding the list again merges once more to the same file. A list without phonetics leaves the
    // file unread, so a damaged one does not stop it.
    PhoneticsMerged merged;
    if (!prepared->phonetics.isEmpty()) {
        auto merge = MergePhoneticFile(dir, prepared->phonetics, PhoneticMerge::Replace);
        if (!merge.ok()) {
            return merge.error();
        }
        merged = merge.value();
    }

    // The book is visible only once books.dat names it, so that goes last: a failure before it
    // leaves an unlisted word book, which the next `add` replaces.
    if (Status status = ScrambledFile::writeAtomic(Path(dir, bookFile), plain.value()); !status.ok()) {
        return status.error();
    }
    // shar.dat gets the new book's unit count before books.dat names the book, so a listed book
    // always has its count written.
    if (Status status = WriteShar(dir, UnitCount(bookNo), qint16(prepared->book.units)); !status.ok()) {
        return status.error();
    }
    if (Status status = WriteFileAtomic(Path(dir, BooksFileName), newBooks); !status.ok()) {
        return status.error();
    }
    // `phonetics` counts the distinct words given a phonetic by this list. `phoneticsReplaced`
    // stays at `merged`'s default when the list had no phonetics and no merge ran.
    AddedBook added = std::move(prepared->book);
    added.bookNo = bookNo;
    added.report.phonetics = int(prepared->phonetics.size());
    added.report.phoneticsReplaced = merged.replaced;
    return added;
}

// Only the unit size is set here; the other import options and the lossy flag keep their defaults.
Result<AddedBook> AddBook(const QString& dir, const QString& title, const QString& listPath, int unitSize) {
    lists::ImportOptions options;
    options.unitSize = unitSize;
    return AddBook(dir, title, listPath, options);
}
Result<QList<BundledBook>> ReadBundledBooks(const QString& booksDir) {
    const QString manifest = Path(booksDir, QStringLiteral("books.txt"));
    auto bytes = ReadWholeFile(manifest, manifest);
    if (!bytes.ok()) {
        DataError error = bytes.error();
        error.reason.prepend(QStringLiteral("无法读取随附词书的清单："));
        return error;
    }
    // A stateless decoder reads the manifest in one pass, and `hasError` refuses any invalid UTF-8
    // instead of keeping replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes.value());
    if (utf8.hasError()) {
        return Problem(manifest, QStringLiteral("不是正确的 UTF-8 文本"));
    }
    QList<BundledBook> books;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Line numbers in messages count from 1 and include blank and comment lines, so they match the
    // file as an editor shows it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 2 || fields.at(0).isEmpty() || fields.at(1).isEmpty()) {
            return Problem(manifest, LinePrefix(int(i + 1)) + QStringLiteral("应为“书名<TAB>词表”"));
        }
        // Each list path is joined to `booksDir`, so manifest entries are relative to the
        // manifest's folder.
        books.append(BundledBook{fields.at(0), Path(booksDir, fields.at(1))});
    }
    if (books.isEmpty()) {
        return Problem(manifest, QStringLiteral("没有随附的词书"));
    }
    return books;
}

// Nothing is written until every missing book has been checked and the folder's phonetic file has
// merged. After that the books are added one by one through `AddBook`, so a failure part way
// leaves the earlier ones added and listed in `added`, which must not be null. `phonetics` may be
// null.
Status AddBundledBooks(const QString& dir, const QString& booksDir, QList<AddedBundledBook>* added,
                       PhoneticsMerged* phonetics) {
    auto bundled = ReadBundledBooks(booksDir);
    if (!bundled.ok()) {
        return bundled.error();
    }
    auto bundledPhonetics = ReadBundledPhonetics(booksDir);
    if (!bundledPhonetics.ok()) {
        return bundledPhonetics.error();
    }
    auto books = BooksToAddTo(dir);
    if (!books.ok()) {
        return books.error();
    }
    QStringList titles = books->list.titles;
    QList<BundledBook> missing;
    for (const BundledBook& book : bundled.value()) {
        // Titles are compared exactly. Appending each new title also makes a second manifest line
        // with the same title count as present, so it is added only once.
        if (!titles.contains(book.title)) {
            titles.append(book.title);
            missing.append(book);
        }
    }
    // Example: 95 existing titles and 6 missing books make 101, which is refused before anything
    // is read or written if `MaxBooks` is 100.
    if (titles.size() > MaxBooks) {
        return Problem(BooksFileName, QStringLiteral("已经有 %1 本书，再添加缺少的 %2 本随附词书就超过了 %3 本")
                                          .arg(books->list.titles.size())
                                          .arg(missing.size())
                                          .arg(MaxBooks));
    }
    // Every book is checked before the first is added, so a bad list adds nothing.
    for (const BundledBook& book : missing) {
        if (auto title = TitleRecord(book.title, QStringLiteral("书名"), false); !title.ok()) {
            return title.error();
        }
        auto bytes = ReadList(book.listPath);
        if (!bytes.ok()) {
            return bytes.error();
        }
        if (auto prepared = PrepareBook(bytes.value(), ListName(book.listPath), BundledList(), false); !prepared.ok()) {
            return prepared.error();
        }
    }
    // The merge refuses a damaged phonetic file of the folder before anything is written.
    auto merged = MergePhoneticFile(dir, bundledPhonetics.value(), PhoneticMerge::KeepExisting);
    if (!merged.ok()) {
        return merged.error();
    }
    if (phonetics != nullptr) {
        *phonetics = merged.value();
    }
    // Each `AddBook` call reads books.dat again, so the bundled books take consecutive numbers
    // after those already present.
    for (const BundledBook& book : missing) {
        auto result = AddBook(dir, book.title, book.listPath, BundledList());
        if (!result.ok()) {
            return result.error();
        }
        added->append(AddedBundledBook{book.title, result.value()});
    }
    return {};
}

Result<Listing> ListBooks(const QString& dir) {
    // This reads books.dat through `ReadBooksFile`, not `BooksToAddTo`, so strict-reading faults
    // are listed as problems instead of refusing the listing.
    auto books = ReadBooksFile(dir);
    if (!books.ok()) {
        return books.error();
    }
    auto shar = ReadSharFile(dir);
    if (!shar.ok()) {
        return shar.error();
    }
    Listing listing;
    listing.edition = books->list.title;
    listing.problems = books->list.problems;
    for (int bookNo = 1; bookNo <= books->list.titles.size(); ++bookNo) {
        BookSummary book;
        book.bookNo = bookNo;
        book.title = books->list.titles.at(bookNo - 1);
        // Both the unit count and the word book are read for every book. A unit-count error is
        // reported in place of a word-book error, and either one leaves the book listed with
        // `readable` false.
        auto units = BookUnitCount(shar.value(), bookNo);
        auto text = ReadWordBook(dir, bookNo);
        if (!units.ok()) {
            listing.problems.append(units.error());
        } else if (!text.ok()) {
            listing.problems.append(text.error());
        } else {
            book.readable = true;
            book.units = units.value();
            for (int unit = 1; unit <= book.units; ++unit) {
                book.words += int(UnitEntries(text.value(), unit).size());
            }
            // The difficult-word section is stored as the unit after the last one: a book of 5
            // units keeps it as unit 6.
            book.hardWords = int(UnitEntries(text.value(), book.units + 1).size());
        }
        listing.books.append(book);
    }
    return listing;
}

namespace {

// A stored book as dump and export read it: its title, its unit count and its word book's text.
struct StoredBook {
    QString title;
    int units = 0;
    QString text;
};

// The book number is checked against the titles before shar.dat is read. Unlike the listing, any
// failure here refuses the book.
Result<StoredBook> ReadStoredBook(const QString& dir, int bookNo) {
    auto books = ReadBooksFile(dir);
    if (!books.ok()) {
        return books.error();
    }
    const qsizetype count = books->list.titles.size();
    if (bookNo < 1 || bookNo > count) {
        return Problem(BooksFileName, QStringLiteral("没有第 %1 本书（共 %2 本）").arg(bookNo).arg(count));
    }
    auto shar = ReadSharFile(dir);
    if (!shar.ok()) {
        return shar.error();
    }
    auto units = BookUnitCount(shar.value(), bookNo);
    if (!units.ok()) {
        return units.error();
    }
    auto text = ReadWordBook(dir, bookNo);
    if (!text.ok()) {
        return text.error();
    }
    return StoredBook{books->list.titles.at(bookNo - 1), units.value(), std::move(text.value())};
}

} // namespace

// A number within 1..title count is taken as a book number even when another book's title is that
// number. Otherwise the text is matched against the titles exactly. Example: with titles "3" and
// "x", the input "3" is out of range as a number and finds book 1 by title.
Result<int> FindBook(const QString& dir, const QString& book) {
    auto books = ReadBooksFile(dir);
    if (!books.ok()) {
        return books.error();
    }
    const QStringList& titles = books->list.titles;
    bool number = false;
    const int bookNo = book.toInt(&number);
    if (number && bookNo >= 1 && bookNo <= titles.size()) {
        return bookNo;
    }
    QStringList found;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles.at(i) == book) {
            found.append(QString::number(i + 1));
        }
    }
    if (found.size() == 1) {
        return found.first().toInt();
    }
    // Several books with the same title are refused, and the message lists their numbers so that
    // the user can pick one.
    if (found.size() > 1) {
        return Problem(BooksFileName, QStringLiteral("有 %1 本书的书名是“%2”（第 %3 本），请用书号")
                                          .arg(found.size())
                                          .arg(book, found.join(QStringLiteral("、"))));
    }
    // A number with no matching title is returned as it stands rather than refused here, even
    // though it is outside the range.
    if (number) {
        return bookNo;
    }
    return Problem(BooksFileName, QStringLiteral("没有书名为“%1”的书；用 list 可以看到各本书的书号和书名").arg(book));
}

Result<QList<DumpRow>> DumpBook(const QString& dir, int bookNo, std::optional<int> unit) {
    auto book = ReadStoredBook(dir, bookNo);
    if (!book.ok()) {
        return book.error();
    }
    const int unitCount = book->units;
    int first = 1;
    // With no unit given, every unit and then the difficult-word section are dumped, stored as
    // `unitCount + 1`.
    int last = unitCount + 1;
    if (unit) {
        // `HardSectionUnit` and the stored number `unitCount + 1` both select the difficult-word
        // section, so a book of 5 units accepts 1 to 6 here.
        if (*unit != HardSectionUnit && (*unit < 1 || *unit > unitCount + 1)) {
            return Problem(QString(), QStringLiteral("第 %1 本书没有第 %2 单元：它有 %3 个单元，难点写作“难点”")
                                          .arg(bookNo)
                                          .arg(*unit)
                                          .arg(unitCount));
        }
        first = last = StoredUnitNumber(*unit, unitCount);
    }
    QList<DumpRow> rows;
    for (int u = first; u <= last; ++u) {
        for (const WordEntry& entry : UnitEntries(book->text, u)) {
            // Each row carries its unit converted back from the stored number, so the
            // difficult-word rows show the section's own number rather than `unitCount + 1`.
            rows.append(DumpRow{UnitFromStored(u, unitCount), entry});
        }
    }
    return rows;
}

Result<lists::ExportBook> BookToExport(const QString& dir, int bookNo, std::optional<int> unit) {
    auto stored = ReadStoredBook(dir, bookNo);
    if (!stored.ok()) {
        return stored.error();
    }
    const int unitCount = stored->units;
    const int hard = unitCount + 1;
    int first = 1;
    int last = hard;
    if (unit) {
        // Unlike the dump, the stored number `unitCount + 1` is refused here; only
        // `HardSectionUnit` names the difficult-word section.
        if (*unit != HardSectionUnit && (*unit < 1 || *unit > unitCount)) {
            return Problem(
                QString(),
                QStringLiteral("第 %1 本书没有第 %2 单元：它有 %3 个单元").arg(bookNo).arg(*unit).arg(unitCount));
        }
        first = last = StoredUnitNumber(*unit, unitCount);
    }
    lists::ExportBook book;
    book.title = stored->title;
    QStringList words;
    for (int u = first; u <= last; ++u) {
        // The unit keeps its stored number, and the difficult-word section is marked as such by
        // comparing that number with `unitCount + 1`.
        lists::ExportUnit out{u, u == hard, {}};
        for (const WordEntry& entry : UnitEntries(stored->text, u)) {
            QString meaning = entry.chn;
            // Stored meanings break lines with CRLF. Converting CRLF first and then any lone CR
            // gives LF breaks only, as the list reader's entries have.
            meaning.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            out.entries.append(lists::Entry{entry.eng, meaning, 0, QString()});
            words.append(entry.eng);
        }
        book.units.append(std::move(out));
    }
    // Phonetics are looked up in one call for every exported word, in the order the words were
    // collected above.
    const auto phonetics = PhoneticLookup(dir).phonetics(words);
    if (!phonetics.ok()) {
        return phonetics.error();
    }
    // This walk visits the entries in the same order as the collection above. It takes one result
    // per word, so the lookup must return as many phonetics as there were words.
    qsizetype next = 0;
    for (lists::ExportUnit& unit : book.units) {
        for (lists::Entry& entry : unit.entries) {
            entry.phonetic = phonetics->at(next++);
        }
    }
    return book;
}

QList<DataError> CheckFolder(const QString& dir) {
    QList<DataError> problems = CheckDataFolder(dir, Strictness::Strict);
    // The schedule is checked only when the folder exists and holds the file, because
    // `CheckSchedule` reports a file it cannot read, and a missing schedule is allowed.
    if (QFileInfo(dir).isDir() && QFileInfo::exists(Path(dir, ScheduleFileName))) {
        problems += CheckSchedule(dir);
    }
    // The record of study is sound when missing (it appears with the first event) and when lines
    // are damaged or the last one is cut short (the reader skips them); only a record that cannot
    // be read is a problem.
    if (QFileInfo(dir).isDir()) {
        if (const Result<HistoryRead> history = ReadHistory(dir); !history) {
            problems.append(history.error());
        }
    }
    return problems;
}

} // namespace xinghe::BookTool
