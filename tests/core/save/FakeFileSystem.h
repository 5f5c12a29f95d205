#pragma once
// An in-memory file layer for the save store tests, with the failures a phone's disk can show:
// reads that fail for a while or for good, a read-back that differs from what was written,
// failing writes and renames, locked deletes, a folder deleted under the game, and writes that hang
// until the test lets them go. It also holds what a user can leave in place of a file (links,
// pipes, a device that reads without end, folders, files too large to read) and notes every
// operation that real disk would turn into harm: a write through a link, an open that would wait
// on a pipe for good, a read that would never end. Safe to use from the writer thread.

#include "engine/platform/Files.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace brisal::test {

class FakeFileSystem final : public engine::IFileSystem {
public:
    // --- setting up and looking in ------------------------------------------------------------

    /// Puts a file (and its folders) in place.
    void Put(const std::filesystem::path& path, std::string text) {
        std::lock_guard lock(mutex_);
        Place(path, {Node::File, std::move(text)});
    }
    /// Puts a symbolic link to `target` (absolute, or relative to the link's folder) in place.
    void PutLink(const std::filesystem::path& path, const std::filesystem::path& target) {
        std::lock_guard lock(mutex_);
        Place(path, {Node::Link, {}, target.generic_string()});
    }
    /// Puts a named pipe in place: an open for writing, or a read, would wait for good.
    void PutPipe(const std::filesystem::path& path) {
        std::lock_guard lock(mutex_);
        Place(path, {Node::Pipe});
    }
    /// Puts a device that reads as endless zero bytes and swallows writes (as /dev/zero) in place.
    void PutEndlessDevice(const std::filesystem::path& path) {
        std::lock_guard lock(mutex_);
        Place(path, {Node::Endless});
    }
    /// Puts a folder in place.
    void PutDirectory(const std::filesystem::path& path) {
        std::lock_guard lock(mutex_);
        Place(path, {Node::Directory});
    }
    /// Puts a regular file of `size` bytes (zeros, as a sparse file) in place.
    void PutHuge(const std::filesystem::path& path, std::size_t size) {
        std::lock_guard lock(mutex_);
        Place(path, {Node::File, {}, {}, size});
    }
    /// Removes a folder and everything in it, as a user deleting the save folder during play.
    void RemoveTree(const std::filesystem::path& path) {
        std::lock_guard lock(mutex_);
        const std::string key = Key(path);
        for (auto it = entries_.begin(); it != entries_.end();)
            it = it->first == key || IsInside(it->first, key) ? entries_.erase(it) : std::next(it);
    }
    /// The file's text; "<missing>", or what stands there ("<link to T>", "<pipe>", "<device>",
    /// "<folder>", "<N bytes>" for a huge file) when it is no file with a text.
    std::string Text(const std::filesystem::path& path) const {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(Key(path));
        if (it == entries_.end())
            return "<missing>";
        const Entry& entry = it->second;
        switch (entry.node) {
        case Node::File:
            return entry.hugeSize ? "<" + std::to_string(entry.hugeSize) + " bytes>" : entry.text;
        case Node::Link:
            return "<link to " + entry.target + ">";
        case Node::Pipe:
            return "<pipe>";
        case Node::Endless:
            return "<device>";
        case Node::Directory:
            return "<folder>";
        }
        return "<missing>";
    }
    /// True when something (of any kind) stands at `path`.
    bool Has(const std::filesystem::path& path) const {
        std::lock_guard lock(mutex_);
        return entries_.count(Key(path)) > 0;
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
    /// The writes and renames (as Calls() names them) made without waiting for the disk.
    std::vector<std::string> UnflushedCalls() const {
        std::lock_guard lock(mutex_);
        return unflushed_;
    }
    /// What a real disk would have turned into harm ("write through the link P to T", "open of
    /// the pipe P for writing waits for a reader", "read of P never ends", "read of P whole: N
    /// bytes"); empty when nothing was.
    std::vector<std::string> Hazards() const {
        std::lock_guard lock(mutex_);
        return hazards_;
    }

    // --- failures ---------------------------------------------------------------------------------

    /// The next `count` reads of `path` fail with `kind` and the system's `reason` ("Too many open
    /// files"), whatever stands there.
    void FailReads(const std::filesystem::path& path, int count, engine::FileErrorKind kind,
                   std::string reason) {
        std::lock_guard lock(mutex_);
        failReads_[Key(path)] = {count, kind, std::move(reason)};
    }
    /// The next `count` reads of `path` return the file with its first character changed.
    void CorruptReads(const std::filesystem::path& path, int count = 1) {
        std::lock_guard lock(mutex_);
        corruptReads_[Key(path)] = count;
    }
    /// The next `count` writes fail as on a full disk.
    void FailWrites(int count = 1) {
        std::lock_guard lock(mutex_);
        failWrites_ = count;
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
        std::optional<std::string> key = ResolveOrLoop(Key(path));
        const Entry* entry = key ? Find(*key) : nullptr;
        return entry && entry->node != Node::Directory;
    }
    bool DirectoryExists(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        const Entry* entry = Find(Resolve(Key(path)));
        return entry && entry->node == Node::Directory;
    }
    bool IsLink(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        const Entry* entry = Find(Key(path));
        return entry && entry->node == Node::Link;
    }
    engine::Status CreateDirectory(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("mkdir " + Key(path));
        if (const Entry* entry = Find(Resolve(Key(path))); entry && entry->node != Node::Directory)
            return Fail(engine::FileErrorKind::Other,
                        "cannot create directory '" + Key(path) + "': File exists");
        for (std::filesystem::path folder = Key(path); !folder.empty() && folder != folder.root_path();
             folder = folder.parent_path())
            entries_.try_emplace(folder.generic_string(), Entry{Node::Directory});
        return {};
    }
    engine::Result<std::string> ReadAllText(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("read " + Key(path));
        if (auto failed = InjectedReadFailure(Key(path)))
            return *failed;
        const std::string key = Resolve(Key(path));
        Entry* entry = Find(key);
        if (!entry)
            return Fail(engine::FileErrorKind::NotFound, "cannot open '" + Key(path) + "': No such file");
        switch (entry->node) {
        case Node::Pipe:
            hazards_.push_back("read of the pipe " + key + " waits for a writer");
            return Fail(engine::FileErrorKind::Other, "cannot read '" + key + "': a pipe");
        case Node::Endless:
            hazards_.push_back("read of " + key + " never ends");
            return Fail(engine::FileErrorKind::Other, "cannot read '" + key + "': out of memory");
        case Node::Directory:
            return Fail(engine::FileErrorKind::Other, "cannot read '" + key + "': Is a directory");
        default:
            break;
        }
        if (entry->hugeSize)
            hazards_.push_back("read of " + key + " whole: " + std::to_string(entry->hugeSize) + " bytes");
        return ReadFile(Key(path), *entry);
    }
    engine::Result<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                engine::Links links) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("read " + Key(path));
        if (auto failed = InjectedReadFailure(Key(path)))
            return *failed;
        const Entry* at = Find(Key(path));
        if (at && at->node == Node::Link && links == engine::Links::Refuse)
            return Fail(engine::FileErrorKind::NotRegular, "cannot read '" + Key(path) + "': it is a link");
        std::optional<std::string> key = ResolveOrLoop(Key(path));
        if (!key)
            return Fail(engine::FileErrorKind::NotRegular,
                        "cannot read '" + Key(path) + "': a loop of links");
        Entry* entry = Find(*key);
        if (!entry)
            return Fail(engine::FileErrorKind::NotFound, "cannot open '" + Key(path) + "': No such file");
        if (entry->node != Node::File)
            return Fail(engine::FileErrorKind::NotRegular,
                        "cannot read '" + Key(path) + "': it is not a regular file");
        if (std::max(entry->hugeSize, entry->text.size()) > maxBytes)
            return Fail(engine::FileErrorKind::TooLarge, "cannot read '" + Key(path) + "': it is too large");
        return ReadFile(Key(path), *entry);
    }
    engine::Status WriteAllText(const std::filesystem::path& path, std::string_view text) override {
        std::unique_lock lock(mutex_);
        calls_.push_back("write " + Key(path));
        Hold(lock, path);
        const std::string key = Resolve(Key(path));
        if (key != Key(path))
            hazards_.push_back("write through the link " + Key(path) + " to " + key);
        if (Entry* entry = Find(key); entry && entry->node != Node::File) {
            if (entry->node == Node::Pipe) {
                hazards_.push_back("open of the pipe " + key + " for writing waits for a reader");
                return Fail(engine::FileErrorKind::Other, "cannot open '" + key + "': a pipe");
            }
            if (entry->node == Node::Endless)
                return {};
            return Fail(engine::FileErrorKind::Other, "cannot open '" + key + "': Is a directory");
        }
        return Create(key, text);
    }
    engine::Status WriteFreshFile(const std::filesystem::path& path, std::string_view text,
                                  engine::Flush flush) override {
        std::unique_lock lock(mutex_);
        calls_.push_back("write " + Key(path));
        if (flush == engine::Flush::Later)
            unflushed_.push_back("write " + Key(path));
        Hold(lock, path);
        if (Entry* entry = Find(Key(path))) {
            if (entry->node == Node::Directory && HasChildren(Key(path)))
                return Fail(engine::FileErrorKind::Other,
                            "cannot remove '" + Key(path) + "': Directory not empty");
            entries_.erase(Key(path));
        }
        return Create(Key(path), text);
    }
    engine::Status RenameUnflushed(const std::filesystem::path& from, const std::filesystem::path& to) override {
        {
            std::lock_guard lock(mutex_);
            unflushed_.push_back("rename " + Key(from) + " -> " + Key(to));
        }
        return Rename(from, to);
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
        const Entry* entry = Find(Key(path));
        if (!entry)
            return false;
        if (entry->node == Node::Directory && HasChildren(Key(path)))
            return Fail(engine::FileErrorKind::Other,
                        "cannot delete '" + Key(path) + "': Directory not empty");
        entries_.erase(Key(path));
        return true;
    }
    // As rename(2): moves whatever stands at `from` (a link itself, not what it leads to; a folder
    // with all in it) and replaces a file or link at `to`.
    engine::Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        std::lock_guard lock(mutex_);
        const std::string source = Key(from), target = Key(to);
        calls_.push_back("rename " + source + " -> " + target);
        if (failRenames_ > 0) {
            --failRenames_;
            return Fail(engine::FileErrorKind::AccessDenied,
                        "cannot rename '" + source + "': Permission denied");
        }
        auto it = entries_.find(source);
        if (it == entries_.end())
            return Fail(engine::FileErrorKind::NotFound, "cannot rename '" + source + "': No such file");
        if (!ParentIsFolder(target))
            return Fail(engine::FileErrorKind::NotFound, "cannot rename to '" + target + "': No such file");
        if (source == target)
            return {};
        const bool movingFolder = it->second.node == Node::Directory;
        if (const Entry* there = Find(target)) {
            if (there->node == Node::Directory && (!movingFolder || HasChildren(target)))
                return Fail(engine::FileErrorKind::Other,
                            "cannot rename to '" + target + "': Is a directory");
            if (there->node != Node::Directory && movingFolder)
                return Fail(engine::FileErrorKind::Other,
                            "cannot rename to '" + target + "': Not a directory");
        }
        std::map<std::string, Entry> moved;
        for (auto e = entries_.begin(); e != entries_.end();) {
            if (e->first == source || IsInside(e->first, source)) {
                moved[target + e->first.substr(source.size())] = std::move(e->second);
                e = entries_.erase(e);
            } else {
                ++e;
            }
        }
        for (auto& [key, entry] : moved)
            entries_[key] = std::move(entry);
        return {};
    }
    engine::Result<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& [key, entry] : entries_)
            if (std::filesystem::path(key).parent_path() == Key(path) && key != Key(path))
                names.push_back(std::filesystem::path(key).filename().string());
        return names;
    }

