#pragma once
// A temporary folder that serves as program and data folder of a test, with the shared state reset.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kestrow {

class TestFolder {
public:
    TestFolder();   // resets the shared state, sets ProgramDir and DataDir to a fresh folder
    ~TestFolder();  // resets the shared state again

    QString path() const;                 // with a trailing "/"
    QString file(const QString& name) const { return path() + name; }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir dir_;
};

}  // namespace kestrow
