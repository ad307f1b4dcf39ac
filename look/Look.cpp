// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"

#include "AppIcon.h"
#include "IconPixels.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTextLayout>
#include <QWidget>

namespace xinghe::look {

int px(int twips) {
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

QRect twipsRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

QColor bgr(quint32 value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

void installFontSubstitutions() {
    static const bool installed = [] {
        QFont::insertSubstitution(SongTi, QStringLiteral("Noto Serif CJK SC"));
        QFont::insertSubstitution(HeiTi, QStringLiteral("Noto Sans CJK SC"));
        return true;
    }();
    Q_UNUSED(installed);
}

QFont font(const QString& family, qreal points, bool bold) {
    installFontSubstitutions();
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont phoneticFont(qreal points) {
    return font(PhoneticFace, points);
}

void installDefaultFont() {
    // A Chinese face the window loads anyway: the desktop's default (a Latin font) would need a
    // search for a fallback face for every Chinese caption drawn in it.
    QFont f = QApplication::font();
    f.setFamily(HeiTi);
    installFontSubstitutions();
    QApplication::setFont(f);
}

void paint(QWidget* widget, quint32 background, quint32 text) {
    QPalette pal = widget->palette();
    const QColor back = bgr(background);
    const QColor fore = bgr(text);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        pal.setColor(role, back);
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        pal.setColor(QPalette::Active, role, fore);
        pal.setColor(QPalette::Inactive, role, fore);
    }
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

namespace {

// The em of a font in pixels, and where a line's baseline lies below the line's top: classic CJK
// fonts put 86 % of the em above the baseline and none above the ideographs.
qreal emPixels(const QFont& f, const QWidget* widget) {
    return f.pointSizeF() > 0 ? f.pointSizeF() * widget->logicalDpiY() / 72.0 : f.pixelSize();
}
constexpr qreal BaselineShare = 0.86;

} // namespace

Caption::Caption(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Caption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const qreal em = emPixels(font(), this);
    QTextLayout layout(text(), font(), this);
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (qreal top = 0;; top += em) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width());
        line.setPosition(QPointF(0, top + BaselineShare * em - line.ascent()));
    }
    layout.endLayout();
    layout.draw(&p, QPointF(0, 0));
}

Button::Button(const QString& text, quint32 background, QWidget* parent) : QPushButton(text, parent) {
    paint(this, background);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back = palette().color(QPalette::Button);
    p.fillRect(rect(), back);

    // Each side of the border is a trapezoid, so the shades meet on the corners' diagonals; the
    // lighter top and left sides are drawn last, over the diagonals.
    const QColor edge = hasFocus() ? QColor(0x4a, 0x9a, 0x9a) : back;
    const QColor light = edge.lighter();
    const qreal w = width();
    const qreal h = height();
    constexpr qreal b = 2;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? light : edge);
    p.drawConvexPolygon(QPolygonF{{0, h}, {w, h}, {w - b, h - b}, {b, h - b}});
    p.drawConvexPolygon(QPolygonF{{w, 0}, {w - b, b}, {w - b, h - b}, {w, h}});
    p.setBrush(isDown() ? edge : light);
    p.drawConvexPolygon(QPolygonF{{0, 0}, {b, b}, {w - b, b}, {w, 0}});
    p.drawConvexPolygon(QPolygonF{{0, 0}, {0, h}, {b, h - b}, {b, b}});

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(0x80, 0x80, 0x80));
    p.drawText(rect().adjusted(b, b, -b, -b), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

Frame::Frame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal em = emPixels(font(), this);
    const int lineY = qRound(em / 2);
    // Etched border: a grey line with a white one beside it.
    const QRect box = rect().adjusted(0, lineY, -2, -2);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(box);
    p.setPen(Qt::white);
    p.drawRect(box.translated(1, 1));

    p.setFont(font());
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(title());
    const QRectF textBox(qRound(em / 2), 0, textWidth + 2, em);
    p.fillRect(textBox, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QPointF(textBox.left() + 1, BaselineShare * em), title());
}

QIcon appIcon() {
    QIcon icon;
    for (const appicon::Pixels& pixels : appicon::Prebuilt) {
        // The image only points at the pixels, and the pixmap keeps their format: without
        // NoFormatConversion Qt would find them opaque and convert them to RGB32, which the
        // window system's ARGB32 icon then has to be converted back from.
        const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size, pixels.size * 4,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return icon;
}

} // namespace xinghe::look
