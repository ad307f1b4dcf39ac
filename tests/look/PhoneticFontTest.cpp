// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The face phonetics are drawn with is installed and has every character of the bundled
// phonetics: none is drawn as a box or taken from another face.
#include "data/PhoneticFile.h"
#include "data/WholeFile.h"
#include "look/Look.h"

#include <QFontInfo>
#include <QRawFont>
#include <QSet>
#include <QTest>

using namespace xinghe;

class PhoneticFontTest final : public QObject {
    Q_OBJECT

  private slots:
    void phoneticFace_drawsEveryBundledCharacter() {
        const QFont font = look::phoneticFont(12);
        QCOMPARE(QFontInfo(font).family(), look::PhoneticFace);
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), look::PhoneticFace);

        const auto bytes = ReadWholeFile(QStringLiteral(XINGHE_BOOKS_DIR "/phonetic.tsv"));
        QVERIFY(bytes.ok());
        QSet<char32_t> characters;
        for (const PhoneticEntry& entry : ParsePhoneticFile(bytes.value(), Strictness::Strict).entries) {
            for (const char32_t c : entry.phonetic.toUcs4()) {
                characters.insert(c);
            }
        }
        QVERIFY(characters.contains(U'ə') && characters.contains(U'ˈ'));
        QStringList missing;
        for (const char32_t c : characters) {
            if (!raw.supportsCharacter(c)) {
                missing.append(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(PhoneticFontTest)
#include "PhoneticFontTest.moc"
