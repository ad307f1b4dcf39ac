// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One line of history.tsv: the texts of its fields, an event written as a line and a line read back.
#include "HistoryLine.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xinghe {

namespace {

// Lines of files begun before the answers were recorded have the first 13 fields.
constexpr int FieldCount = 16;
constexpr int OldFieldCount = 13;
constexpr std::array<const char*, FieldCount> HeaderFields{"时间", "事件", "书号", "书名", "单元", "计划",
                                                           "词数", "错词", "得分", "评语", "单词", "活动",
                                                           "秒数", "结果", "评级", "次数"};
// Indexed by the enums' values.
constexpr std::array<const char*, 8> EventTexts{"学习", "测验", "加入难点", "移出难点",
                                                "用时", "答题", "标为熟词", "取消熟词"};
constexpr std::array<const char*, 3> OutcomeTexts{"对", "错", "看答案"};
constexpr std::array<const char*, 2> PlanTexts{"用户自定", "系统引导"};
constexpr std::array<const char*, 5> ActivityTexts{"背单词", "测验", "单词浏览", "后台朗读", "查读音"};
// The unit field of the difficult-word section and of a review: their names.
const QByteArray HardSectionBytes = HardSectionName.toUtf8();
const QByteArray ReviewUnitBytes = ReviewUnitName.toUtf8();

// The most a count may say before the line is taken for damage: a unit holds at most 50 words.
constexpr int MaxCount = 9999;
constexpr int MaxNumber = 32767; // book and unit numbers are 16-bit

// Gives the position of the first text equal to the field, or -1 when none is; no text in these
// tables is empty, so an empty field always gives -1 and its line is refused.
template <std::size_t N> int indexOf(const std::array<const char*, N>& texts, QByteArrayView field) {
    for (std::size_t i = 0; i < N; ++i) {
        if (field == QByteArrayView(texts[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Works on the UTF-8 bytes: every byte of a multi-byte character is 0x80 or above, so only the
// four ASCII characters below can match and non-ASCII text passes through unchanged.
void appendEscaped(QByteArray& out, const QString& text) {
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Builds the stamp from the parts and the offset itself, always with a numeric offset and never Z:
// an offset of 7200 s gives 120 minutes and +02:00, and -12600 s gives 210 minutes and -03:30.
QByteArray stamp(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                  t.minute(), t.second(), offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return QByteArray(text);
}

} // namespace

namespace historyline {

namespace {

// A decimal number of 1 to 9 digits, nothing else.
bool number(QByteArrayView field, int& value) {
    // Nine digits at most keep the value within 999,999,999, inside a 32-bit int; a sign, a space
    // or any other character is refused, while leading zeros are taken, so 007 reads as 7.
    if (field.isEmpty() || field.size() > 9) {
        return false;
    }
    int v = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// The caller must keep from + count within the text; parseStamp checks the stamp's length first,
// so every slice it asks for exists.
bool digitsAt(QByteArrayView text, qsizetype from, qsizetype count, int& value) {
    return number(text.sliced(from, count), value);
}

// 2026-03-29T03:00:05+02:00 (or Z for UTC).
bool parseStamp(QByteArrayView s, Line& line) {
    // A stamp is either 20 bytes ending in Z or 25 bytes with a sign at 19 and a colon at 22; both
    // are checked before any slice is taken.
    const bool utc = s.size() == 20 && s[19] == 'Z';
    if (!utc && !(s.size() == 25 && (s[19] == '+' || s[19] == '-') && s[22] == ':')) {
        return false;
    }
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') {
        return false;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digitsAt(s, 0, 4, year) || !digitsAt(s, 5, 2, month) || !digitsAt(s, 8, 2, day) || !digitsAt(s, 11, 2, hour) ||
        !digitsAt(s, 14, 2, minute) || !digitsAt(s, 17, 2, second)) {
        return false;
    }
    // QDate and QTime reject impossible values such as month 13, 30 February or hour 24, and the
    // line is then refused.
    line.date = QDate(year, month, day);
    line.time = QTime(hour, minute, second);
    if (!line.date.isValid() || !line.time.isValid()) {
        return false;
    }
    line.offsetSeconds = 0;
    if (!utc) {
        int offHours = 0, offMinutes = 0;
        // Offsets beyond 14 hours or 59 minutes are refused. For +05:30 the result is (5 × 60 +
        // 30) × 60 = 19800 seconds; a minus sign makes it negative.
        if (!digitsAt(s, 20, 2, offHours) || !digitsAt(s, 23, 2, offMinutes) || offHours > 14 || offMinutes > 59) {
            return false;
        }
        line.offsetSeconds = (offHours * 60 + offMinutes) * 60 * (s[19] == '-' ? -1 : 1);
    }
    return true;
}

} // namespace

bool isHeader(QByteArrayView text) {
    // The first header field takes six bytes in UTF-8, so a header line has a tab right after
    // them; an event line starts with a digit of its year instead.
    return text.startsWith(HeaderFields[0]) && text.size() > 6 && text[6] == '\t';
}

bool parse(QByteArrayView text, Line& line) {
    // Only one carriage return is dropped, so a line ended by CR LF reads like one ended by a line
    // feed.
    if (text.endsWith('\r')) {
        text.chop(1);
    }
    // The views start empty, so fields a short line leaves out read as empty fields.
    std::array<QByteArrayView, FieldCount> f{};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < FieldCount; ++i) {
        // When the 16th field is reached, the loop stops and anything after it, tabs included, is
        // ignored, which lets later columns be added.
        const char* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<size_t>(end - at)));
        if (tab == nullptr) {
            // The last field of the line, the 13th at least: an older file's lines end there, and
            // the fields an event does not use may be left out.
            if (i < OldFieldCount - 1) {
                return false;
            }
            f[static_cast<std::size_t>(i)] = QByteArrayView(at, end - at);
            break;
        }
        // Each view points into the caller's bytes, so the text must outlive this call while the
        // views are used.
        f[static_cast<std::size_t>(i)] = QByteArrayView(at, tab - at);
        at = tab + 1;
    }
    if (!parseStamp(f[0], line)) {
        return false;
    }
    // Kind and plan come back as positions in their tables and are cast to the enums, so the
    // tables' order must match the enums'.
    const int kind = indexOf(EventTexts, f[1]);
    const int plan = indexOf(PlanTexts, f[5]);
    if (kind < 0 || plan < 0 || !number(f[2], line.bookNo) || line.bookNo < 1 || line.bookNo > MaxNumber) {
        return false;
    }
    line.kind = static_cast<StudyEvent>(kind);
    line.plan = static_cast<StudyPlan>(plan);
    // The book name is kept as it stands in the file, still escaped; unescape turns such a field
    // back into text.
    line.bookName = f[3];
    // The unit field is compared with the two section names before it is tried as a number, so 难点
    // and 复习 map to their negative unit values.
    if (f[4] == HardSectionBytes) {
        line.unit = HardSectionUnit;
    } else if (f[4] == ReviewUnitBytes) {
        line.unit = ReviewUnit;
    } else if (!number(f[4], line.unit) || line.unit < 1 || line.unit > MaxNumber) {
        return false;
    }
    // The line may hold values from a line read before, so every kind-specific field is reset here
    // and only the fields of this kind are filled in.
    line.words = line.wrong = line.score = 0;
    line.grade = line.word = {};
    line.activity = Activity::Learn;
    line.seconds = 0;
    line.reviewGrade = line.timesSaid = 0;
    // A review is a test of the words due: only tests, their answers and their time happen in it.
    if (line.unit == ReviewUnit && line.kind != StudyEvent::Test && line.kind != StudyEvent::Answer &&
        line.kind != StudyEvent::TimeSpent) {
        return false;
    }
    switch (line.kind) {
    case StudyEvent::LearnPass:
        // A learn pass accepts 0 ... MaxCount words; a test must ask at least one word.
        return number(f[6], line.words) && line.words <= MaxCount;
    case StudyEvent::Test:
        line.grade = f[9];
        // For example 20 words, 3 wrong and score 85 read back; a line with 21 wrong of 20, or a
        // score of 101, is refused.
        return number(f[6], line.words) && line.words >= 1 && line.words <= MaxCount && number(f[7], line.wrong) &&
               line.wrong <= line.words && number(f[8], line.score) && line.score <= 100;
    case StudyEvent::HardAdded:
    case StudyEvent::HardRemoved:
        line.word = f[10];
        return !line.word.isEmpty();
    case StudyEvent::TimeSpent: {
        // The activity name must be one of the five texts; seconds are limited to nine digits by
        // number, so the int holds them before they are widened into line.seconds.
        const int activity = indexOf(ActivityTexts, f[11]);
        int seconds = 0;
        if (activity < 0 || !number(f[12], seconds)) {
            return false;
        }
        line.activity = static_cast<Activity>(activity);
        line.seconds = seconds;
        return true;
    }
    case StudyEvent::Answer: {
        const int outcome = indexOf(OutcomeTexts, f[13]);
        int seconds = 0;
        line.word = f[10];
        // An answer line needs all of its fields: a non-empty word, a known outcome, seconds, a
        // grade from 1 to 4 and a count of sayings of at least 1; a line of an older 13-field file
        // lacks them and is refused.
        if (line.word.isEmpty() || outcome < 0 || !number(f[12], seconds) || !number(f[14], line.reviewGrade) ||
            line.reviewGrade < 1 || line.reviewGrade > 4 || !number(f[15], line.timesSaid) || line.timesSaid < 1) {
            return false;
        }
        line.outcome = static_cast<AnswerOutcome>(outcome);
        line.seconds = seconds;
        return true;
    }
    case StudyEvent::KnownAdded:
    case StudyEvent::KnownRemoved:
        line.word = f[10];
        return !line.word.isEmpty();
    }
    // Reached only if the kind fits no case, which the table lookup above does not produce.
    return false;
}

// Fields without a backslash need no work and are decoded straight from UTF-8.
QString unescape(QByteArrayView field) {
    if (!field.contains('\\')) {
        return QString::fromUtf8(field);
    }
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // A backslash at the very end of a field has nothing after it and is kept as it stands.
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        switch (field[i + 1]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        // An unknown pair such as \q keeps the backslash, and the q is copied on the next pass as
        // an ordinary byte.
        default: // not one of ours: kept as it stands
            out += c;
            continue;
        }
        ++i;
    }
    return QString::fromUtf8(out);
}

} // namespace historyline

namespace {

// Fills the fields every event has; each builder below adds only the fields its kind writes,
// leaving the rest at their defaults.
HistoryEvent eventAt(const QDateTime& when, StudyEvent kind, const StudyPlace& place) {
    HistoryEvent e;
    e.when = when;
    e.kind = kind;
    e.place = place;
    return e;
}

} // namespace

HistoryEvent LearnPassEvent(const QDateTime& when, const StudyPlace& place, int words) {
    HistoryEvent e = eventAt(when, StudyEvent::LearnPass, place);
    e.words = words;
    return e;
}

HistoryEvent TestEvent(const QDateTime& when, const StudyPlace& place, int words, int wrong, int score,
                       const QString& grade) {
    HistoryEvent e = eventAt(when, StudyEvent::Test, place);
    e.words = words;
    e.wrong = wrong;
    e.score = score;
    e.grade = grade;
    return e;
}

HistoryEvent HardWordEvent(const QDateTime& when, const StudyPlace& place, bool added, const QString& word) {
    HistoryEvent e = eventAt(when, added ? StudyEvent::HardAdded : StudyEvent::HardRemoved, place);
    e.word = word;
    return e;
}

HistoryEvent AnswerEvent(const QDateTime& when, const StudyPlace& place, const QString& word, AnswerOutcome outcome,
                         Grade grade, qint64 seconds, int timesSaid) {
    HistoryEvent e = eventAt(when, StudyEvent::Answer, place);
    e.word = word;
    e.outcome = outcome;
    // The Grade is stored as its int value; the reader takes back only 1 to 4.
    e.reviewGrade = static_cast<int>(grade);
    e.seconds = seconds;
    e.timesSaid = timesSaid;
    return e;
}

HistoryEvent KnownWordEvent(const QDateTime& when, const StudyPlace& place, const QString& word, bool known) {
    HistoryEvent e = eventAt(when, known ? StudyEvent::KnownAdded : StudyEvent::KnownRemoved, place);
    e.word = word;
    return e;
}

HistoryEvent TimeSpentEvent(const QDateTime& when, const StudyPlace& place, Activity activity, qint64 seconds) {
    HistoryEvent e = eventAt(when, StudyEvent::TimeSpent, place);
    e.activity = activity;
    e.seconds = seconds;
    return e;
}

QString EventName(StudyEvent kind) {
    // The enum's value indexes the table directly, so a value outside the table's range is not
    // checked here.
    return QString::fromUtf8(EventTexts[static_cast<std::size_t>(kind)]);
}

QString PlanName(StudyPlan plan) {
    return QString::fromUtf8(PlanTexts[static_cast<std::size_t>(plan)]);
}

QString ActivityName(Activity activity) {
    return QString::fromUtf8(ActivityTexts[static_cast<std::size_t>(activity)]);
}

QByteArray HistoryHeaderLine() {
    QByteArray out;
    // The 16 names are joined by 15 tabs, in the same order parse reads fields by position.
    for (const char* field : HeaderFields) {
        if (!out.isEmpty()) {
            out += '\t';
        }
        out += field;
    }
    return out + '\n';
}

QByteArray FormatHistoryLine(const HistoryEvent& e) {
    QByteArray out = stamp(e.when);
    // The stamp is built first, then space for a typical line is reserved so the appends below
    // rarely grow the buffer.
    out.reserve(160);
    out += '\t';
    out += EventTexts[static_cast<std::size_t>(e.kind)];
    out += '\t';
    out += QByteArray::number(e.place.bookNo);
    out += '\t';
    appendEscaped(out, e.place.bookName);
    out += '\t';
    // The difficult-word section and a review are written by name, every other unit as its number,
    // matching how parse reads the unit field back.
    out += e.place.unit == HardSectionUnit ? HardSectionBytes
           : e.place.unit == ReviewUnit    ? ReviewUnitBytes
                                           : QByteArray::number(e.place.unit);
    out += '\t';
    out += PlanTexts[static_cast<std::size_t>(e.place.plan)];
    out += '\t';
    // Every field's tab is written whatever the kind, so each line has exactly 15 tabs and 16
    // columns; unused fields stay empty between them.
    const bool test = e.kind == StudyEvent::Test;
    if (test || e.kind == StudyEvent::LearnPass) {
        out += QByteArray::number(e.words);
    }
    out += '\t';
    if (test) {
        out += QByteArray::number(e.wrong);
    }
    out += '\t';
    if (test) {
        out += QByteArray::number(e.score);
    }
    out += '\t';
    if (test) {
        appendEscaped(out, e.grade);
    }
    out += '\t';
    const bool answer = e.kind == StudyEvent::Answer;
    if (e.kind == StudyEvent::HardAdded || e.kind == StudyEvent::HardRemoved || answer ||
        e.kind == StudyEvent::KnownAdded || e.kind == StudyEvent::KnownRemoved) {
        appendEscaped(out, e.word);
    }
    out += '\t';
    if (e.kind == StudyEvent::TimeSpent) {
        out += ActivityTexts[static_cast<std::size_t>(e.activity)];
    }
    out += '\t';
    if (e.kind == StudyEvent::TimeSpent || answer) {
        out += QByteArray::number(e.seconds);
    }
    out += '\t';
    if (answer) {
        // An outcome the reader would not take back writes an empty field: the line is refused.
        const auto outcome = static_cast<std::size_t>(e.outcome);
        out += outcome < OutcomeTexts.size() ? OutcomeTexts[outcome] : "";
        out += '\t';
        out += QByteArray::number(e.reviewGrade);
        out += '\t';
        out += QByteArray::number(e.timesSaid);
    } else {
        // Events that are not answers leave the last three fields empty, and these two tabs keep
        // the column count at 16.
        out += "\t\t";
    }
    return out + '\n';
}

} // namespace xinghe
