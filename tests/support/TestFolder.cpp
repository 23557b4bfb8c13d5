/*
 * Points the program at a temporary folder and gives tests raw access to its files.
 */
#include "TestFolder.h"

#include "Globals.h"

#include <QFile>

namespace kestrow {

TestFolder::TestFolder() {
    // The reset must precede the two assignments, or it could undo them.
    ResetSharedState();
    ProgramDir = path();
    DataDir = path();
}

TestFolder::~TestFolder() { ResetSharedState(); }

QString TestFolder::path() const { return dir_.path() + QLatin1Char('/'); }

void TestFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write test file");
    f.write(bytes);
}

QByteArray TestFolder::read(const QString& name) const {
    QFile f(file(name));
    // A missing file reads as empty; use exists() to tell them apart.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TestFolder::exists(const QString& name) const { return QFile::exists(file(name)); }

}  // namespace kestrow
