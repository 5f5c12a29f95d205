#include "engine/platform/Files.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::string_view ToString(FileErrorKind kind) {
    switch (kind) {
    case FileErrorKind::None:
        return "None";
    case FileErrorKind::NotFound:
        return "NotFound";
    case FileErrorKind::AccessDenied:
        return "AccessDenied";
    case FileErrorKind::IO:
        return "IO";
    case FileErrorKind::NotRegular:
        return "NotRegular";
    case FileErrorKind::TooLarge:
        return "TooLarge";
    case FileErrorKind::Other:
        return "Other";
    }
    return "Other";
}

FileErrorKind FileErrorKindFromErrno(int errorNumber) {
    switch (errorNumber) {
    case 0:
        return FileErrorKind::None;
    case ENOENT:
    case ENOTDIR:
        return FileErrorKind::NotFound;
    case EACCES:
    case EPERM:
        return FileErrorKind::AccessDenied;
    case EIO:
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return FileErrorKind::IO;
    default:
        return FileErrorKind::Other;
    }
}

namespace {

// std::error_code's message is thread-safe, unlike std::strerror; the writes run on worker threads.
// The file is named by its text (a path's native form on this system), so a reader handed a plain
// string never makes a std::filesystem::path for a message it may not need.
FileError MakeError(int errorNumber, std::string_view action, std::string_view path) {
    std::string reason = std::error_code(errorNumber, std::generic_category()).message();
    return {FileErrorKindFromErrno(errorNumber), fmt::format("cannot {} '{}': {}", action, path, reason),
            errorNumber};
}
FileError MakeError(int errorNumber, std::string_view action, const std::filesystem::path& path) {
    return MakeError(errorNumber, action, std::string_view(path.native()));
}

// Closes a descriptor on every way out of a function; Release() hands the close back to the caller.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = other.Release();
        }
        return *this;
    }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

FileError TooLarge(std::string_view path, std::size_t maxBytes) {
    return {FileErrorKind::TooLarge,
            fmt::format("cannot read '{}': it is larger than {} bytes", path, maxBytes), EFBIG};
}

/// Reads an open file to its end after what `text` holds; refused once it passes `maxBytes`, since
/// a file may grow while it is read.
Result<std::string> ReadToEnd(int fd, std::string_view path, std::size_t maxBytes, std::string& text) {
    char buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return MakeError(errno, "read", path);
        }
        if (static_cast<std::size_t>(count) > maxBytes - text.size())
            return TooLarge(path, maxBytes);
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return std::move(text);
}

bool StatPath(const std::filesystem::path& path, struct stat& info) {
    return ::stat(path.c_str(), &info) == 0;
}

FileError NotRegular(std::string_view path, std::string_view what) {
    return {FileErrorKind::NotRegular, fmt::format("cannot read '{}': {}", path, what), 0};
}

// Why an open for reading failed: a path that holds something other than a regular file says so
// (a socket refuses the open, a link refused by O_NOFOLLOW gives ELOOP, as does a loop of links);
// anything else is the system's reason.
FileError OpenFailure(int errorNumber, const std::string& path, Links links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (links == Links::Refuse)
            return NotRegular(path, "it is a link, and links are not followed here");
        if (errorNumber == ELOOP)
            return NotRegular(path, "it is a link that leads round in a loop");
    }
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return NotRegular(path, "it is not a regular file");
    return MakeError(errorNumber, "open for reading", std::string_view(path));
}

