// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One line of the record as read, shared by the writer, the reading and the summing; inside the library.

#include "History.h"

#include <QByteArrayView>
#include <QDate>
#include <QTime>

namespace xinghe::historyline {

/** One line as read, its texts still escaped bytes in the file. */
struct Line {
    QDate date; // the local date written
    QTime time;
    int offsetSeconds = 0; // east of UTC
    StudyEvent kind = StudyEvent::LearnPass;
    int bookNo = 0;
    QByteArrayView bookName;
    int unit = 0;
    StudyPlan plan = StudyPlan::OwnChoice;
    int words = 0;
    int wrong = 0;
    int score = 0;
    QByteArrayView grade;
    QByteArrayView word;
    Activity activity = Activity::Learn;
    qint64 seconds = 0;
    AnswerOutcome outcome = AnswerOutcome::Right;
    int reviewGrade = 0;
    int timesSaid = 0;
};

// One line without its line feed (a carriage return before it is allowed). False for a damaged line.
bool parse(QByteArrayView text, Line& line);
bool isHeader(QByteArrayView text);
QString unescape(QByteArrayView field);

} // namespace xinghe::historyline
