// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/WordBook.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace xinghe::test {

using Unit = QList<WordEntry>;

/** shar.dat's records by name: those of a folder in use, with the unit counts of its books. */
struct SharRecords {
    qint16 bookNo = 1;
    qint16 unitNo = 1;
    qint16 planMode = 0;
    qint16 returnUnit = 0;
    qint16 bookDone = 0;
    qint16 soundOn = 1;
    qint16 hideChn = 0;
    qint16 firstRun = 1;
    QList<qint16> unitCounts; // of books 1, 2, ...: records 11 on (9 and 10 are spare, 0)
};

/** Builds data folders in code: books.dat, shar.dat and word books, byte for byte. */
class DataFolderBuilder {
  public:
    explicit DataFolderBuilder(QString dir);

    const QString& dir() const { return m_dir; }
    QString path(const QString& fileName) const;

    // books.dat: the titles, the empty record, the edition title.
    void writeBooks(const QStringList& titles, const QString& edition);
    // shar.dat with these records.
    void writeShar(const SharRecords& records);
    // shar.dat as records 1 ... n with these values, also a damaged one (too short, say).
    void writeSharRecords(const QList<qint16>& records);
    qint16 shar(int record) const;
    // A word book's stored text: units separated by "!*&", then the difficult-word section.
    static QString bookText(const QList<Unit>& units, const Unit& hard = {});
    void writeBook(int bookNo, const QList<Unit>& units, const Unit& hard = {});
    // Scrambles and writes plain bytes as word book d<bookNo>.dat.
    void writeRawBook(int bookNo, const QByteArray& plain);
    QByteArray readPlainBook(int bookNo) const;

    // A complete folder of one book "测试书" (edition "测试") with these units; shar.dat has
    // BookNo 1, UnitNo `unitNo`, FirstRun 1 and the unit count.
    void writeSingleBook(const QList<Unit>& units, const Unit& hard = {}, qint16 unitNo = 1);

    // n entries w1/义1 ... wn/义n, words starting at `from`.
    static Unit words(int n, int from = 1);

  private:
    QString m_dir;
};

} // namespace xinghe::test
