#pragma once
// The file back end of both stores: "<persistent data>/Serializer/Profile" for the progress and
// "<persistent data>/SerializerSystem/Profile" for the settings.
//
// Write protocol: the text and one line end go to "Profile.back" (flushed to the disk), the file is
// read back and compared with the text by MD5 over its UTF-8 bytes, and only then renamed over
// "Profile" in one atomic step. A kill at any moment leaves "Profile" holding either the old or the
// new text, never a part of one. A write whose check fails removes "Profile.back" and keeps "Profile".
//
// A "Profile" that exists but cannot be read is never overwritten: it is moved aside (to
// "Profile.unreadable", or "Profile.unreadable-2" ... when taken) and the store starts fresh.

#include "core/save/IPlatformSerializer.h"
#include "core/save/SaveFileType.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class IFileSystem;
}

namespace brisal {

class AndroidSerializer final : public IPlatformSerializer {
public:
    /// Retries of a file deletion that fails before the deletion gives up.
    static constexpr int kMaxDeleteRetries = 10;

    /// Serves `saveFileType` under the platform's persistent-data folder on the real disk.
    explicit AndroidSerializer(SaveFileType saveFileType);
    /// Serves `saveFileType` under `fileLocation` through `files`. Creates the folder when missing,
    /// recovers a complete "Profile.back" when "Profile" is missing, or else writes a new file.
    AndroidSerializer(SaveFileType saveFileType, engine::IFileSystem& files,
                      std::filesystem::path fileLocation);

    /// '#'.
    char SplitterEnd() const override;
    /// '%'.
    char SplitterMiddle() const override;
    /// Does nothing.
    void OnScreenshot() override {}
    /// The progress store deletes its file (DeleteAll); the settings store does nothing.
    engine::Routine NewGame() override;
    /// Writes "Init%1#" through the write protocol; `onDone` is not called.
    void CreateNewFile(std::function<void()> onDone) override;
    /// Reads "Profile" (a byte-order mark is dropped); an unreadable file is moved aside and replaced
    /// by a new one. Logs the text read and hands it to `onDone`.
    void ReadSerializedObjectAsync(std::function<void(std::string)> onDone) override;
    /// The write protocol described at the top of this file.
    void WriteSerializedObject(std::string_view buffer, std::function<void(bool)> onFileWritten) override;
    /// Deletes "Profile", retrying every 2 s of real time (game time stopped meanwhile) up to
    /// kMaxDeleteRetries times; the time scale it found is put back after each wait.
    engine::Routine DeleteAll() override;
    /// False once an unreadable file could not be moved aside: the store then keeps to memory.
    bool CanWrite() const override { return canWrite_.load(); }
    /// "AndroidSerializer(GAME, <path of Profile>)".
    std::string Description() const override;

    /// The MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string GetMD5StringHash(std::string_view input);
    /// "Serializer" for GAME, "SerializerSystem" for SETTINGS.
    static std::string FolderName(SaveFileType saveFileType);
    /// True when `text` is a whole store text: after its trailing white space it ends with '#', and
    /// every piece before that is blank or holds a '%'. A file cut short by a crash fails this.
    static bool ReadsAsStoreText(std::string_view text);

    /// The file "Profile".
    const std::filesystem::path& ProfilePath() const { return profilePath_; }
    /// The temporary file "Profile.back".
    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }
    /// The last text read successfully ("" before any).
    const std::string& SerializerBackup() const { return serializerBackup_; }

private:
    bool Write(std::string_view buffer);
    void RecoverOrCreateFile();
    std::string StartFreshAfterUnreadable(const std::string& reason);
    std::filesystem::path FreeAsideName() const;
    void RemoveTemporary();

    const SaveFileType saveFileType_;
    engine::IFileSystem& files_;
    const std::filesystem::path fileLocation_;
    const std::string serializerLocation_;
    const std::filesystem::path profilePath_;
    const std::filesystem::path temporaryPath_;
    std::string serializerBackup_;
    std::atomic<bool> canWrite_{true};
};

} // namespace brisal
