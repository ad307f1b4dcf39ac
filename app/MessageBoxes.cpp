// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxes.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTextBoundaryFinder>

namespace xinghe {

namespace {

// U+2060 WORD JOINER: no line break on either side of it. U+200B ZERO WIDTH SPACE: a line may
// break there. Neither is drawn.
constexpr char16_t WordJoiner = u'\u2060';
constexpr char16_t BreakHere = u'\u200b';
constexpr char16_t NoBreakSpace = u'\u00a0';

// The box's text as the message had it.
QString plain(QString text) {
    return text.remove(WordJoiner).remove(BreakHere).replace(NoBreakSpace, QLatin1Char(' '));
}

bool startsPath(const QString& text, qsizetype at) {
    if (text.at(at) != QLatin1Char('/')) {
        return false;
    }
    if (at == 0) {
        return true;
    }
    const QChar before = text.at(at - 1);
    return before == QLatin1Char('\n') || before == QLatin1Char(' ') || before == QChar(u'“') ||
           before == QChar(u'：') || before == QChar(u'（');
}

bool endsPath(QChar c) {
    return c == QLatin1Char('\n') || c == QChar(u'”') || c == QChar(u'：') || c == QChar(u'，') || c == QChar(u'。') ||
           c == QChar(u'）');
}

// A path with a word joiner between its characters (whole characters: a surrogate pair or a
// letter with its accents stays together) and its spaces made no-break spaces, for a line may end
// after any plain space. A path too wide for a line may break after a "/", and only there.
QString joined(const QString& path, bool tooWide) {
    QString out;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, path);
    qsizetype start = 0;
    QString previous;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        if (start > 0) {
            out += tooWide && previous == QLatin1String("/") ? BreakHere : WordJoiner;
        }
        const QString character = path.mid(start, end - start);
        out += character == QLatin1String(" ") ? QString(NoBreakSpace) : character;
        previous = character;
        start = end;
    }
    return out;
}

// The widest a box's text may be: QMessageBox grows to the screen's width less 480 pixels (at
// most 1000, the whole screen when it is 1024 or narrower), less the box's margins.
int widestText(const QMessageBox& box, const QScreen& screen) {
    const int screenWidth = screen.availableGeometry().width();
    const int widest = screenWidth <= 1024 ? screenWidth : qMin(screenWidth - 480, 1000);
    const QStyle* style = box.style();
    return widest - style->pixelMetric(QStyle::PM_LayoutLeftMargin) - style->pixelMetric(QStyle::PM_LayoutRightMargin) -
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) - 16;
}

/** A box that copies its text (Ctrl+C) without what holds its paths together. */
class Box final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        QMessageBox::keyPressEvent(event);
        if (event->matches(QKeySequence::Copy)) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard->setText(plain(clipboard->text()));
        }
    }
};

} // namespace

QString KeepPathsWhole(const QString& text, const QFontMetrics& metrics, int widest, bool* anyTooWide) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!startsPath(text, i)) {
            out += text.at(i++);
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && !endsPath(text.at(end))) {
            ++end;
        }
        const QString path = text.mid(i, end - i);
        const bool tooWide = metrics.horizontalAdvance(path) > widest;
        out += joined(path, tooWide);
        if (tooWide && anyTooWide != nullptr) {
            *anyTooWide = true;
        }
        i = end;
    }
    return out;
}

QString KeepClausesWhole(const QString& text, const QFontMetrics& metrics, int widest) {
    // A line may end after these, or where a space or line break is; a line may begin with these.
    static const QString breakAfter = QStringLiteral("，。！？；：、）”》」』】,.!?;:");
    static const QString breakBefore = QStringLiteral("“（《「『【");
    const auto isGap = [](const QString& c) {
        return c.size() == 1 && (c.at(0).isSpace() || c.at(0) == BreakHere || c.at(0) == WordJoiner);
    };
    QString out;
    QStringList clause; // the graphemes of the clause in course
    const auto endClause = [&] {
        QString joined = clause.join(QString());
        if (clause.size() > 1 && metrics.horizontalAdvance(plain(joined)) <= widest) {
            joined = clause.join(QChar(WordJoiner));
        }
        out += joined;
        clause.clear();
    };
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        start = end;
        if (isGap(character)) {
            endClause();
            out += character;
            continue;
        }
        if (breakBefore.contains(character)) {
            endClause();
        }
        clause.append(character);
        if (breakAfter.contains(character)) {
            endClause();
        }
    }
    endClause();
    return out;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& title, const QString& text, bool yesNo) {
    // Modal, no icon; the buttons read as on a Chinese desktop.
    auto box = std::make_unique<Box>(QMessageBox::NoIcon, title, QString(),
                                     yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (screen == nullptr || label == nullptr) {
        box->setText(text);
    } else {
        const int widest = widestText(*box, *screen);
        bool anyTooWide = false;
        box->setText(KeepClausesWhole(KeepPathsWhole(text, label->fontMetrics(), widest, &anyTooWide),
                                      label->fontMetrics(), widest));
        if (anyTooWide) {
            label->setMinimumWidth(widest); // the box at its widest, so a path breaks no more than it must
        }
    }
    if (yesNo) {
        box->button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box->button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        box->setDefaultButton(QMessageBox::Yes);
    } else {
        box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    return box;
}

void QtMessageBoxes::Inform(QWidget* parent, const QString& title, const QString& text) {
    MakeMessageBox(parent, title, text, false)->exec();
}

bool QtMessageBoxes::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    return MakeMessageBox(parent, title, text, true)->exec() == QMessageBox::Yes;
}

} // namespace xinghe
