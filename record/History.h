// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/DataError.h"
#include "data/WordBook.h"
#include "study/TestRun.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

/*
 * The record of study, history.tsv in the data folder.
 *
 * A UTF-8 text without byte order mark, one line per event, each line ended by a line feed. The
 * first line is the header; every line has the same 16 fields, separated by tabs, so that a
 * spreadsheet opens it in columns (files begun before the last three came have 13; their lines
 * read as before):
 *
 *   时间 事件 书号 书名 单元 计划 词数 错词 得分 评语 单词 活动 秒数 结果 评级 次数
 *
 *   时间  local date and time of the event, with its offset from UTC: 2026-03-29T03:00:05+02:00.
 *         The day an event counts to is the local date written here, whatever zone reads it.
 *   事件  学习 (a learn pass over a unit completed), 测验 (a test finished), 加入难点 / 移出难点 (a
 *         word added to or removed from the difficult-word section), 用时 (time spent in an
 *         activity, written when the activity ends), 答题 (one answer of a test), 标为熟词 /
 *         取消熟词 (a word marked known, or taken back).
 *   书号  book number, from 1;  书名  the book's title as the book list had it. 答题: the book the
 *         word's meaning came from.
 *   单元  unit number, from 1, 难点 for the difficult-word section, or 复习 for a review of the
 *         words due (测验, 答题).
 *   计划  用户自定 (own choice) or 系统引导 (guided).
 *   词数  学习: the unit's words; 测验: the words asked.        错词  测验: the wrong answers.
 *   得分  测验: the score N shown (0 ... 100).                  评语  测验: the grade text shown.
 *   单词  加入难点 / 移出难点, 答题, 标为熟词 / 取消熟词: the English word.
 *   活动  用时: 背单词, 测验, 单词浏览, 后台朗读 or 查读音.
 *   秒数  用时: whole seconds; 答题: whole seconds from the word's first saying to the answer.
 *   结果  答题: 对 (right), 错 (wrong) or 看答案 (shown with "?").
 *   评级  答题: the grade the review schedules the word by: 1 again, 2 hard (right after a
 *         repeat), 3 good (right at the first saying).
 *   次数  答题: how many times the word had been said when the answer came.
 *
 * Fields an event does not use are empty. Inside a field a backslash is written \\, a tab \t, a
 * line feed \n and a carriage return \r, so no field breaks its line or its column; nothing else
 * is escaped. A reader ignores fields after the 16th, for columns a later version may add, and
 * skips lines of an event it does not know (a later version's) as damaged.
 *
 * The file is only ever appended to, one whole line per write, and never rewritten. A line cut
 * short by a crash has no line feed; the reader skips it and the next append starts on a new line.
 */

namespace xinghe {

inline const QString HistoryFileName = QStringLiteral("history.tsv");

enum class StudyEvent { LearnPass, Test, HardAdded, HardRemoved, TimeSpent, Answer, KnownAdded, KnownRemoved };
enum class StudyPlan { OwnChoice, Guided };
// The five activities, named by their buttons.
enum class Activity { Learn, Test, Browse, ReadAloud, Lookup };

// The unit of a review of the words due, in the record's places: its name is 复习.
inline constexpr int ReviewUnit = -2;
inline const QString ReviewUnitName = QStringLiteral("复习");

/** Where an event happened. */
struct StudyPlace {
    int bookNo = 1;
    QString bookName;
    int unit = 1; // 1 ... ; HardSectionUnit for the difficult-word section, ReviewUnit for a review
    StudyPlan plan = StudyPlan::OwnChoice;
    friend bool operator==(const StudyPlace&, const StudyPlace&) = default;
};

/** One line of the record. Only the fields of its kind are used. */
struct HistoryEvent {
    QDateTime when; // local time with its offset; written to the second
    StudyEvent kind = StudyEvent::LearnPass;
    StudyPlace place;
    int words = 0;                                // LearnPass: the unit's words; Test: the words asked
    int wrong = 0;                                // Test
    int score = 0;                                // Test: N as shown
    QString grade;                                // Test: the grade text shown
    QString word;                                 // HardAdded, HardRemoved, Answer, KnownAdded, KnownRemoved
    Activity activity = Activity::Learn;          // TimeSpent
    qint64 seconds = 0;                           // TimeSpent, Answer
    AnswerOutcome outcome = AnswerOutcome::Right; // Answer: Right, Wrong or Revealed
    int reviewGrade = 0;                          // Answer: 1 ... 4 as the review's Grade
    int timesSaid = 0;                            // Answer
};

HistoryEvent LearnPassEvent(const QDateTime& when, const StudyPlace& place, int words);
HistoryEvent TestEvent(const QDateTime& when, const StudyPlace& place, int words, int wrong, int score,
                       const QString& grade);
HistoryEvent HardWordEvent(const QDateTime& when, const StudyPlace& place, bool added, const QString& word);
HistoryEvent TimeSpentEvent(const QDateTime& when, const StudyPlace& place, Activity activity, qint64 seconds);
HistoryEvent AnswerEvent(const QDateTime& when, const StudyPlace& place, const QString& word, AnswerOutcome outcome,
                         Grade grade, qint64 seconds, int timesSaid);
HistoryEvent KnownWordEvent(const QDateTime& when, const StudyPlace& place, const QString& word, bool known);

// The texts the file uses for these values.
QString EventName(StudyEvent kind);
QString PlanName(StudyPlan plan);
QString ActivityName(Activity activity);

// The header line and one event's line, each with its line feed.
QByteArray HistoryHeaderLine();
QByteArray FormatHistoryLine(const HistoryEvent& event);

/**
 * Appends one event to history.tsv in `dataDir`: the whole line in one write (with the header in
 * front when the file is new or empty, and a line feed in front when its last line was cut
 * short), then synced to disk. A write that is refused or falls short is an error and the file is
 * cut back to its old length, so no half line stays behind; the caller decides what to tell the
 * learner. An event the reader would not take back (no valid time, a book number below 1, ...) is
 * refused without touching the file.
 */
Status AppendHistoryEvent(const QString& dataDir, const HistoryEvent& event);

/** What reading the record found. */
struct HistoryRead {
    QList<HistoryEvent> events; // in file order
    int damagedLines = 0;       // whole lines that do not read as an event, skipped
    bool cutShort = false;      // the last line has no line feed (a crash cut it), skipped
};

// Reads the whole record; a missing file is an empty record. Damaged lines are skipped and
// counted, never an error; only a file that cannot be read is.
Result<HistoryRead> ReadHistory(const QString& dataDir);
HistoryRead ParseHistory(QByteArrayView bytes);
// The file's bytes; a missing file gives none.
Result<QByteArray> ReadHistoryBytes(const QString& dataDir);

} // namespace xinghe