// Opens a file for ReadRegularFile: O_NONBLOCK keeps the open of a pipe with no writer from
// waiting; it changes nothing for a regular file, and anything else is refused before the first
// read. The file's size in `bytes`.
Status OpenRegular(const std::string& path, std::size_t maxBytes, Links links, FileDescriptor& file,
                   std::size_t& bytes) {
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    file = FileDescriptor(::open(path.c_str(), flags));
    if (file.Get() < 0)
        return OpenFailure(errno, path, links);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return MakeError(errno, "examine", std::string_view(path));
    if (!S_ISREG(info.st_mode))
        return NotRegular(path, "it is not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return TooLarge(path, maxBytes);
    bytes = static_cast<std::size_t>(info.st_size);
    return {};
}

class RealFileSystem final : public IFileSystem {
public:
    bool Exists(const std::filesystem::path& path) override {
        struct stat info {};
        return StatPath(path, info) && !S_ISDIR(info.st_mode);
    }

    bool DirectoryExists(const std::filesystem::path& path) override {
        struct stat info {};
        return StatPath(path, info) && S_ISDIR(info.st_mode);
    }

    Status CreateDirectory(const std::filesystem::path& path) override {
        std::error_code code;
        std::filesystem::create_directories(path, code);
        if (code)
            return MakeError(code.value(), "create directory", path);
        return {};
    }

    Result<std::string> ReadAllText(const std::filesystem::path& path) override {
        FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (file.Get() < 0)
            return MakeError(errno, "open for reading", path);
        std::string text;
        return ReadToEnd(file.Get(), path.native(), std::numeric_limits<std::size_t>::max(), text);
    }

    Result<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        Links links) override {
        FileDescriptor file(-1);
        std::size_t bytes = 0;
        if (Status opened = OpenRegular(path.native(), maxBytes, links, file, bytes); !opened)
            return opened.error();
        std::string text;
        text.reserve(bytes);
        return ReadToEnd(file.Get(), path.native(), maxBytes, text);
    }

    Status WriteAllText(const std::filesystem::path& path, std::string_view text) override {
        return Write(path, text, true, O_TRUNC);
    }

    // Removing first and creating exclusively without following links: whatever a user left at
    // the name (a link to elsewhere, a pipe, a device) is never opened, and a name that a link
    // takes again between the two steps fails the create instead of being written through.
    Status WriteFreshFile(const std::filesystem::path& path, std::string_view text, Flush flush) override {
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
            return MakeError(errno, "remove", path);
        return Write(path, text, flush == Flush::ToDisk, O_EXCL | O_NOFOLLOW);
    }

    bool IsLink(const std::filesystem::path& path) override {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }

    // `createFlags`: O_TRUNC to write over a file, O_EXCL | O_NOFOLLOW to make a new one.
    Status Write(const std::filesystem::path& path, std::string_view text, bool toDisk, int createFlags) {
        FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | createFlags, 0644));
        if (file.Get() < 0)
            return MakeError(errno, "open for writing", path);
        const char* data = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            ssize_t count = ::write(file.Get(), data, left);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                return MakeError(errno, "write", path);
            }
            data += count;
            left -= static_cast<std::size_t>(count);
        }
        // The save files are read back and verified right after; fsync makes that check mean the disk.
        if (toDisk && ::fsync(file.Get()) != 0 && errno != EINVAL)
            return MakeError(errno, "flush to disk", path);
        if (::close(file.Release()) != 0)
            return MakeError(errno, "close", path);
        return {};
    }

    Result<bool> Delete(const std::filesystem::path& path) override {
        if (std::remove(path.c_str()) == 0)
            return true;
        if (errno == ENOENT)
            return false;
        return MakeError(errno, "delete", path);
    }

    Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return Move(from, to, true);
    }

    Status RenameUnflushed(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return Move(from, to, false);
    }

    Status Move(const std::filesystem::path& from, const std::filesystem::path& to, bool toDisk) {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            int error = errno;
            std::string reason = std::error_code(error, std::generic_category()).message();
            return FileError{
                FileErrorKindFromErrno(error),
                fmt::format("cannot rename '{}' to '{}': {}", from.string(), to.string(), reason), error};
        }
        if (toDisk)
            SyncDirectoryOf(to);
        return {};
    }

    Result<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) override {
        std::error_code code;
        std::filesystem::directory_iterator it(path, code);
        if (code)
            return MakeError(code.value(), "list directory", path);
        std::vector<std::string> names;
        // A failed step leaves the iterator at the end with `code` set.
        for (; it != std::filesystem::directory_iterator(); it.increment(code))
            names.push_back(it->path().filename().string());
        if (code)
            return MakeError(code.value(), "list directory", path);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    // The rename is in place once it returns; syncing the directory only makes it survive a power
    // cut, so a failure here is worth a warning, not a failed rename.
    // The folder is the text before the last slash: `parent_path` splits the whole path into its
    // parts for that, which was most of a save write's own work.
    static void SyncDirectoryOf(const std::filesystem::path& file) {
        const std::string& native = file.native();
        std::size_t slash = native.find_last_of('/');
        std::string directory = slash == std::string::npos ? std::string(".")
                                : slash == 0               ? std::string("/")
                                                           : native.substr(0, slash);
        FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (handle.Get() < 0 || (::fsync(handle.Get()) != 0 && errno != EINVAL)) {
            Log::Warning(MakeError(errno, "sync directory", std::string_view(directory)).message);
        }
    }
};

} // namespace

