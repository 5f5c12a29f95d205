#pragma once
// The file back end of both stores: "<persistent data>/Serializer/Profile" for the progress and
// "<persistent data>/SerializerSystem/Profile" for the settings.
//
// Write protocol: the text and one line end go to "Profile.back", made afresh (whatever stood at the
// name removed, created without following links, flushed to the disk), the file is read back (only
// as a regular file within kMaxStoreBytes) and compared with the text by MD5 over its UTF-8 bytes,
// and only then renamed over "Profile" in one atomic step: a link in place of "Profile" is replaced,
// never written through. A save folder deleted during play is made again before the write. A kill
// at any moment leaves "Profile" holding either the old or the new text, never a part of one. A
// write whose check fails removes "Profile.back" and keeps "Profile". The one write that does not
// wait for the disk is a new file standing in for a missing, empty or moved-aside "Profile": losing
// it to a power cut leaves what reads as a fresh store again.
//
// A "Profile" that holds something other than a store text (read whole, it does not begin with the
// "Init" entry, holds NUL bytes or is not UTF-8; or it is not a regular file, or is larger than
// kMaxStoreBytes) is never overwritten: it is moved aside (to "Profile.unreadable", or
// "Profile.unreadable-2" ... when taken) and the store starts fresh. An empty "Profile" counts as a
// missing one. A "Profile" whose open or read fails (too many open files, an input/output error, no
// permission) is tried again, kReadAttempts times in all; if it keeps failing, the store plays on
// from memory and leaves the file as it is. "Profile" is read through a link; a store cut short
// inside an entry loses the cut piece (with a warning) and keeps every whole one.

#include "core/save/IPlatformSerializer.h"
#include "core/save/SaveFileType.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class IFileSystem;
struct FileError;
enum class Links;
template <class T>
class Result;
}

namespace brisal {

class AndroidSerializer final : public IPlatformSerializer {
public:
    /// Retries of a file deletion that fails before the deletion gives up.
    static constexpr int kMaxDeleteRetries = 10;
    /// Tries of a read of a store's file that fails (too many open files, an input/output error, no
    /// permission) before the store gives up on the file for this run.
    static constexpr int kReadAttempts = 5;
    /// The pause before the first try again; each later one waits twice as long (150 ms in all).
    static constexpr std::chrono::milliseconds kFirstReadRetryPause{10};
    /// The largest file read as a store; a real store is a few kilobytes.
    static constexpr std::size_t kMaxStoreBytes = 64u * 1024u * 1024u;
    /// The text of a new file, without its line end.
    static constexpr std::string_view kNewFileText = "Init%1#";

    /// Serves `saveFileType` under the platform's persistent-data folder on the real disk.
    explicit AndroidSerializer(SaveFileType saveFileType);
    /// Serves `saveFileType` under `fileLocation` through `files`. Creates the folder when missing,
    /// recovers a complete "Profile.back" when "Profile" is missing, or else writes a new file.
    /// `firstReadRetryPause` 0 tries failing reads again at once (the fuzz target's many runs).
    AndroidSerializer(SaveFileType saveFileType, engine::IFileSystem& files,
                      std::filesystem::path fileLocation,
                      std::chrono::milliseconds firstReadRetryPause = kFirstReadRetryPause);

    /// '#'.
    char SplitterEnd() const override;
    /// '%'.
    char SplitterMiddle() const override;
    /// Does nothing.
    void OnScreenshot() override {}
    /// The progress store forgets the text it read and writes "Init%1#" over its file through the
    /// write protocol (never deleting it first); the settings store does nothing.
    bool NewGame() override;
    /// Writes "Init%1#" through the write protocol, without waiting for the disk (it only ever
    /// stands in for a missing file); `onDone` is not called.
    void CreateNewFile(std::function<void()> onDone) override;
    /// Reads "Profile" (a byte-order mark is dropped, a piece cut short at its end too); a file that
    /// holds no store is moved aside and replaced by a new one, an empty one is replaced as a missing
    /// one is, and one that cannot be read is left alone with the store kept to memory. Logs the
    /// beginning of the text read and hands the text to `onDone`.
    void ReadSerializedObjectAsync(std::function<void(std::string)> onDone) override;
    /// The write protocol described at the top of this file.
    void WriteSerializedObject(std::string_view buffer, std::function<void(bool)> onFileWritten) override;
    /// Deletes "Profile", retrying every 2 s of real time (game time stopped meanwhile) up to
    /// kMaxDeleteRetries times; the time scale it found is put back after each wait.
    engine::Routine DeleteAll() override;
    /// False once a file could not be read, or one that holds no store could not be moved aside:
    /// the store then keeps to memory.
    bool CanWrite() const override { return canWrite_.load(); }
    /// True when "Profile" is gone (deleted, or its folder deleted, during play).
    bool FileIsGone() const override;
    /// Turns the log lines of writes (their text, their failures) on or off.
    void SetWriteLogging(bool on) override { writeLogging_ = on; }
    /// "AndroidSerializer(GAME, <path of Profile>)".
    std::string Description() const override;

    /// The MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string GetMD5StringHash(std::string_view input);
    /// "Serializer" for GAME, "SerializerSystem" for SETTINGS.
    static std::string FolderName(SaveFileType saveFileType);
    /// True when `text` is a whole store text: it reads as a store (below), after its trailing white
    /// space it ends with '#', and every piece before that is blank or holds a '%'. A file cut short
    /// by a crash fails this.
    static bool ReadsAsStoreText(std::string_view text);
    /// Why `text` (a byte-order mark allowed) cannot be a store's text: it holds NUL bytes, is not
    /// UTF-8, or does not begin with the "Init" entry; "" when it can.
    static std::string WhyNotAStoreText(std::string_view text);

    /// The file "Profile".
    const std::filesystem::path& ProfilePath() const { return profilePath_; }
    /// The temporary file "Profile.back".
    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }
    /// The last text read successfully ("" before any).
    const std::string& SerializerBackup() const { return serializerBackup_; }

private:
    /// The write protocol; `toDisk` false leaves the flushes to the system (new files only).
    bool Write(std::string_view buffer, bool toDisk = true);
    bool MakeFolderAgainIfGone();
    /// Reads a store's file, trying again (kReadAttempts in all, a little longer apart each time)
    /// while the failure tells nothing of what the file is.
    engine::Result<std::string> ReadStoreFile(const std::filesystem::path& path, engine::Links links);
    void KeepUnread(const std::filesystem::path& path, const engine::FileError& error);
    void DropCutPiece(std::string& text) const;
    void RecoverOrCreateFile();
    std::string ReadNewFile();
    std::string StartFreshAfterUnreadable(const std::string& reason);
    void LogWriteError(const std::string& message) const;
    std::filesystem::path FreeAsideName() const;
    void RemoveTemporary();

    const SaveFileType saveFileType_;
    engine::IFileSystem& files_;
    const std::filesystem::path fileLocation_;
    const std::string serializerLocation_;
    const std::filesystem::path folderPath_;
    const std::filesystem::path profilePath_;
    const std::filesystem::path temporaryPath_;
    const std::chrono::milliseconds firstReadRetryPause_;
    std::string serializerBackup_;
    std::atomic<bool> canWrite_{true};
    std::atomic<bool> writeLogging_{true};
};

} // namespace brisal
