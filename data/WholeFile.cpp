// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFile.h"

#include <QFileInfo>

namespace xinghe {

namespace {

QString nameOf(const QString& path, const QString& name) {
    return name.isEmpty() ? FileNameOf(path) : name;
}

} // namespace

QString FileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

Status OpenExistingFile(QFile& file, QIODevice::OpenMode mode, const QString& name) {
    const QString named = nameOf(file.fileName(), name);
    if (!QFileInfo::exists(file.fileName())) {
        return DataError{named, MissingFileReason};
    }
    if (!file.open(mode | QIODevice::ExistingOnly)) {
        return DataError{named, QStringLiteral("无法打开：%1").arg(file.errorString())};
    }
    return {};
}

Result<QByteArray> ReadWholeFile(const QString& path, const QString& name) {
    QFile file(path);
    if (Status opened = OpenExistingFile(file, QIODevice::ReadOnly, name); !opened) {
        return opened.error();
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return DataError{nameOf(path, name), QStringLiteral("无法读取：%1").arg(file.errorString())};
    }
    return bytes;
}

} // namespace xinghe
