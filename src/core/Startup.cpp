#include "Startup.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "Settings.h"
#include "SettingKeys.h"
#include "Messages.h"
#include "PasswordHash.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace kestrow {

SingleInstance::SingleInstance(const QString& lockPath) : lock_(lockPath) {
    // Never stale by age: the program runs for hours. A holder that has died is detected by its
    // process id and its lock removed.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Claim() {
    if (lock_.tryLock(0)) return true;
    if (lock_.error() == QLockFile::LockFailedError && TakeOverUnreadableLock() && lock_.tryLock(0)) return true;
    if (lock_.error() == QLockFile::LockFailedError) {
        Msg().beep();
        ShowWarning(QString::fromUtf8(AlreadyRunningText));
        return false;
    }
    // The lock file cannot be made: a folder that cannot be written, a full disk.
    QString folder = FileUtil::folderOf(lock_.fileName());
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    ShowError(QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(folder)));
    return false;
}

bool SingleInstance::HolderReadable() const {
    qint64 pid = 0;
    QString host, program;
    return lock_.getLockInfo(&pid, &host, &program);
}

// A copy holds its lock file open and locked from the moment it makes it, so the removal fails
// while one runs, even before it has written its process id. The removal takes the same guard as
// the lock's own removal of a dead copy's lock, so that two starting copies cannot both go on.
bool SingleInstance::TakeOverUnreadableLock() {
    if (HolderReadable()) return false;
    QLockFile guard(lock_.fileName() + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0)) return false;
    if (HolderReadable()) return false;
    return lock_.removeStaleLockFile();
}

void SingleInstance::Release() {
    if (lock_.isLocked()) lock_.unlock();
}

bool SingleInstance::Held() const { return lock_.isLocked(); }

QString SingleInstance::DefaultLockPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty() && QDir(folder).exists())
        return FileUtil::withSlash(folder) + QStringLiteral("Kestrow.hPrevInst.lock");
    // The temporary folder is shared by every user: the name carries the user's id.
    return FileUtil::withSlash(QDir::tempPath()) + QStringLiteral("Kestrow.hPrevInst.%1.lock").arg(getuid());
}

void SetProgramFolders(const QString& programFolder) {
    ProgramDir = FileUtil::withSlash(programFolder);
    DataDir = ProgramDir;
}

PasswordDecision DecideStartupPassword(bool askSwitch, const QString& stored, const AskPassword& ask) {
    PasswordDecision d;
    if (IsNoPassword(stored)) return d;
    const bool clear = !IsPasswordHash(stored);
    if (askSwitch) {
        const std::optional<QString> entered = ask ? ask() : std::nullopt;
        if (!entered || !CheckStartupPassword(stored, *entered)) {
            d.goOn = false;
            return d;
        }
    }
    if (clear) d.storeHash = HashStartupPassword(stored.left(MaxPasswordLength));
    return d;
}

bool PassStartupPassword(const AskPassword& ask) {
    const UnreadableIniGivesDefaults defaults;
    const bool askSwitch = Ini::PasswordSwitch();
    const QString stored = Ini::StoredPassword();
    StartupPassword = IsPasswordHash(stored) ? stored : stored.left(MaxPasswordLength);
    const PasswordDecision d = DecideStartupPassword(askSwitch, stored, ask);
    if (!d.goOn) return false;
    if (d.storeHash) {
        // The password was right: a folder that cannot be written does not keep the user out.
        try {
            Ini::writeProgString(Ini::Key::StoredPassword, *d.storeHash);
            StartupPassword = *d.storeHash;
        } catch (const KestrowError& e) {
            ShowError(e.message());
        }
    }
    return true;
}

}  // namespace kestrow
