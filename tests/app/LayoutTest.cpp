// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's layout: controls, places, fonts, colours, stacking, tab order, and the
// toolkit behaviour the handlers rely on.

#include "support/StudyWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

using namespace xinghe;
using namespace xinghe::test;

namespace {

constexpr int px(int twips) {
    return (twips + 7) / 15;
}

// The visible layout at the end of start-up on a unit with words, in learn mode.
struct Control {
    const char* name;
    const char* kind;
    int left, top, width, height;
    const char* family; // nullptr: the toolkit's default font
    double points;
    bool bold;
    bool shown;
};

// clang-format off
const Control Controls[] = {
    {"VScroll1", "QScrollBar", 7080, 480, 252, 972, nullptr, 0, false, true},
    {"OptUers", "QRadioButton", 1800, 360, 1332, 372, "宋体", 12, true, true},
    {"Optsys", "QRadioButton", 360, 360, 1332, 372, "宋体", 12, true, true},
    {"chkSound", "QCheckBox", 5760, 360, 852, 372, "宋体", 12, true, false},
    {"chkHearing", "QCheckBox", 4200, 360, 2172, 372, "宋体", 12, true, true},
    {"Frame2", "QGroupBox", 3480, 120, 3252, 732, "宋体", 12, true, true},
    {"Frame1", "QGroupBox", 240, 120, 3012, 732, "宋体", 12, true, true},
    {"cmdWords", "QPushButton", 6120, 3120, 1332, 372, "宋体", 13.8, true, true},
    {"cmdReadWords", "QPushButton", 6120, 3600, 1332, 372, "宋体", 13.8, true, true},
    {"cmdHelp", "QPushButton", 6120, 4560, 1332, 372, "宋体", 13.8, true, true},
    {"cmdTest", "QPushButton", 6120, 2640, 1332, 372, "宋体", 13.8, true, true},
    {"cmdLearn", "QPushButton", 6120, 2160, 1332, 372, "宋体", 13.8, true, true},
    {"cmdRead", "QPushButton", 6120, 4080, 1332, 372, "宋体", 13.8, true, true},
    {"cmdExit", "QPushButton", 6120, 5040, 1332, 372, "宋体", 13.8, true, true},
    {"txtRead", "QPlainTextEdit", 1080, 3000, 4812, 2412, "宋体", 16.8, false, false},
    {"cmbBook", "QComboBox", 1080, 1080, 5652, 336, "宋体", 12, false, true},
    {"cmbUnit", "QComboBox", 720, 1680, 612, 336, "黑体", 12, false, true},
    {"txtEng", "QLineEdit", 1080, 2160, 4812, 492, "Times New Roman", 16.8, true, true},
    {"txtInput", "QLineEdit", 1080, 3000, 4812, 492, "Times New Roman", 16.8, true, true},
    {"txtChn", "QPlainTextEdit", 1080, 3840, 4812, 1572, "Times New Roman", 13.8, true, true},
    {"txtTestEng", "QLineEdit", 1080, 2160, 4812, 492, "宋体", 16.8, true, false},
    {"txtTestChn", "QPlainTextEdit", 1080, 3840, 4812, 1572, "宋体", 15, false, false},
    {"Label10", "QLabel", 240, 5640, 7215, 1335, "宋体", 12, false, true},
    {"Label5", "QLabel", 6960, 900, 132, 50, nullptr, 0, false, true},
    // As wide as the caption and two pixels clear of the speed bar.
    {"Label9", "QLabel", 6810, 1200, 240, 252, "宋体", 12, true, true},
    {"Label8", "QLabel", 6810, 600, 240, 252, "宋体", 12, true, true},
    {"Label6", "QLabel", 6900, 120, 612, 252, "宋体", 13.8, true, true},
    {"lblUnit", "QLabel", 1440, 1680, 1332, 372, "宋体", 13.8, true, true},
    {"lbl8", "QLabel", 2880, 2688, 252, 372, "宋体", 13.8, true, false},
    {"lbl9", "QLabel", 3456, 2688, 612, 372, "宋体", 13.8, true, false},
    {"lbl5", "QLabel", 3240, 2688, 372, 372, "宋体", 13.8, true, false},
    {"lblWordCount", "QLabel", 2880, 1680, 4572, 372, "宋体", 13.8, true, true},
    {"lblNum", "QLabel", 840, 1680, 492, 252, "宋体", 10.8, true, true},
    {"Label7", "QLabel", 120, 1080, 972, 372, "宋体", 13.8, true, true},
    {"Label4", "QLabel", 360, 1680, 252, 372, "宋体", 13.8, true, true},
    {"Label1", "QLabel", 120, 2280, 972, 372, "宋体", 13.8, true, true},
    {"Label2", "QLabel", 120, 3120, 972, 372, "宋体", 13.8, true, true},
    {"Label3", "QLabel", 120, 3960, 972, 372, "宋体", 13.8, true, true},
};
// clang-format on

const QString TipText = QStringLiteral(
    "温馨提示:1.背单词时,边跟读边记忆单词的拼写，然后不看原词默写输入,正确会听到单词读音,如果错误,回车后会听到\"it's "
    "wrong\",并要求重新输入,此时应重复前面过程,直到输入正确;2.测验时,边听读音边尽量回忆它的拼写,实在想不起可输入？查看,"
    "并记好了再回车听下一个。");

// The smallest rectangle holding every pixel where two renders of one size differ.
QRect differences(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The ink of a text drawn on its own in a font, at the device pixel ratio of the screen: the
// size it has when nothing cuts it off.
QSize wholeInk(const QString& text, const QFont& font, qreal ratio) {
    const QFontMetrics metrics(font);
    const QSize logical(metrics.horizontalAdvance(text) + 2 * metrics.height(), 3 * metrics.height());
    QImage image(logical * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    const QImage blank = image.copy();
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(metrics.height(), 1.5 * metrics.height()), text);
    p.end();
    return differences(blank, image).size();
}

// A widget as drawn, at the screen's device pixel ratio.
QImage grabbed(QWidget* widget, const QRect& part = QRect(QPoint(0, 0), QSize(-1, -1))) {
    return widget->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
}

// Index of a child in its parent's stacking order: higher is drawn later, that is above.
qsizetype stackIndex(const QWidget* widget) {
    return widget->parentWidget()->children().indexOf(widget);
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

  private:
    StudyWindow w;

  private slots:
    void initTestCase() {
        w.data.writeSingleBook({DataFolderBuilder::words(3)});
        w.start();
    }

    void window() {
        FrmMain& frm = *w.window;
        QCOMPARE(frm.objectName(), QStringLiteral("frmMain"));
        QCOMPARE(frm.size(), QSize(px(7608), px(7092)));
        const Qt::WindowFlags flags = frm.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!frm.windowIcon().isNull());
        QCOMPARE(frm.palette().color(QPalette::Window), QColor(192, 192, 255));
    }

    void controls_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(Controls)); ++i) {
            QTest::addRow("%s", Controls[i].name) << i;
        }
    }

    void controls() {
        QFETCH(int, row);
        const Control& c = Controls[row];
        auto* widget = w.find<QWidget>(c.name);
        QCOMPARE(widget->parentWidget(), w.window.get());
        QVERIFY2(widget->inherits(c.kind), widget->metaObject()->className());
        QCOMPARE(widget->geometry(), QRect(px(c.left), px(c.top), px(c.width), px(c.height)));
        QCOMPARE(widget->isVisible(), c.shown);
        if (c.family != nullptr) {
            QCOMPARE(widget->font().family(), QString::fromUtf8(c.family));
            QCOMPARE(widget->font().pointSizeF(), c.points);
            QCOMPARE(widget->font().bold(), c.bold);
        }
    }

    void captionsAndColours() {
        QCOMPARE(w.find<QLabel>("Label10")->text(), TipText);
        QCOMPARE(w.find<QPushButton>("cmdHelp")->text(), QStringLiteral("帮  助"));
        QCOMPARE(w.find<QPushButton>("cmdTest")->text(), QStringLiteral("测  验"));
        QCOMPARE(w.find<QGroupBox>("Frame1")->title(), QStringLiteral("学习模式"));
        QCOMPARE(w.find<QComboBox>("cmbBook")->toolTip(), QStringLiteral("请选择准备学习的书"));
        QCOMPARE(w.find<QComboBox>("cmbUnit")->toolTip(), QStringLiteral("请选择要学习的章节"));
        const QColor blue(0, 0, 255);
        const QColor red(255, 0, 0);
        QCOMPARE(w.find<QWidget>("OptUers")->palette().color(QPalette::WindowText), blue);
        QCOMPARE(w.find<QWidget>("Label8")->palette().color(QPalette::WindowText), blue);
        QCOMPARE(w.find<QWidget>("Label5")->palette().color(QPalette::Window), blue);
        QCOMPARE(w.find<QWidget>("Label6")->palette().color(QPalette::WindowText), red);
        QCOMPARE(w.find<QWidget>("Frame2")->palette().color(QPalette::WindowText), red);
        QCOMPARE(w.find<QWidget>("Label7")->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(w.find<QWidget>("cmbUnit")->palette().color(QPalette::Base), QColor(224, 224, 224));
        auto* bar = w.find<QScrollBar>("VScroll1");
        QCOMPARE(bar->minimum(), 90);
        QCOMPARE(bar->maximum(), 300);
        QCOMPARE(bar->singleStep(), 5);
        QCOMPARE(bar->pageStep(), 50);
    }

    void pixels() {
        const QImage image = w.window->grab().toImage();
        QCOMPARE(image.size(), QSize(px(7608), px(7092)));
        // An empty spot between the two frames.
        QCOMPARE(QColor(image.pixel(px(3360), px(480))), QColor(192, 192, 255));
        // Inside a command button's border.
        const QRect learn = w.find<QWidget>("cmdLearn")->geometry();
        QCOMPARE(QColor(image.pixel(learn.left() + 5, learn.top() + 5)), QColor(128, 255, 255));
        // Inside the input box's frame.
        const QRect input = w.find<QWidget>("txtInput")->geometry();
        QCOMPARE(QColor(image.pixel(input.right() - 5, input.bottom() - 5)), QColor(224, 224, 224));
        // Label5, the blue mark beside the speed bar.
        const QRect mark = w.find<QWidget>("Label5")->geometry();
        QCOMPARE(QColor(image.pixel(mark.center())), QColor(0, 0, 255));
    }

    void stacking() {
        auto at = [this](const char* name) { return stackIndex(w.find<QWidget>(name)); };
        QVERIFY(at("txtEng") > at("txtTestEng"));
        QVERIFY(at("txtChn") > at("txtTestChn"));
        QVERIFY(at("txtRead") > at("txtInput"));
        QVERIFY(at("cmbUnit") > at("lblNum"));
        for (const char* frame : {"Frame1", "Frame2"}) {
            for (const char* inside : {"Optsys", "OptUers", "chkHearing", "chkSound"}) {
                QVERIFY(at(inside) > at(frame));
            }
        }
        // Labels beneath every other control.
        qsizetype highestLabel = -1;
        qsizetype lowestOther = 1000;
        for (const Control& c : Controls) {
            const qsizetype index = at(c.name);
            if (QByteArrayView(c.kind) == "QLabel") {
                highestLabel = qMax(highestLabel, index);
            } else {
                lowestOther = qMin(lowestOther, index);
            }
        }
        QVERIFY(highestLabel < lowestOther);
    }

    void tabOrder() {
        // The focus chain from txtInput, over the shown controls, in tab-index order.
        const QStringList expected{
            QStringLiteral("txtEng"),     QStringLiteral("cmbUnit"),      QStringLiteral("cmbBook"),
            QStringLiteral("cmdExit"),    QStringLiteral("cmdRead"),      QStringLiteral("cmdTest"),
            QStringLiteral("cmdHelp"),    QStringLiteral("Optsys"),       QStringLiteral("OptUers"),
            QStringLiteral("chkHearing"), QStringLiteral("cmdReadWords"), QStringLiteral("cmdWords"),
            QStringLiteral("VScroll1"),   QStringLiteral("txtChn"),       QStringLiteral("txtInput")};
        auto* input = w.find<QWidget>("txtInput");
        QStringList chain;
        QWidget* at = input;
        for (int guard = 0; guard < 200 && chain.size() < expected.size(); ++guard) {
            at = at->nextInFocusChain();
            // Skip what Tab passes over: hidden and disabled controls, inner parts of a control.
            if (at->parentWidget() != w.window.get() || !at->isVisible() || !at->isEnabled() ||
                !(at->focusPolicy() & Qt::TabFocus)) {
                continue;
            }
            chain.append(at->objectName());
        }
        QCOMPARE(chain, expected);
    }

    // Setting a text box to the text it holds runs no change handling; a change runs it at once.
    void toolkit_lineEditChangeRunsOnlyOnChange() {
        auto* input = w.find<QLineEdit>("txtInput");
        QSignalSpy spy(input, &QLineEdit::textChanged);
        input->setText(QStringLiteral("abc"));
        QCOMPARE(spy.count(), 1);
        input->setText(QStringLiteral("abc"));
        QCOMPARE(spy.count(), 1);
        input->clear();
        QCOMPARE(spy.count(), 2);
        input->clear();
        QCOMPARE(spy.count(), 2);
    }

    // The key handling sees a character before the box takes it and does not swallow it.
    void toolkit_keysReachTheBox() {
        auto* input = w.find<QLineEdit>("txtInput");
        input->clear();
        QTest::keyClicks(input, QStringLiteral("a?b"));
        QCOMPARE(input->text(), QStringLiteral("a?b"));
        input->clear();
    }

    // The unit list shows a unit number of up to three digits and "难点" whole inside its box,
    // beside the arrow, at each font size the list takes; the ink stands in the box's middle
    // from top to bottom. Run again with QT_SCALE_FACTOR=2.
    void unitList_showsWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("points");
        for (const qreal points : {12.0, 14.0}) {
            for (const char* number : {"8", "54", "129"}) {
                QTest::addRow("%s_%gpt", number, points) << QString::fromLatin1(number) << points;
            }
        }
        QTest::addRow("hard_8pt") << QStringLiteral("难点") << 8.0;
    }

    void unitList_showsWholeText() {
        QFETCH(QString, text);
        QFETCH(qreal, points);
        auto* unit = w.find<QComboBox>("cmbUnit");
        const QFont startFont = unit->font();
        const QString startText = unit->currentText();
        const auto restore = qScopeGuard([&] {
            unit->setFont(startFont);
            unit->setEditText(startText);
        });
        QFont font = unit->font();
        font.setPointSizeF(points);
        unit->setFont(font);
        unit->setEditText(QString());
        const QImage empty = grabbed(unit);
        unit->setEditText(text);
        const QImage shown = grabbed(unit);

        // The text's ink is where the two renders differ.
        const QRect ink = differences(empty, shown);
        const QSize whole = wholeInk(text, font, shown.devicePixelRatio());
        const QString seen = QStringLiteral("ink %1x%2 at %3,%4 in %5x%6, whole %7x%8")
                                 .arg(ink.width())
                                 .arg(ink.height())
                                 .arg(ink.left())
                                 .arg(ink.top())
                                 .arg(shown.width())
                                 .arg(shown.height())
                                 .arg(whole.width())
                                 .arg(whole.height());
        // Every stroke is there: as wide and as high as the text drawn on its own.
        QVERIFY2(qAbs(ink.width() - whole.width()) <= 1 && qAbs(ink.height() - whole.height()) <= 1, qPrintable(seen));
        // On the box's plain ground: inside its border, clear of the arrow.
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            for (int x = ink.left(); x <= ink.right(); ++x) {
                QVERIFY2(QColor(empty.pixel(x, y)) == QColor(224, 224, 224), qPrintable(seen));
            }
        }
        // Centred from top to bottom, to a pixel.
        const int above = ink.top();
        const int below = shown.height() - 1 - ink.bottom();
        QVERIFY2(qAbs(above - below) <= qCeil(shown.devicePixelRatio()), qPrintable(seen));
    }

    // The list of units opens wide enough to show "难点" and three digits whole.
    void unitList_listShowsWholeEntries() {
        auto* unit = w.find<QComboBox>("cmbUnit");
        QStringList startItems;
        for (int row = 0; row < unit->count(); ++row) {
            startItems.append(unit->itemText(row));
        }
        const QFont startFont = unit->font();
        const QString startText = unit->currentText();
        const auto restore = qScopeGuard([&] {
            unit->hidePopup();
            unit->clear();
            unit->addItems(startItems);
            unit->setFont(startFont);
            unit->setEditText(startText);
        });
        QStringList items;
        for (int n = 1; n <= 129; ++n) {
            items.append(QString::number(n));
        }
        items.append(QStringLiteral("难点"));
        unit->clear();
        unit->addItems(items);
        QFont font = unit->font();
        font.setPointSizeF(14);
        unit->setFont(font);
        unit->showPopup();

        QAbstractItemView* list = unit->view();
        for (const QString& text : {QStringLiteral("129"), QStringLiteral("难点")}) {
            const QModelIndex index = list->model()->index(items.indexOf(text), 0);
            list->scrollTo(index);
            const QImage row = grabbed(list->viewport(), list->visualRect(index));
            QImage ground(row.size(), QImage::Format_RGB32);
            ground.fill(row.pixel(0, 0));
            const QRect ink = differences(ground, row);
            const QSize whole = wholeInk(text, list->font(), row.devicePixelRatio());
            QVERIFY2(qAbs(ink.width() - whole.width()) <= 1 && qAbs(ink.height() - whole.height()) <= 1,
                     qPrintable(QStringLiteral("%1: ink %2x%3, whole %4x%5")
                                    .arg(text)
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(whole.width())
                                    .arg(whole.height())));
        }
    }

    // "慢" and "快" beside the speed bar are as large as the tip text, the smallest caption of
    // the window, and stand whole in the window, none of their ink under the bar. Run again with
    // QT_SCALE_FACTOR=2.
    void speedCaptions_areReadable() {
        const QFont tip = w.find<QLabel>("Label10")->font();
        for (const char* name : {"Label8", "Label9"}) {
            auto* label = w.find<QLabel>(name);
            // The caption's box clear of the bar, and the caption whole in it as the window draws it.
            QVERIFY(label->geometry().right() + 2 < w.find<QWidget>("VScroll1")->x());
            const QImage shown = grabbed(w.window.get(), label->geometry());
            QImage blank(shown.size(), QImage::Format_RGB32);
            blank.fill(QColor(192, 192, 255));
            const QRect ink = differences(blank, shown);
            const qreal ratio = shown.devicePixelRatio();
            const QSize whole = wholeInk(label->text(), label->font(), ratio);
            const int tipHeight = wholeInk(label->text(), tip, ratio).height();
            const QString seen = QStringLiteral("%1: ink %2x%3, whole %4x%5, tip text %6 high")
                                     .arg(QString::fromLatin1(name))
                                     .arg(ink.width())
                                     .arg(ink.height())
                                     .arg(whole.width())
                                     .arg(whole.height())
                                     .arg(tipHeight);
            QVERIFY2(ink.height() >= tipHeight, qPrintable(seen));
            QVERIFY2(qAbs(ink.width() - whole.width()) <= 1 && qAbs(ink.height() - whole.height()) <= 1,
                     qPrintable(seen));
        }
    }

    void timers() {
        const QList<std::pair<QString, int>> timers{{QStringLiteral("TimerTest"), 3000},
                                                    {QStringLiteral("TimerWords"), 1200},
                                                    {QStringLiteral("TimerRead"), 1500}};
        for (const auto& [name, interval] : timers) {
            auto* timer = w.window->findChild<QTimer*>(name);
            QVERIFY(timer);
            QCOMPARE(timer->interval(), interval);
            QVERIFY(!timer->isActive());
        }
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
