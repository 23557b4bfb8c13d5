/*
 * Reads a folder tree into a sorted map of relative paths and bytes, so that two states can be
 * compared with a plain ==.
 */
#include "FolderSnapshot.h"

#include "FolderTransaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace kestrow {

QMap<QString, QByteArray> FolderSnapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = root.relativeFilePath(info.filePath());
        // A link to a folder also lands here and is listed like a folder, but the iterator does
        // not follow it.
        if (info.isDir()) {
            files.insert(relative + QLatin1Char('/'), QByteArray());
            continue;
        }
        // The empty journal that stays between changes, and the folder's lock file, are no change of
        // the folder.
        if ((info.fileName() == JournalFileName || info.fileName() == FolderLockFileName) && info.isFile() &&
            !info.isSymLink() && info.size() == 0)
            continue;
        QFile f(info.filePath());
        // The marker keeps an unreadable file in the map, distinct from a missing or an empty one.
        files.insert(relative, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

}  // namespace kestrow
