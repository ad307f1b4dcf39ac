// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace xinghe {

/** What went wrong with a data file: the file's name and the reason, for the window to show. */
struct DataError {
    QString file;       // file name as the learner knows it, e.g. "shar.dat"
    QString reason;     // what is wrong with it, in the interface language
    qint64 offset = -1; // byte offset of a bad code sequence, -1 when none applies

    QString text() const;
    // The same, with a bare file name named by its full path in `dir`: what the program's start
    // and the book tool print, where the folder is part of what went wrong. A name that is
    // already a path is only made absolute.
    QString textIn(const QString& dir) const;
};

// Why a system call failed, in the learner's language (the system's own words for the rare rest).
QString SystemErrorText(int error);

/**
 * How strictly a reader takes the bytes of a data file. The program reads leniently: whatever it
 * can still use is fine, and the first fault it cannot read past is the error. The book tool,
 * which writes data folders, reads strictly: anything that could mislead the program is a
 * problem, and every problem is listed.
 */
enum class Strictness { Lenient, Strict };

/**
 * A value or the error that kept it from being produced. The data files' readers and writers
 * give a DataError; the word-list readers of lists/ give their own error type (lists::ListResult).
 */
template <typename T, typename E = DataError> class [[nodiscard]] Result {
  public:
    Result(T value) : m_state(std::move(value)) {}
    Result(E error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<T>(m_state); }
    T& value() & { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    const E& error() const { return std::get<E>(m_state); }
    T valueOr(T fallback) const { return ok() ? value() : fallback; }

  private:
    std::variant<T, E> m_state;
};

/** Success or an error, for operations without a value. */
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(DataError error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const DataError& error() const { return *m_error; }

  private:
    std::optional<DataError> m_error;
};

} // namespace xinghe
