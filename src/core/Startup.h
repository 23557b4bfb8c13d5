#pragma once
// The window-free part of the program's start: the single-instance lock, the program folder and the
// start-up password decision.
#include <QLockFile>
#include <QString>
#include <functional>
#include <optional>

namespace kestrow {

// Keeps a second copy of the program from running. The lock lives in the user's runtime folder (the
// temporary folder when there is none); a lock left behind by a copy that died, or one whose holder
// cannot be read (an empty or damaged file that no running copy holds), is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath = DefaultLockPath());
    ~SingleInstance();  // releases the lock when held

    // True when this copy may run and now holds the lock. Otherwise, when a running copy holds it,
    // beeps and warns that the program is already running; when the lock file cannot be made, says
    // so with the folder's name. The caller then ends without doing anything else.
    bool Claim();
    void Release();
    bool Held() const;

    static QString DefaultLockPath();

private:
    bool HolderReadable() const;
    // Removes a lock file without a readable holder unless a running copy holds it; true when gone.
    bool TakeOverUnreadableLock();

    QLockFile lock_;
};

inline constexpr const char* AlreadyRunningText = "Kestrow.exe は起動されています";

// ProgramDir and DataDir := the folder of the program file with a trailing "/".
void SetProgramFolders(const QString& programFolder);

// What the start-up does with the stored password.
struct PasswordDecision {
    bool goOn = true;                 // false: end at once, silently
    std::optional<QString> storeHash; // replaces a clear stored value in the same ini key
};

// Asks for the password; nullopt when the user cancelled or closed the box.
using AskPassword = std::function<std::optional<QString>()>;

// Decides from "User" "PassWord" (`askSwitch`) and the stored "Password" "Password" value. The
// question comes only when a password is set and the switch is on. A clear value of an older folder
// (compared by its first 20 characters) is replaced by its hash whenever the program goes on.
PasswordDecision DecideStartupPassword(bool askSwitch, const QString& stored, const AskPassword& ask);

// Reads both keys from the program folder's ini (a file that cannot be read gives the defaults, with
// one warning naming it), sets StartupPassword, asks when needed and stores an upgraded hash. False
// when the program must end. Throws KestrowError when the password library cannot check a stored hash.
bool PassStartupPassword(const AskPassword& ask);

}  // namespace kestrow