private:
    enum class Node { File, Link, Pipe, Endless, Directory };
    struct Entry {
        Node node = Node::File;
        std::string text;
        std::string target;       // links
        std::size_t hugeSize = 0; // a file of this many bytes whose text is not kept
    };
    struct ReadFailure {
        int count = 0;
        engine::FileErrorKind kind = engine::FileErrorKind::Other;
        std::string reason;
    };

    static std::string Key(const std::filesystem::path& path) {
        return path.lexically_normal().generic_string();
    }
    static bool IsInside(const std::string& key, const std::string& folder) {
        return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 &&
               key[folder.size()] == '/';
    }
    static engine::FileError Fail(engine::FileErrorKind kind, std::string message) {
        return {kind, std::move(message), 0};
    }

    void Place(const std::filesystem::path& path, Entry entry) {
        for (std::filesystem::path folder = std::filesystem::path(Key(path)).parent_path();
             !folder.empty() && folder != folder.root_path(); folder = folder.parent_path())
            entries_.try_emplace(folder.generic_string(), Entry{Node::Directory});
        entries_[Key(path)] = std::move(entry);
    }
    Entry* Find(const std::string& key) {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const Entry* Find(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool HasChildren(const std::string& folder) const {
        auto it = entries_.lower_bound(folder + "/");
        return it != entries_.end() && IsInside(it->first, folder);
    }
    bool ParentIsFolder(const std::string& key) const {
        std::filesystem::path parent = std::filesystem::path(key).parent_path();
        if (parent.empty() || parent == parent.root_path())
            return true;
        const Entry* entry = Find(Resolve(parent.generic_string()));
        return entry && entry->node == Node::Directory;
    }
    // Where the links at `key` lead (links among its folders are not modelled); nullopt for a loop.
    std::optional<std::string> ResolveOrLoop(std::string key) const {
        for (int hops = 0; hops < 8; ++hops) {
            const Entry* entry = Find(key);
            if (!entry || entry->node != Node::Link)
                return key;
            std::filesystem::path target = entry->target;
            key = Key(target.is_absolute() ? target : std::filesystem::path(key).parent_path() / target);
        }
        return std::nullopt;
    }
    std::string Resolve(const std::string& key) const { return ResolveOrLoop(key).value_or(key); }

    std::optional<engine::FileError> InjectedReadFailure(const std::string& key) {
        auto it = failReads_.find(key);
        if (it == failReads_.end() || it->second.count <= 0)
            return std::nullopt;
        --it->second.count;
        return Fail(it->second.kind, "cannot open '" + key + "' for reading: " + it->second.reason);
    }
    engine::Result<std::string> ReadFile(const std::string& asked, const Entry& entry) {
        std::string text = entry.hugeSize ? std::string() : entry.text;
        if (auto corrupt = corruptReads_.find(asked); corrupt != corruptReads_.end() && corrupt->second > 0) {
            --corrupt->second;
            if (!text.empty())
                text[0] = text[0] == 'X' ? 'Y' : 'X';
        }
        return text;
    }
    void Hold(std::unique_lock<std::mutex>& lock, const std::filesystem::path& path) {
        if (holdWrites_.empty() || Key(path).find(holdWrites_) == std::string::npos)
            return;
        ++heldWriters_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return holdWrites_.empty(); });
        --heldWriters_;
    }
    engine::Status Create(const std::string& key, std::string_view text) {
        if (failWrites_ > 0) {
            --failWrites_;
            return Fail(engine::FileErrorKind::IO, "cannot write '" + key + "': No space left on device");
        }
        if (!ParentIsFolder(key))
            return Fail(engine::FileErrorKind::NotFound,
                        "cannot open '" + key + "' for writing: No such file or directory");
        entries_[key] = Entry{Node::File, std::string(text)};
        return {};
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> calls_;
    std::vector<std::string> unflushed_;
    std::vector<std::string> hazards_;
    std::map<std::string, ReadFailure> failReads_;
    std::map<std::string, int> corruptReads_;
    std::map<std::string, int> lockedDeletes_;
    int failWrites_ = 0;
    int failRenames_ = 0;
    std::string holdWrites_;
    int heldWriters_ = 0;
};

} // namespace brisal::test
