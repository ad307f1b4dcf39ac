// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one append routine of history.tsv.
#include "History.h"
#include "HistoryLine.h"
#include "data/Descriptor.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xinghe {

namespace {

// Why a call failed, in the learner's language; the system's own words for the rare rest.
DataError appendError(const QString& what, int error) {
    return DataError{HistoryFileName, QStringLiteral("无法记下这次学习：%1：%2").arg(what, SystemErrorText(error))};
}

} // namespace

Status AppendHistoryEvent(const QString& dataDir, const HistoryEvent& event) {
    const QByteArray line = FormatHistoryLine(event);
    // Only what reads back is written: a line the reader skipped would be a lost event anyway.
    historyline::Line check;
    if (!event.when.isValid() || !historyline::parse(QByteArrayView(line).chopped(1), check)) {
        return DataError{HistoryFileName, QStringLiteral("这条学习记录的内容无效，没有写入")};
    }

    const QByteArray path = QFile::encodeName(QDir(dataDir).filePath(HistoryFileName));
    // Opened for reading too, to see the last byte of the file.
    Descriptor file(::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!file.valid()) {
        return appendError(QStringLiteral("无法打开文件"), errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return appendError(QStringLiteral("无法查看文件"), errno);
    }
    const off_t oldSize = info.st_size;
    QByteArray bytes;
    if (oldSize == 0) {
        bytes = HistoryHeaderLine() + line;
    } else {
        char last = 0;
        ssize_t got = 0;
        while ((got = ::pread(file.get(), &last, 1, oldSize - 1)) < 0 && errno == EINTR) {
        }
        if (got != 1) {
            return appendError(QStringLiteral("无法读取文件末尾"), got < 0 ? errno : EIO);
        }
        // A line cut short by a crash stays a line of its own; this one starts anew.
        bytes = last == '\n' ? line : '\n' + line;
    }

    // One write of the whole line: with O_APPEND it lands at the end in one piece, or not at all.
    ssize_t written = 0;
    while ((written = ::write(file.get(), bytes.constData(), static_cast<size_t>(bytes.size()))) < 0 &&
           errno == EINTR) {
    }
    int error = 0;
    if (written < 0) {
        error = errno;
    } else if (written != bytes.size()) {
        error = ENOSPC; // the system took part of the line and gave no reason: no room
    } else {
        error = SyncDescriptor(file.get(), true);
    }
    if (error != 0) {
        // No half line stays behind: the file goes back to what it was.
        if (written > 0) {
            while (::ftruncate(file.get(), oldSize) != 0 && errno == EINTR) {
            }
        }
        return appendError(QStringLiteral("写入时出错"), error);
    }
    if (const int closing = file.close(); closing != 0) {
        return appendError(QStringLiteral("写入时出错"), closing);
    }
    if (oldSize == 0) {
        // A new file's name is kept through a power cut only once its folder is synced; a folder
        // that cannot be synced (EINVAL) keeps its names without being asked.
        Descriptor folder(::open(QFile::encodeName(dataDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid()) {
            ::fsync(folder.get());
        }
    }
    return {};
}

} // namespace xinghe
