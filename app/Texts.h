// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Texts and key codes shared by the study window's activities.
namespace xinghe::texts {

inline const QString SystemTitle = QStringLiteral("系统提示");
inline const QString ProgramName = QStringLiteral("星河记词");

// Key codes the input handlings receive; both Enter keys arrive as 13.
inline constexpr int EnterCode = 13;
inline constexpr int SpaceCode = 32;
inline constexpr int QuestionCode = 63; // only the ASCII "?"; the full-width one is just typed

} // namespace xinghe::texts
