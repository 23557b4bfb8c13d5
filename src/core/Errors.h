#pragma once
// Errors that stop a command. Each command's entry has one guard that shows them in a message box;
// none crosses Qt's event loop.
#include <QString>
#include <stdexcept>

namespace kestrow {

class KestrowError : public std::runtime_error {
public:
    explicit KestrowError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

// A text that cannot be converted to a number ("'%s' は整数ではありません").
class ConversionError : public KestrowError {
public:
    using KestrowError::KestrowError;
};

// A file that cannot be read or written ("%s に書き込めません", a full disk, a failed rename).
class IoError : public KestrowError {
public:
    using KestrowError::KestrowError;
};

// A text holding a character that code page 932 cannot store.
class EncodingError : public KestrowError {
public:
    using KestrowError::KestrowError;
};

}  // namespace kestrow
