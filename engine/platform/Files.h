#pragma once
// File access with errors as values: every failure names the path and the system's reason, and tells
// input/output failures (a full or read-only disk, a busy file) apart from a missing file or a refusal.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// What kind of failure a file operation met. NotRegular and TooLarge are the refusals of
/// ReadRegularFile: what stands at the path is not a regular file (a directory, a pipe, a device, or a
/// link that is not followed), or is larger than asked for. Both are facts about the path, not
/// failures that a later try could mend.
enum class FileErrorKind { None, NotFound, AccessDenied, IO, NotRegular, TooLarge, Other };

/// Name of a kind ("None", "NotFound", "AccessDenied", "IO", "NotRegular", "TooLarge", "Other").
std::string_view ToString(FileErrorKind kind);
/// Sorts a POSIX errno value into a kind.
FileErrorKind FileErrorKindFromErrno(int errorNumber);

/// A failed file operation.
struct FileError {
    /// The kind of failure.
    FileErrorKind kind = FileErrorKind::Other;
    /// Readable text naming the operation, the path and the system's reason.
    std::string message;
    /// The errno value behind the failure, 0 when there was none.
    int errorNumber = 0;
};

/// Either a value or the FileError that prevented it.
template <class T>
class Result {
public:
    /// A success holding `value`.
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    /// A failure.
    Result(FileError error) : data_(std::in_place_index<1>, std::move(error)) {}

    /// True when the operation succeeded.
    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    /// The value; only valid when ok().
    const T& value() const& { return std::get<0>(data_); }
    /// The value; only valid when ok().
    T& value() & { return std::get<0>(data_); }
    /// The value moved out; only valid when ok().
    T&& value() && { return std::get<0>(std::move(data_)); }
    /// The failure; only valid when !ok().
    const FileError& error() const { return std::get<1>(data_); }

private:
    std::variant<T, FileError> data_;
};

/// Success without a value, or a failure.
template <>
class Result<void> {
public:
    /// A success.
    Result() = default;
    /// A failure.
    Result(FileError error) : error_(std::move(error)) {}

    /// True when the operation succeeded.
    bool ok() const { return error_.kind == FileErrorKind::None; }
    explicit operator bool() const { return ok(); }
    /// The failure; kind None when ok().
    const FileError& error() const { return error_; }

private:
    FileError error_{FileErrorKind::None, {}, 0};
};

/// Outcome of an operation that gives nothing back.
using Status = Result<void>;

/// Whether a read follows a symbolic link at the path itself (links among its folders are followed).
enum class Links { Follow, Refuse };

/// Whether a write waits for the disk (fsync) before it returns.
enum class Flush { ToDisk, Later };

/// The file operations, as an interface so that a caller can be handed a fake file layer in tests.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    /// True when `path` names something that is not a directory (a file, a device).
    virtual bool Exists(const std::filesystem::path& path) = 0;
    /// True when `path` names a directory.
    virtual bool DirectoryExists(const std::filesystem::path& path) = 0;
    /// Creates `path` and any missing parents; an existing directory is a success.
    virtual Status CreateDirectory(const std::filesystem::path& path) = 0;
    /// The whole file's bytes, unchanged (UTF-8 stays as it is, a byte-order mark included).
    virtual Result<std::string> ReadAllText(const std::filesystem::path& path) = 0;
    /// Like ReadAllText, for files that may be anything a user left in their place: only a regular
    /// file is read (a pipe or a device is refused without blocking, kind NotRegular), and one larger
    /// than `maxBytes` is refused (kind TooLarge). With Links::Refuse a link at `path` is refused
    /// (NotRegular) instead of followed.
    virtual Result<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                Links links) = 0;
    /// Creates or truncates the file and writes `text`; flushed to the disk (fsync) before it closes.
    virtual Status WriteAllText(const std::filesystem::path& path, std::string_view text) = 0;
    /// Writes `text` as a new file of this program's own: whatever stands at `path` goes first (a
    /// file, a link, a pipe, an empty folder; a folder with something in it is a failure), and the
    /// new file is created exclusively without following links, so nothing is ever written through
    /// the name to somewhere else, nor does the open wait on a pipe. Flush::Later returns once the
    /// system holds the text: for a file whose loss in a power cut costs nothing.
    virtual Status WriteFreshFile(const std::filesystem::path& path, std::string_view text, Flush flush) = 0;
    /// True when `path` itself is a symbolic link (whether or not it leads anywhere).
    virtual bool IsLink(const std::filesystem::path& path) = 0;
    /// Removes a file (or an empty directory); the value is false when there was nothing to remove,
    /// which still counts as success.
    virtual Result<bool> Delete(const std::filesystem::path& path) = 0;
    /// Renames `from` to `to`, atomically replacing any file at `to`, then syncs the directory of `to`.
    virtual Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// As Rename, without syncing the directory (for the same kind of file as Flush::Later).
    /// The default syncs it.
    virtual Status RenameUnflushed(const std::filesystem::path& from, const std::filesystem::path& to) {
        return Rename(from, to);
    }
    /// The names (not paths) of the entries in a directory, sorted.
    virtual Result<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) = 0;
};