IFileSystem& Files::Real() {
    static RealFileSystem real;
    return real;
}

bool Files::LeavesFolder(std::string_view relativePath) {
    if (!relativePath.empty() && (relativePath.front() == '/' || relativePath.front() == '\\'))
        return true;
    while (!relativePath.empty()) {
        size_t slash = relativePath.find_first_of("/\\");
        if (relativePath.substr(0, slash) == "..")
            return true;
        relativePath = slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
    }
    return false;
}

bool Files::OpenBinary(const std::filesystem::path& path, std::ifstream& in, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = std::filesystem::exists(path, ec) ? "not a regular file" : "file not found";
        return false;
    }
    in.open(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot be opened: {}", std::strerror(errno));
        return false;
    }
    return true;
}

std::FILE* Files::CreateBinary(const std::filesystem::path& path, std::string& error) {
    auto notRegular = [&] {
        error = fmt::format("cannot write '{}': it is not a regular file", path.string());
        return nullptr;
    };
    // O_NONBLOCK: a pipe without a reader fails the open (ENXIO) instead of waiting for one. No
    // O_TRUNC: a device that opens is refused untouched, and only a regular file is emptied.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    struct stat info {};
    if (file.Get() < 0) {
        const int openError = errno;
        if (StatPath(path, info) && !S_ISREG(info.st_mode))
            return notRegular();
        error = MakeError(openError, "open for writing", path).message;
        return nullptr;
    }
    if (::fstat(file.Get(), &info) != 0) {
        error = MakeError(errno, "examine", path).message;
        return nullptr;
    }
    if (!S_ISREG(info.st_mode))
        return notRegular();
    if (::ftruncate(file.Get(), 0) != 0) {
        error = MakeError(errno, "empty", path).message;
        return nullptr;
    }
    std::FILE* out = ::fdopen(file.Get(), "wb");
    if (!out) {
        error = MakeError(errno, "open for writing", path).message;
        return nullptr;
    }
    file.Release();
    return out;
}

BinaryFile::~BinaryFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool BinaryFile::Open(const std::string& path, std::string& error) {
    // As OpenBinary: what the name leads to must be a regular file, and one that is not there (or
    // cannot be looked at) is "not found".
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "file not found";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot be opened: {}", std::strerror(errno));
        return false;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    size_ = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return true;
}

bool BinaryFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) const {
    auto* bytes = static_cast<char*>(out);
    while (count > 0) {
        const ssize_t got = ::pread(fd_, bytes, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

Status ReadBuffer::Read(const std::string& path, std::size_t maxBytes, Links links) {
    size_ = 0;
    FileDescriptor file(-1);
    std::size_t bytes = 0;
    if (Status opened = OpenRegular(path, maxBytes, links, file, bytes); !opened)
        return opened;
    // One byte beyond the size: the read that finds the end is the one that shows the file did not
    // grow, so a file read whole takes two reads, as the string reader's.
    for (;;) {
        if (capacity_ - size_ == 0 || capacity_ < bytes + 1) {
            const std::size_t wanted = std::max({bytes + 1, capacity_ * 2, std::size_t{4096}});
            auto grown = std::make_unique_for_overwrite<char[]>(wanted);
            if (size_ > 0)
                std::memcpy(grown.get(), bytes_.get(), size_);
            bytes_ = std::move(grown);
            capacity_ = wanted;
        }
        const ssize_t count = ::read(file.Get(), bytes_.get() + size_, capacity_ - size_);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int errorNumber = errno;
            size_ = 0;
            return MakeError(errorNumber, "read", std::string_view(path));
        }
        if (static_cast<std::size_t>(count) > maxBytes - size_) {
            size_ = 0;
            return TooLarge(path, maxBytes);
        }
        size_ += static_cast<std::size_t>(count);
    }
    return {};
}

} // namespace engine
