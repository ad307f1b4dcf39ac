// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box with a long path: the path stays on one line where the box can grow to
// hold it, and is broken only where it is wider than any box may be.

#include "app/MessageBoxes.h"

#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

using namespace xinghe;

namespace {

// The text as the message had it, without what holds a path together.
QString plain(QString text) {
    return text.remove(QChar(0x2060)).remove(QChar(0x200b)).replace(QChar(0xa0), QLatin1Char(' '));
}

struct Line {
    QString text; // as the message had it
    qreal width;  // drawn
};

// The lines the box's label gives its text, as its own layout breaks them at its width.
QList<Line> shownLines(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<Line> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines.append({plain(label.text().mid(line.textStart(), line.textLength())).trimmed(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

QString joinedLines(const QList<Line>& lines) {
    QStringList texts;
    for (const Line& line : lines) {
        texts.append(line.text);
    }
    return texts.join(u'|');
}

const QLabel* shownLabel(QMessageBox& box) {
    box.show();
    if (!QTest::qWaitForWindowExposed(&box)) {
        return nullptr;
    }
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

} // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    void longPath_staysOnOneLine_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text"); // %1 is the path
        const QString path = QStringLiteral("/home/learner/.local/share/xinghe/data-for-the-second-term/backup");
        QTest::addRow("path_first") << path << QStringLiteral("%1：文件夹不存在");
        QTest::addRow("path_on_its_own_line") << path << QStringLiteral("星河记词已经在使用这个数据文件夹\n%1");
        QTest::addRow("quoted_in_a_sentence")
            << path
            << QStringLiteral("无法从随程序安装的数据文件夹“/usr/share/xinghe/data”创建您自己的数据文件夹“%1”。");
        QTest::addRow("space_and_chinese_in_path")
            << QStringLiteral("/home/learner/我的文档/English Words/星河记词的数据文件夹/data")
            << QStringLiteral("程序旁的 data 文件夹：%1");
    }

    void longPath_staysOnOneLine() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        const auto box = MakeMessageBox(nullptr, QStringLiteral("系统提示"), text.arg(path), false);
        const QLabel* label = shownLabel(*box);
        QVERIFY(label);
        const QList<Line> lines = shownLines(*label);
        bool whole = false;
        for (const Line& line : lines) {
            whole = whole || line.text.contains(path);
        }
        QVERIFY2(whole, qPrintable(joinedLines(lines)));
        // What is copied from the box is the text itself.
        QCOMPARE(plain(label->text()), text.arg(path));
    }

    // A path wider than any box is broken to fit, after a "/" each time.
    void pathWiderThanAnyBox_isBrokenAfterSlashes() {
        const QString path = QStringLiteral("/data-of-the-learner").repeated(60);
        const auto box =
            MakeMessageBox(nullptr, QStringLiteral("系统提示"), path + QStringLiteral("：文件夹不存在"), false);
        const QLabel* label = shownLabel(*box);
        QVERIFY(label);
        QVERIFY(box->width() <= box->screen()->availableGeometry().width());
        const QList<Line> lines = shownLines(*label);
        QVERIFY(lines.size() > 2);
        for (const Line& line : lines) {
            QVERIFY2(line.width <= label->contentsRect().width(), qPrintable(line.text));
        }
        // Every line before the one where the path ends.
        qsizetype pathEnds = 0;
        while (pathEnds < lines.size() && !lines.at(pathEnds).text.contains(QChar(u'：'))) {
            ++pathEnds;
        }
        QVERIFY(pathEnds > 1 && pathEnds < lines.size());
        for (const Line& line : lines.first(pathEnds)) {
            QVERIFY2(line.text.endsWith(QLatin1Char('/')), qPrintable(line.text.right(60)));
            // No more lines than it must: the next piece of the path would not have fitted.
            QVERIFY2(line.width +
                             QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("data-of-the-learner/")) >
                         label->contentsRect().width(),
                     qPrintable(line.text.right(60)));
        }
    }

    // A message breaks after its punctuation, never inside a run of words such as "复习一下".
    void message_wrapsAtPunctuation_data() {
        QTest::addColumn<QString>("text");
        QTest::addRow("pass") << QStringLiteral(
            "本章学习完成，并顺利过关，可马上进入下一章的学习。但过几天最好再回来复习一下。");
        QTest::addRow("guided_advice") << QStringLiteral(
            "建议你选择“系统引导”的学习模式，它会根据记忆遗忘特点，帮你选择新章节学习或旧章节复习。");
        QTest::addRow("full_section") << QStringLiteral("本书“难点”中单词已满，不能再添加。\n\n现在开始对“难点”的单词进"
                                                        "行学习，测验通过的会从“难点”中删除，空出位置。");
        QTest::addRow("learn_end") << QStringLiteral("本章学习结束，要测验一下您的成绩吗？选“否”继续学习.");
    }

    void message_wrapsAtPunctuation() {
        QFETCH(QString, text);
        const auto box = MakeMessageBox(nullptr, QStringLiteral("系统提示"), text, false);
        const QLabel* label = shownLabel(*box);
        QVERIFY(label);
        const QList<Line> lines = shownLines(*label);
        const QString breakAfter = QStringLiteral("，。！？；：、.!?\n");
        for (const Line& line : lines.first(lines.size() - 1)) {
            QVERIFY2(line.text.isEmpty() || breakAfter.contains(line.text.back()), qPrintable(joinedLines(lines)));
            QVERIFY2(line.width <= label->contentsRect().width(), qPrintable(line.text));
        }
        QCOMPARE(plain(label->text()), text);
    }

    void textWithoutPath_isUnchanged() {
        const QString text = QStringLiteral("本书的“难点”部分没有您测试不过关的单词!\n\n请选择其它章节学习. a/b 1/2");
        QCOMPARE(KeepPathsWhole(text, QFontMetrics(QFont()), 100), text);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
