// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/TestScore.h"

#include <QTest>

using namespace xinghe;

class TestScoreTest : public QObject {
    Q_OBJECT

  private slots:
    void gradeBoundaries_data();
    void gradeBoundaries();
};

void TestScoreTest::gradeBoundaries_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<bool>("passed");
    const QString top = QStringLiteral("恭喜您！成绩优秀，达到%1分。您是最棒的！");
    const QString good = QStringLiteral("恭喜您！成绩良好，达到%1分。不要骄傲噢！");
    const QString fair = QStringLiteral("%1分，成绩一般吧！学习要集中精神才成！");
    const QString weak = QStringLiteral("哎哟！%1分，勉强合格。要努力呀！建议你先把这一章巩固好，才进入下一章学习。");
    const QString poor = QStringLiteral("只有%1分，您的脑袋是榆木做的吗？下次不要令我失望了！");
    QTest::addRow("all_right") << 30 << 30 << top.arg(100) << true;
    QTest::addRow("nine_of_ten_top") << 9 << 10 << top.arg(90) << true;
    // 26/29 shows 90 but the grade follows the ratio, just under 0.9.
    QTest::addRow("shown_90_graded_good") << 26 << 29 << good.arg(90) << true;
    QTest::addRow("half_to_even_up") << 7 << 8 << good.arg(88) << true; // 87.5
    QTest::addRow("seven_of_ten_passes") << 7 << 10 << fair.arg(70) << true;
    // 16/23 shows 70 but is under 0.7: no pass.
    QTest::addRow("shown_70_fails") << 16 << 23 << weak.arg(70) << false;
    QTest::addRow("half_to_even_down") << 5 << 8 << weak.arg(62) << false; // 62.5
    QTest::addRow("six_of_ten") << 6 << 10 << weak.arg(60) << false;
    QTest::addRow("under_sixty") << 59 << 100 << poor.arg(59) << false;
    QTest::addRow("none_right") << 0 << 3 << poor.arg(0) << false;
    QTest::addRow("nothing_asked") << 0 << 0 << poor.arg(0) << false;
}

void TestScoreTest::gradeBoundaries() {
    QFETCH(int, right);
    QFETCH(int, total);
    QFETCH(QString, grade);
    QFETCH(bool, passed);
    const TestScore score = ScoreTest(right, total);
    QCOMPARE(score.grade, grade);
    QCOMPARE(score.passed, passed);
    QVERIFY(score.grade.contains(QString::number(score.percent)));
}

QTEST_APPLESS_MAIN(TestScoreTest)
#include "TestScoreTest.moc"
