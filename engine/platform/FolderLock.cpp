#include "engine/platform/FolderLock.h"

#include <fmt/format.h>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
FileError LockError(int errorNumber, std::string_view action, const std::filesystem::path& path) {
    return {FileErrorKindFromErrno(errorNumber),
            fmt::format("cannot {} '{}': {}", action, path.string(),
                        std::error_code(errorNumber, std::generic_category()).message()),
            errorNumber};
}
} // namespace

FolderLock::Outcome FolderLock::Take(const std::filesystem::path& folder, FileError& error) {
    if (fd_ >= 0)
        return Outcome::Taken;
    if (Status made = Files::CreateDirectory(folder); !made) {
        error = made.error();
        return Outcome::Failed;
    }
    const std::filesystem::path file = folder / kFileName;
    // Not through a link, and not waiting on a pipe someone left at the name: only a regular file
    // of the folder's own is locked.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = LockError(errno, "open the lock", file);
        return Outcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = {FileErrorKind::NotRegular,
                 fmt::format("cannot lock '{}': it is not a regular file", file.string()), 0};
        return Outcome::Failed;
    }
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK)
            return Outcome::InUse;
        error = LockError(reason, "lock", file);
        return Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Taken;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor of the open file lets the lock go
}

} // namespace engine
