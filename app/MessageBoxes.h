// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QFontMetrics;
class QMessageBox;
class QWidget;

namespace xinghe {

/** Modal message boxes; tests hand in one that answers on a script. */
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // An OK box without icon.
    virtual void Inform(QWidget* parent, const QString& title, const QString& text) = 0;
    // A Yes/No box without icon; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

/** The real boxes, through QMessageBox. */
class QtMessageBoxes final : public MessageBoxes {
  public:
    void Inform(QWidget* parent, const QString& title, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
};

// The box that QtMessageBoxes shows, made but not yet shown.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& title, const QString& text, bool yesNo);

/**
 * `text` with each path in it made one unbreakable word, so that a box shows a path on one
 * line; a path wider than `widest` pixels in `metrics` may break after a "/", and only there (and
 * `anyTooWide` is set). A
 * path starts with "/" at the start of a line or after a space, "“", "：" or "（", and ends before
 * "”", "：", "，", "。", "）" or the end of the line; messages put a path between such marks.
 */
QString KeepPathsWhole(const QString& text, const QFontMetrics& metrics, int widest, bool* anyTooWide = nullptr);

/**
 * `text` with each clause made one unbreakable word, so that a box breaks its lines after
 * punctuation ("，", "。", "？", ...), before an opening mark ("“", "（") and at spaces, never inside
 * a run of words such as "复习一下". A clause wider than `widest` pixels in `metrics` keeps its
 * ordinary break opportunities.
 */
QString KeepClausesWhole(const QString& text, const QFontMetrics& metrics, int widest);

} // namespace xinghe
