// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolderBuilder.h"

#include "Bytes.h"
#include "data/RecordFile.h"

#include <QDir>
#include <QtEndian>

namespace xinghe::test {

DataFolderBuilder::DataFolderBuilder(QString dir) : m_dir(std::move(dir)) {
    QDir().mkpath(m_dir);
}

QString DataFolderBuilder::path(const QString& fileName) const {
    return QDir(m_dir).filePath(fileName);
}

void DataFolderBuilder::writeBooks(const QStringList& titles, const QString& edition) {
    QByteArray out;
    for (const QString& t : titles) {
        out += TitleRecord(t);
    }
    WriteBytes(path(BooksFileName), out + TitleRecord({}) + TitleRecord(edition));
}

void DataFolderBuilder::writeShar(const SharRecords& r) {
    writeSharRecords(QList<qint16>{r.bookNo, r.unitNo, r.planMode, r.returnUnit, r.bookDone, r.soundOn, r.hideChn,
                                   r.firstRun, 0, 0} +
                     r.unitCounts);
}

void DataFolderBuilder::writeSharRecords(const QList<qint16>& records) {
    WriteBytes(path(SharFileName), SharBytes(records));
}

qint16 DataFolderBuilder::shar(int record) const {
    const QByteArray all = FileBytes(path(SharFileName));
    const qsizetype at = 2 * (record - 1);
    if (at + 2 > all.size()) {
        return 0;
    }
    return qFromLittleEndian<qint16>(all.constData() + at);
}

QString DataFolderBuilder::bookText(const QList<Unit>& units, const Unit& hard) {
    QString text;
    auto entries = [&text](const Unit& unit) {
        for (const WordEntry& e : unit) {
            text += e.eng + EntrySeparator + e.chn + EntrySeparator;
        }
    };
    for (const Unit& unit : units) {
        entries(unit);
        text += UnitSeparator;
    }
    entries(hard);
    return text;
}

void DataFolderBuilder::writeBook(int bookNo, const QList<Unit>& units, const Unit& hard) {
    writeRawBook(bookNo, Gbk(bookText(units, hard)));
}

void DataFolderBuilder::writeRawBook(int bookNo, const QByteArray& plain) {
    WriteBytes(path(WordBookFileName(bookNo)), ScrambledFile::scramble(plain));
}

QByteArray DataFolderBuilder::readPlainBook(int bookNo) const {
    return ScrambledFile::scramble(FileBytes(path(WordBookFileName(bookNo))));
}

void DataFolderBuilder::writeSingleBook(const QList<Unit>& units, const Unit& hard, qint16 unitNo) {
    writeBooks({QStringLiteral("测试书")}, QStringLiteral("测试"));
    writeShar({.unitNo = unitNo, .unitCounts = {static_cast<qint16>(units.size())}});
    writeBook(1, units, hard);
}

Unit DataFolderBuilder::words(int n, int from) {
    Unit unit;
    for (int i = from; i < from + n; ++i) {
        unit.append({QStringLiteral("w%1").arg(i), QStringLiteral("义%1").arg(i)});
    }
    return unit;
}

} // namespace xinghe::test
