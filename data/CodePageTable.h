// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/**
 * The decode table of code page 936, made at build time from ICU's converter by
 * xinghe-codepage-table (tools/MakeCodePageTable.cpp): what each valid 1- and 2-byte code decodes to.
 * Valid text is decoded from it without opening the converter.
 */
namespace xinghe::CodePage936Table {

// ICU's table for the Windows code page: 0x80 is the euro sign and the user-defined codes are
// mapped to the private use area, so every valid 1- and 2-byte code converts both ways.
inline constexpr const char* ConverterName = "windows-936-2000";
// ICU's table also maps the lone byte 0xFF to this private-use character. 0xFF is no code of
// the code page's text (no lead byte, no single-byte character), so both directions refuse it.
inline constexpr char16_t LoneFFChar = 0xF8F5;

// A byte or byte pair that is no whole code of its own (a lead byte, 0xFF, a bad pair).
inline constexpr char16_t NoCode = 0xFFFF;

inline constexpr int FirstLead = 0x81;
inline constexpr int LastLead = 0xFE;
inline constexpr int FirstTrail = 0x40;
inline constexpr int LastTrail = 0xFE;
inline constexpr int Trails = LastTrail - FirstTrail + 1;

// Indexed by the byte.
extern const char16_t SingleByte[256];
// Indexed by (lead - FirstLead) * Trails + (trail - FirstTrail).
extern const char16_t DoubleByte[(LastLead - FirstLead + 1) * Trails];

} // namespace xinghe::CodePage936Table
