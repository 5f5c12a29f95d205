#pragma once
// An advisory lock on a folder, held while the object lives: an exclusive flock on a ".lock" file
// in it, so that a second program given the same folder learns at once that it is in use instead
// of writing over the first one's files. The system drops the lock with the process however it
// ends (a crash or a kill too), so a stale ".lock" file never keeps a folder locked.

#include "engine/platform/Files.h"

#include <filesystem>

namespace engine {

class FolderLock {
public:
    /// The name of the lock's file in the folder.
    static constexpr const char* kFileName = ".lock";

    /// What came of a try to take the lock.
    enum class Outcome { Taken, InUse, Failed };

    /// Takes the lock on `folder`, made first when missing, without waiting: InUse when another
    /// holds it, Failed (with `error` set) when the lock's file cannot be made or locked.
    Outcome Take(const std::filesystem::path& folder, FileError& error);

    FolderLock() = default;
    /// Lets the lock go.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace engine