/// The real file system, through static calls.
class Files {
public:
    /// The implementation that works on the real disk.
    static IFileSystem& Real();

    /// See IFileSystem::Exists.
    static bool Exists(const std::filesystem::path& path) { return Real().Exists(path); }
    /// See IFileSystem::DirectoryExists.
    static bool DirectoryExists(const std::filesystem::path& path) { return Real().DirectoryExists(path); }
    /// See IFileSystem::CreateDirectory.
    static Status CreateDirectory(const std::filesystem::path& path) { return Real().CreateDirectory(path); }
    /// See IFileSystem::ReadAllText.
    static Result<std::string> ReadAllText(const std::filesystem::path& path) {
        return Real().ReadAllText(path);
    }
    /// See IFileSystem::ReadRegularFile.
    static Result<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                               Links links = Links::Follow) {
        return Real().ReadRegularFile(path, maxBytes, links);
    }
    /// See IFileSystem::WriteAllText.
    static Status WriteAllText(const std::filesystem::path& path, std::string_view text) {
        return Real().WriteAllText(path, text);
    }
    /// See IFileSystem::WriteFreshFile.
    static Status WriteFreshFile(const std::filesystem::path& path, std::string_view text, Flush flush) {
        return Real().WriteFreshFile(path, text, flush);
    }
    /// See IFileSystem::IsLink.
    static bool IsLink(const std::filesystem::path& path) { return Real().IsLink(path); }
    /// See IFileSystem::Delete.
    static Result<bool> Delete(const std::filesystem::path& path) { return Real().Delete(path); }
    /// See IFileSystem::Rename.
    static Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
        return Real().Rename(from, to);
    }
    /// See IFileSystem::ListDirectory.
    static Result<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) {
        return Real().ListDirectory(path);
    }
    /// True when a path relative to a folder would leave it: an absolute path, or one with a ".."
    /// part ("/" and "\\" both separate parts).
    static bool LeavesFolder(std::string_view relativePath);
    /// Opens a regular file for binary reading from the real disk; false with `error` set ("file not
    /// found", "not a regular file", "cannot be opened: <reason>") when it cannot.
    static bool OpenBinary(const std::filesystem::path& path, std::ifstream& in, std::string& error);
    /// Opens a file of the real disk for binary writing, created or emptied, when what stands at
    /// the path is a regular file or nothing: a pipe, a device or a folder is refused ("cannot
    /// write 'PATH': it is not a regular file") without waiting on it, as ReadRegularFile refuses
    /// them. Null with `error` set when it cannot; the caller closes the file.
    static std::FILE* CreateBinary(const std::filesystem::path& path, std::string& error);
};

/// A regular file of the real disk opened to read bytes at given places (a picture's or a sound's
/// header): one open and plain reads, without a stream's set-up or a path split into its parts.
class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    /// Opens the file at `path`; false with `error` set as Files::OpenBinary sets it ("file not
    /// found", "not a regular file", "cannot be opened: <reason>").
    bool Open(const std::string& path, std::string& error);
    /// The file's size in bytes, as it was when opened.
    std::uint64_t Size() const { return size_; }
    /// Reads exactly `count` bytes at `offset`; false when the file ends first or the read fails.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t count) const;

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

/// Whole files read one after another into one buffer, grown to the largest read and kept: a text
/// that is parsed and then dropped (a JSON asset) needs no string of its own, and its bytes are
/// not copied on their way in.
class ReadBuffer {
public:
    /// Reads the file at `path` as Files::ReadRegularFile does, with the same refusals and
    /// messages; on success Text() holds its bytes until the next Read.
    Status Read(const std::string& path, std::size_t maxBytes, Links links = Links::Follow);
    /// The bytes of the last file read.
    std::string_view Text() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

} // namespace engine
