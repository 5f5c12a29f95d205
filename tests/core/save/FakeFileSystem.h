#pragma once
// An in-memory file layer for the save store tests, with the failures a phone's disk can show:
// unreadable files, a read-back that differs from what was written, failing renames, locked
// deletes, and writes that hang until the test lets them go. Safe to use from the writer thread.

#include "engine/platform/Files.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace brisal::test {

class FakeFileSystem final : public engine::IFileSystem {
public:
    // --- setting up and looking in ------------------------------------------------------------

    /// Puts a file (and its folder) in place.
    void Put(const std::filesystem::path& path, std::string text) {
        std::lock_guard lock(mutex_);
        files_[Key(path)] = std::move(text);
        dirs_.insert(Key(path.parent_path()));
    }
    /// The file's text, or "<missing>".
    std::string Text(const std::filesystem::path& path) const {
        std::lock_guard lock(mutex_);
        auto it = files_.find(Key(path));
        return it == files_.end() ? "<missing>" : it->second;
    }
    /// True when the file is there.
    bool Has(const std::filesystem::path& path) const {
        std::lock_guard lock(mutex_);
        return files_.count(Key(path)) > 0;
    }
    /// Every operation so far, as "write P", "read P", "rename A -> B", "delete P", "mkdir P".
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    /// Forgets the operations so far.
    void ClearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    /// Number of operations so far that start with `prefix`.
    int CountCalls(const std::string& prefix) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& call : calls_)
            n += call.rfind(prefix, 0) == 0;
        return n;
    }

    // --- failures ---------------------------------------------------------------------------------

    /// Reads of the file now at `path` fail with an input/output error (the file keeps this when
    /// renamed; a file written anew is readable).
    void MarkUnreadable(const std::filesystem::path& path) {
        std::lock_guard lock(mutex_);
        unreadable_.insert(Key(path));
    }
    /// The next `count` reads of `path` return the file with its first character changed.
    void CorruptReads(const std::filesystem::path& path, int count = 1) {
        std::lock_guard lock(mutex_);
        corruptReads_[Key(path)] = count;
    }
    /// The next `count` renames fail.
    void FailRenames(int count = 1) {
        std::lock_guard lock(mutex_);
        failRenames_ = count;
    }
    /// The next `count` deletes of `path` fail as a locked file does (an input/output error).
    void LockDeletes(const std::filesystem::path& path, int count) {
        std::lock_guard lock(mutex_);
        lockedDeletes_[Key(path)] = count;
    }
    /// Writes to paths containing `part` wait (after recording the call) until ReleaseWrites.
    void HoldWrites(std::string part = "/") {
        std::lock_guard lock(mutex_);
        holdWrites_ = std::move(part);
    }
    /// Lets held writes go on.
    void ReleaseWrites() {
        {
            std::lock_guard lock(mutex_);
            holdWrites_.clear();
        }
        changed_.notify_all();
    }
    /// Waits until a write is held; false after about 10 s.
    bool WaitForHeldWrite() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return heldWriters_ > 0; });
    }

    // --- IFileSystem --------------------------------------------------------------------------------

    bool Exists(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        return files_.count(Key(path)) > 0;
    }
    bool DirectoryExists(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        return dirs_.count(Key(path)) > 0;
    }
    engine::Status CreateDirectory(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("mkdir " + Key(path));
        dirs_.insert(Key(path));
        return {};
    }
    engine::Result<std::string> ReadAllText(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("read " + Key(path));
        if (unreadable_.count(Key(path)))
            return Fail(engine::FileErrorKind::IO, "cannot read '" + Key(path) + "': Input/output error");
        auto it = files_.find(Key(path));
        if (it == files_.end())
            return Fail(engine::FileErrorKind::NotFound, "cannot open '" + Key(path) + "': No such file");
        std::string text = it->second;
        if (auto corrupt = corruptReads_.find(Key(path));
            corrupt != corruptReads_.end() && corrupt->second > 0) {
            --corrupt->second;
            if (!text.empty())
                text[0] = text[0] == 'X' ? 'Y' : 'X';
        }
        return text;
    }
    engine::Status WriteAllText(const std::filesystem::path& path, std::string_view text) override {
        std::unique_lock lock(mutex_);
        calls_.push_back("write " + Key(path));
        if (!holdWrites_.empty() && Key(path).find(holdWrites_) != std::string::npos) {
            ++heldWriters_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return holdWrites_.empty(); });
            --heldWriters_;
        }
        files_[Key(path)] = std::string(text);
        unreadable_.erase(Key(path));
        return {};
    }
    // The writes that do not wait for the disk are the same writes; they are also noted apart.
    engine::Status WriteAllTextUnflushed(const std::filesystem::path& path, std::string_view text) override {
        NoteUnflushed("write " + Key(path));
        return WriteAllText(path, text);
    }
    engine::Status RenameUnflushed(const std::filesystem::path& from, const std::filesystem::path& to) override {
        NoteUnflushed("rename " + Key(from) + " -> " + Key(to));
        return Rename(from, to);
    }
    /// The writes and renames (as Calls() names them) made without waiting for the disk.
    std::vector<std::string> UnflushedCalls() const {
        std::lock_guard lock(mutex_);
        return unflushed_;
    }
    void NoteUnflushed(std::string call) {
        std::lock_guard lock(mutex_);
        unflushed_.push_back(std::move(call));
    }
    engine::Result<bool> Delete(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("delete " + Key(path));
        if (auto locked = lockedDeletes_.find(Key(path));
            locked != lockedDeletes_.end() && locked->second > 0) {
            --locked->second;
            return Fail(engine::FileErrorKind::IO,
                        "cannot delete '" + Key(path) + "': Device or resource busy");
        }
        unreadable_.erase(Key(path));
        return files_.erase(Key(path)) > 0;
    }
    engine::Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("rename " + Key(from) + " -> " + Key(to));
        if (failRenames_ > 0) {
            --failRenames_;
            return Fail(engine::FileErrorKind::AccessDenied,
                        "cannot rename '" + Key(from) + "': Permission denied");
        }
        auto it = files_.find(Key(from));
        if (it == files_.end())
            return Fail(engine::FileErrorKind::NotFound, "cannot rename '" + Key(from) + "': No such file");
        files_[Key(to)] = std::move(it->second);
        files_.erase(it);
        unreadable_.erase(Key(to));
        if (unreadable_.erase(Key(from)) > 0)
            unreadable_.insert(Key(to));
        return {};
    }
    engine::Result<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& [file, text] : files_)
            if (std::filesystem::path(file).parent_path() == path)
                names.push_back(std::filesystem::path(file).filename().string());
        return names;
    }

private:
    static std::string Key(const std::filesystem::path& path) {
        return path.lexically_normal().generic_string();
    }
    static engine::FileError Fail(engine::FileErrorKind kind, std::string message) {
        return {kind, std::move(message), 0};
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::string> files_;
    std::set<std::string> dirs_;
    std::vector<std::string> calls_;
    std::vector<std::string> unflushed_;
    std::set<std::string> unreadable_;
    std::map<std::string, int> corruptReads_;
    std::map<std::string, int> lockedDeletes_;
    int failRenames_ = 0;
    std::string holdWrites_;
    int heldWriters_ = 0;
};

} // namespace brisal::test
