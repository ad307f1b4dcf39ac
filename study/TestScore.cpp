// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestScore.h"

#include <cmath>

namespace xinghe {

namespace {

// x * 100 to the nearest integer, a half going to the even neighbour.
int percent(double ratio) {
    const double scaled = ratio * 100.0;
    const double down = std::floor(scaled);
    const double rest = scaled - down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) {
        return static_cast<int>(down) + 1;
    }
    return static_cast<int>(down);
}

QString gradeText(double ratio, int n) {
    const QString num = QString::number(n);
    if (ratio >= 0.9) {
        return QStringLiteral("恭喜您！成绩优秀，达到") + num + QStringLiteral("分。您是最棒的！");
    }
    if (ratio >= 0.8) {
        return QStringLiteral("恭喜您！成绩良好，达到") + num + QStringLiteral("分。不要骄傲噢！");
    }
    if (ratio >= 0.7) {
        return num + QStringLiteral("分，成绩一般吧！学习要集中精神才成！");
    }
    if (ratio >= 0.6) {
        return QStringLiteral("哎哟！") + num +
               QStringLiteral("分，勉强合格。要努力呀！建议你先把这一章巩固好，才进入下一章学习。");
    }
    return QStringLiteral("只有") + num + QStringLiteral("分，您的脑袋是榆木做的吗？下次不要令我失望了！");
}

} // namespace

TestScore ScoreTest(int right, int total) {
    const double ratio = total > 0 ? static_cast<double>(right) / static_cast<double>(total) : 0.0;
    TestScore score;
    score.percent = percent(ratio);
    score.grade = gradeText(ratio, score.percent);
    score.passed = ratio >= 0.7;
    return score;
}

} // namespace xinghe
