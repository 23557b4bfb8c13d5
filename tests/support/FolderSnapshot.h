#pragma once
// The whole content of a folder tree, for tests that check that nothing in it changed.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace kestrow {

// Every file below the folder by its path relative to it ("sub/" + name for subfolders), with its
// bytes; a folder appears as its path with a trailing "/" and no bytes. An empty journal in the folder
// or a subfolder (the one that stays between changes: nothing unfinished) is left out.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);

}  // namespace kestrow
