// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

class QPainter;

namespace xinghe::look {

// Positions and sizes are kept in twips, as the layout is drawn: 1440 to the inch, 15 to a
// device-independent pixel, so Qt's high-DPI scaling still applies.
constexpr int TwipsPerPixel = 15;
int px(int twips);
QRect twipsRect(int left, int top, int width, int height);

// Colours written &H00BBGGRR&: the lowest byte is red.
QColor bgr(quint32 value);

inline constexpr quint32 PaleBlue = 0x00FFC0C0;  // window, labels, option buttons, frames
inline constexpr quint32 LightCyan = 0x00FFFF80; // command buttons of the study window
inline constexpr quint32 LightGrey = 0x00E0E0E0; // text boxes and combo boxes
inline constexpr quint32 Blue = 0x00FF0000;
inline constexpr quint32 Red = 0x000000FF;
inline constexpr quint32 Black = 0x00000000;
inline constexpr quint32 MediumBlue = 0x00FF8080; // help window
inline constexpr quint32 PaleCyan = 0x00FFFFC0;   // help window buttons
inline constexpr quint32 PaleYellow = 0x00C0FFFF; // help text box

inline const QString SongTi = QStringLiteral("宋体");
inline const QString HeiTi = QStringLiteral("黑体");
inline const QString TimesNewRoman = QStringLiteral("Times New Roman");

// The Chinese fonts of the layout are not on Linux: 宋体 is drawn with Noto Serif CJK SC and
// 黑体 with Noto Sans CJK SC. Installed once, before the first font is made.
void installFontSubstitutions();
QFont font(const QString& family, qreal points, bool bold = false);
// Phonetics (音标, IPA) are drawn with DejaVu Sans (Debian package fonts-dejavu-core): it has every
// character the phonetic files use, which the layout's faces mostly lack (Noto CJK has no ə or ˈ).
inline const QString PhoneticFace = QStringLiteral("DejaVu Sans");
QFont phoneticFont(qreal points);
// The toolkit's default font, for text that has no font of its own (Label8, Label9, message
// boxes, tips): 黑体 at the desktop's size. Made before the first widget.
void installDefaultFont();

// Background and text colour through the palette; the widget fills its own background.
void paint(QWidget* widget, quint32 background, quint32 text = Black);

/**
 * A label laid out with the classic metrics of the layout's fonts: one em from line to line and
 * the ideographs' top at the label's top edge. The Noto CJK fonts that stand in for 宋体 and 黑体
 * carry half an em more of line spacing, which would push the captions out of their boxes.
 */
class Caption final : public QLabel {
  public:
    Caption(const QString& text, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

/**
 * A command button that paints its background colour: a 2 px raised border in a lighter and
 * the plain shade of the colour, sunken while pressed, teal while the button has the focus, and
 * grey text while it is disabled. Painted here: a style sheet would give every button a style
 * of its own to build and polish.
 */
class Button final : public QPushButton {
  public:
    Button(const QString& text, quint32 background, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

/** A frame: an etched border with its caption on the top line, drawn behind other controls. */
class Frame final : public QGroupBox {
  public:
    Frame(const QString& title, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The program's icon (AppIcon.h) at the window's sizes (appicon::WindowSizes), from the pixels
// the build drew (IconPixels.h).
QIcon appIcon();

} // namespace xinghe::look
