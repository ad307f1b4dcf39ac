// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Word lists as other programs write them, byte for byte, for the readers' tests and the book
// tool's. The fuzz corpora hold the same files (behind the byte that picks the unit size).

#include <QByteArray>

namespace xinghe::test {

// Anki's notes kept in a sheet and saved by Excel or WPS as "CSV UTF-8": a byte order mark,
// CR LF, every row padded with commas to the sheet's three columns (the header lines too), quotes
// only around a cell holding a comma or a line break (an LF, as Alt+Enter puts it in a cell).
inline const QByteArray SpreadsheetAnki = QByteArrayLiteral("\xEF\xBB\xBF"
                                                            "#separator:Comma,,\r\n"
                                                            "#html:false,,\r\n"
                                                            "#deck:大学英语六级,,\r\n"
                                                            "#tags column:3,,\r\n"
                                                            "abandon,vt. 放弃；抛弃,六级 动词\r\n"
                                                            "ability,n. 能力；才能,六级\r\n"
                                                            "absence,\"n. 缺席, 不在\",六级\r\n"
                                                            "absorb,\"vt. 吸收；吸引\nvt. 使专心\",六级\r\n");

// Mnemosyne 2's export of cards as tab-separated text (Windows: CR LF): a line a card, question
// and answer, a line break in a field as <br>. Cards "front-to-back and back-to-front" come as
// two lines, the word's and the meaning's; "abnormal" is a card one way only.
inline const QByteArray MnemosyneBothWays = QByteArrayLiteral("abandon\tvt. 放弃；抛弃<br>n. 放任\r\n"
                                                              "vt. 放弃；抛弃<br>n. 放任\tabandon\r\n"
                                                              "ability\tn. 能力；才能\r\n"
                                                              "n. 能力；才能\tability\r\n"
                                                              "abnormal\ta. 反常的，不正常的\r\n"
                                                              "aboard\tad. 在船(车)上；上船\r\n"
                                                              "ad. 在船(车)上；上船\taboard\r\n");

// Mnemosyne 2's export of vocabulary cards (foreign word, pronunciation, meaning, notes) on Linux:
// each fact as two cards, recognition "word<TAB>pronunciation<br>meaning<br>notes" and production
// "meaning<TAB>word<br>pronunciation<br>notes", empty fields left out, in the database's order
// (a production card may come first); "aboard" is a card one way only.
inline const QByteArray MnemosyneVocabulary = QByteArrayLiteral("abandon\t/əˈbændən/<br>vt. 放弃；抛弃<br>n. 放任\n"
                                                                "n. 能力；才能\tability<br>/əˈbɪləti/<br>CET4\n"
                                                                "vt. 放弃；抛弃<br>n. 放任\tabandon<br>/əˈbændən/\n"
                                                                "ability\t/əˈbɪləti/<br>n. 能力；才能<br>CET4\n"
                                                                "abnormal\ta. 反常的，不正常的<br>形容词\n"
                                                                "a. 反常的，不正常的\tabnormal<br>形容词\n"
                                                                "aboard\tad. 在船(车)上；上船\n");

} // namespace xinghe::test
