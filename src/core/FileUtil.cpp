#include "FileUtil.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kestrow {

namespace FileUtil {

QString resolve(const QString& dir, const QString& name) {
    const QString direct = dir + name;
    if (QFileInfo::exists(direct)) return direct;
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries = d.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir + entry;
    }
    return direct;
}

QString resolvePath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return resolve(QString(), path);
    return resolve(path.left(slash + 1), path.mid(slash + 1));
}

bool existsIn(const QString& dir, const QString& name) { return QFileInfo::exists(resolve(dir, name)); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("%1 を読み込めません").arg(QDir::toNativeSeparators(path)));
    return f.readAll();
}

void writeAtomic(const QString& path, const QByteArray& content) {
    QSaveFile f(path);
    const QString fail = QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(path));
    if (!f.open(QIODevice::WriteOnly)) throw IoError(fail);
    // A short write may still be buffered: the flush shows it, before the rename puts a cut file in place.
    if (f.write(content) != content.size() || !f.flush()) {
        f.cancelWriting();
        throw IoError(fail);
    }
    if (!f.commit()) throw IoError(fail);
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString withSlash(const QString& folder) {
    if (folder.isEmpty()) return folder;
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
    return f == QStringLiteral("/") ? f : f + QLatin1Char('/');
}

}  // namespace FileUtil

}  // namespace kestrow
