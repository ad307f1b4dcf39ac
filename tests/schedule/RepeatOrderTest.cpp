// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/RepeatOrder.h"

#include <QMap>
#include <QTest>

using namespace xinghe;

// Checks RepeatOrder against worked orders, the tail of a fifty-item order and how often each item
// comes back.
class RepeatOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void workedResults_data();
    void workedResults();
    void fiftyWordUnit_endsWithLastThreeItems();
    void everyItemComesBackFourTimes();
};

// An order has 4 × count − 1 entries: item 0 three times and every other item four times. A count
// of zero or below gives none. For two items, 1,0,1,0,1,0,1 holds 0 three times and 1 four times.
void RepeatOrderTest::workedResults_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("order");
    QTest::addRow("negative") << -7 << QList<int>();
    QTest::addRow("none") << 0 << QList<int>();
    QTest::addRow("one") << 1 << QList<int>{0, 0, 0};
    QTest::addRow("two") << 2 << QList<int>{1, 0, 1, 0, 1, 0, 1};
    QTest::addRow("three") << 3 << QList<int>{1, 0, 1, 0, 2, 0, 1, 2, 1, 2, 2};
    QTest::addRow("four") << 4 << QList<int>{1, 0, 1, 0, 2, 0, 1, 2, 3, 1, 2, 3, 2, 3, 3};
    QTest::addRow("five") << 5 << QList<int>{1, 0, 1, 0, 2, 0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 3, 4, 4};
}

void RepeatOrderTest::workedResults() {
    QFETCH(int, count);
    QFETCH(QList<int>, order);
    QCOMPARE(RepeatOrder(count), order);
}

void RepeatOrderTest::fiftyWordUnit_endsWithLastThreeItems() {
    const QList<int> order = RepeatOrder(50);
    // 4 × 50 − 1 = 199, so the last six entries start at index 193.
    QCOMPARE(order.size(), 199);
    QCOMPARE(order.mid(193), QList<int>({47, 48, 49, 48, 49, 49}));
}

// Item 0 is presented once before the order begins, so the order holds it three times and every
// other item four times.
void RepeatOrderTest::everyItemComesBackFourTimes() {
    for (int count = 1; count <= 50; ++count) {
        QMap<int, int> counts;
        for (const int item : RepeatOrder(count)) {
            ++counts[item];
        }
        // QMap keeps its keys sorted, so count keys running from 0 to count − 1 are exactly the
        // items 0 to count − 1.
        QCOMPARE(counts.size(), count);
        QCOMPARE(counts.firstKey(), 0);
        QCOMPARE(counts.lastKey(), count - 1);
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            QVERIFY2(it.value() == (it.key() == 0 ? 3 : 4),
                     qPrintable(QStringLiteral("count %1, item %2").arg(count).arg(it.key())));
        }
    }
}

QTEST_APPLESS_MAIN(RepeatOrderTest)
#include "RepeatOrderTest.moc"
