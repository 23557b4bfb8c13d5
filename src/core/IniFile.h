#pragma once
// A settings file in the ini form: "[section]" header lines and "key=value" lines, held as code page
// 932 bytes. Every call reads the file afresh; every write puts the whole file back at once. The
// file's bytes are searched in place, line by line in one pass, so that a call costs little more
// memory than the file itself, however many lines it has.
//
// Reading: section and key names compare without regard to ASCII letter case (double-byte characters
// compare exactly); the first section of a name and its first key of a name count. A value is taken
// with surrounding blanks trimmed and one pair of enclosing quotation marks (both single or both
// double) removed, and at most MaxValueBytes bytes of it are read. A missing file reads as empty; a
// file that is not a regular file or holds more than FileUtil::MaxIniFileBytes is refused as
// unreadable (IoError).
//
// Writing: an existing key is replaced on its own line (keeping its spelling); a new key goes after
// the last non-blank line of its section, a new section at the end of the file. Every other line is
// kept as it is; lines are written ending in CR LF. A value never brings a line break into the file:
// CR and LF in it are written as blanks.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace kestrow {

class IniFile {
public:
    static constexpr int MaxValueBytes = 1023;

    explicit IniFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    // The value's bytes as read (trimmed, unquoted, cut), or nothing when the key is missing.
    std::optional<QByteArray> readBytes(const QString& section, const QString& key) const;

    void writeString(const QString& section, const QString& key, const QString& value) const;
    void writeInteger(const QString& section, const QString& key, int value) const;
    void writeBool(const QString& section, const QString& key, bool value) const;
    // Several string values in one write of the file, which ends as the writeString calls one after
    // the other would leave it.
    struct Value {
        QString section, key, value;
    };
    void writeStrings(const QList<Value>& values) const;

    // What readBool would read from a settings file of this content.
    static bool boolIn(const QByteArray& content, const QString& section, const QString& key, bool def);
    // A settings file's content as writeBool would leave it, made in memory (the file is not touched).
    static QByteArray withBool(const QByteArray& content, const QString& section, const QString& key, bool value);

    // The integer a stored text stands for, or nothing when it is not a whole integer text.
    static std::optional<int> parseInteger(const QByteArray& text);

private:
    static std::optional<QByteArray> valueIn(const QByteArray& content, const QByteArray& section, const QByteArray& key);
    void writeBytes(const QString& section, const QString& key, const QByteArray& value) const;

    QString path_;
};

}  // namespace kestrow
