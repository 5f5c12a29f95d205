#include "core/save/AndroidSerializer.h"

#include "core/save/LogExcerpt.h"
#include "core/save/SerializerAPI.h"

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "engine/platform/Platform.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace brisal {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsWhiteSpace);
}

// Characters, not bytes, as the log lines have always counted: UTF-8 continuation bytes do not count.
// Every byte but UTF-8's continuation bytes (10xxxxxx) starts a character. Counted 32 bytes at a
// time: the log line of every write counts the whole text, which byte by byte was a third of a write.
std::size_t CharacterCount(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    // A continuation byte's bit 7 set and bit 6 clear (the shift brings each byte's bit 6 under its
    // bit 7), moved to the byte's bit 0.
    auto flags = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        return (word & ~(word << 1) & kHighBits) >> 7;
    };
    // Four words' flags sum to at most 4 a byte; the multiplication sums the eight bytes (at most
    // 32) into the top one.
    auto count = [](std::uint64_t sum) { return static_cast<std::size_t>((sum * 0x0101010101010101ull) >> 56); };
    std::size_t continuations = 0;
    std::size_t i = 0;
    for (; i + 32 <= text.size(); i += 32)
        continuations += count(flags(i) + flags(i + 8) + flags(i + 16) + flags(i + 24));
    for (; i + 8 <= text.size(); i += 8)
        continuations += count(flags(i));
    for (; i < text.size(); ++i)
        continuations += (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 ? 1 : 0;
    return text.size() - continuations;
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// A read refused for what stands at the path (nothing, no regular file, too large) tells what the
// file is. Any other failure (too many open files, an input/output error, no permission) tells
// nothing of what it holds, which may be the progress.
bool TellsWhatTheFileIs(engine::FileErrorKind kind) {
    return kind == engine::FileErrorKind::NotFound || kind == engine::FileErrorKind::NotRegular ||
           kind == engine::FileErrorKind::TooLarge;
}

// Puts the time scale back however the wait ends (the routine may die with its host).
class TimeScaleRestore {
public:
    explicit TimeScaleRestore(float found) : found_(found) {}
    ~TimeScaleRestore() {
        if (engine::Engine::TryCurrent())
            engine::Time::SetTimeScale(found_);
    }
    TimeScaleRestore(const TimeScaleRestore&) = delete;
    TimeScaleRestore& operator=(const TimeScaleRestore&) = delete;

private:
    float found_;
};

} // namespace

AndroidSerializer::AndroidSerializer(SaveFileType saveFileType)
    : AndroidSerializer(saveFileType, engine::Files::Real(), engine::Platform::persistentDataPath()) {}

AndroidSerializer::AndroidSerializer(SaveFileType saveFileType, engine::IFileSystem& files,
                                     std::filesystem::path fileLocation,
                                     std::chrono::milliseconds firstReadRetryPause)
    : saveFileType_(saveFileType), files_(files), fileLocation_(std::move(fileLocation)),
      serializerLocation_(FolderName(saveFileType)),
      folderPath_(fileLocation_ / serializerLocation_), profilePath_(folderPath_ / "Profile"),
      temporaryPath_(folderPath_ / "Profile.back"), firstReadRetryPause_(firstReadRetryPause) {
    if (!files_.DirectoryExists(folderPath_)) {
        if (engine::Status created = files_.CreateDirectory(folderPath_); !created)
            engine::Log::Error("[IOSSerializer] {}", created.error().message);
    }
    // A folder in its place is set aside by the read; a link that leads nowhere holds nothing.
    if (!files_.Exists(profilePath_) && !files_.DirectoryExists(profilePath_))
        RecoverOrCreateFile();
}

char AndroidSerializer::SplitterEnd() const {
    return SaveText::kSplitterEnd;
}

char AndroidSerializer::SplitterMiddle() const {
    return SaveText::kSplitterMiddle;
}

std::string AndroidSerializer::FolderName(SaveFileType saveFileType) {
    return saveFileType == SaveFileType::SETTINGS ? "SerializerSystem" : "Serializer";
}

std::string AndroidSerializer::Description() const {
    return fmt::format("AndroidSerializer({}, {})", ToString(saveFileType_), profilePath_.string());
}

std::string AndroidSerializer::GetMD5StringHash(std::string_view input) {
    return engine::Md5Hex(input);
}

std::string AndroidSerializer::WhyNotAStoreText(std::string_view text) {
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    if (text.find('\0') != std::string_view::npos)
        return "it holds NUL bytes";
    if (!IsUtf8(text))
        return "it is not UTF-8 text";
    std::string_view first = text.substr(0, text.find(SaveText::kSplitterEnd));
    if (SaveText::KeyPart(first) != "Init")
        return "it does not begin with the \"Init\" entry";
    return {};
}

bool AndroidSerializer::ReadsAsStoreText(std::string_view text) {
    if (!WhyNotAStoreText(text).empty())
        return false;
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    text = TrimEnd(text);
    if (text.empty() || text.back() != SaveText::kSplitterEnd)
        return false;
    text.remove_suffix(1);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(SaveText::kSplitterEnd, start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (!IsBlank(piece) && piece.find(SaveText::kSplitterMiddle) == std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

engine::Result<std::string> AndroidSerializer::ReadStoreFile(const std::filesystem::path& path,
                                                             engine::Links links) {
    for (int attempt = 1;; ++attempt) {
        engine::Result<std::string> read = files_.ReadRegularFile(path, kMaxStoreBytes, links);
        if (read || TellsWhatTheFileIs(read.error().kind) || attempt == kReadAttempts)
            return read;
        std::this_thread::sleep_for(firstReadRetryPause_ * (1 << (attempt - 1)));
    }
}

// Writing would replace a file that may hold the progress and could not be read this time; it is
// left for the next run, and this one plays on from memory.
void AndroidSerializer::KeepUnread(const std::filesystem::path& path, const engine::FileError& error) {
    canWrite_ = false;
    engine::Log::Error("[IOSSerializer] {} cannot be read ({}) after {} tries; this store keeps its saves "
                       "in memory only and leaves the file as it is",
                       path.string(), error.message, kReadAttempts);
}

// A "Profile.back" without a "Profile" is what a crash between the two steps of an older replace
// (delete, then rename) leaves behind; its text was complete and checked, so it is the progress.
// Only a regular file of the store's own is taken: a link there is never followed.
void AndroidSerializer::RecoverOrCreateFile() {
    if (files_.Exists(temporaryPath_)) {
        engine::Result<std::string> left = ReadStoreFile(temporaryPath_, engine::Links::Refuse);
        if (!left && !TellsWhatTheFileIs(left.error().kind)) {
            KeepUnread(temporaryPath_, left.error());
            return;
        }
        if (left && ReadsAsStoreText(left.value())) {
            if (engine::Status moved = files_.Rename(temporaryPath_, profilePath_); moved) {
                engine::Log::Warning("[IOSSerializer] {} was missing; recovered it from {}",
                                     profilePath_.string(), temporaryPath_.string());
                return;
            } else {
                // Writing a new file would go through the temporary file and lose the text in it.
                canWrite_ = false;
                engine::Log::Error("[IOSSerializer] {}; this store keeps its saves in memory only",
                                   moved.error().message);
                return;
            }
        } else {
            engine::Log::Warning("[IOSSerializer] {} is missing and {} holds no whole save text; "
                                 "starting a new file",
                                 profilePath_.string(), temporaryPath_.string());
        }
    }
    CreateNewFile({});
}

// Only ever in place of a missing, empty or moved-aside "Profile": a power cut that loses this
// file leaves what the next start reads as a fresh store, which is what the file holds, so the
// write does not wait for the disk (it would hold up the first frame). Saves and the progress
// wipe always do.
void AndroidSerializer::CreateNewFile(std::function<void()> /*onDone*/) {
    Write(kNewFileText, false);
}

// Only a file read whole is judged by what it holds. "Profile" is read through a link (a player
// may keep the store elsewhere); the write puts a file of the store's own in the link's place.
void AndroidSerializer::ReadSerializedObjectAsync(std::function<void(std::string)> onDone) {
    std::string text;
    engine::Result<std::string> read = ReadStoreFile(profilePath_, engine::Links::Follow);
    if (read) {
        text = std::move(read).value();
        // Judged as read: a second byte-order mark is no part of a store.
        const std::string why = WhyNotAStoreText(text);
        if (text.starts_with(kByteOrderMark))
            text.erase(0, kByteOrderMark.size());
        if (IsBlank(text)) {
            engine::Log::Warning("[IOSSerializer] {} is empty; starting a new file", profilePath_.string());
            RecoverOrCreateFile();
            text = ReadNewFile();
        } else if (!why.empty()) {
            text = StartFreshAfterUnreadable(why);
        } else {
            if (files_.IsLink(profilePath_))
                engine::Log::Warning(
                    "[IOSSerializer] {} is a link; the store is read through it, and its first "
                    "write puts a file of its own in the link's place, leaving what the link "
                    "leads to as it is",
                    profilePath_.string());
            DropCutPiece(text);
            serializerBackup_ = text;
        }
    } else if (!TellsWhatTheFileIs(read.error().kind)) {
        KeepUnread(profilePath_, read.error());
        text = serializerBackup_;
    } else if (read.error().kind != engine::FileErrorKind::NotFound) {
        text = StartFreshAfterUnreadable(read.error().message); // a folder, a pipe, a device, too large
    } else {
        if (canWrite_) // else its reason has been told
            engine::Log::Error("[IOSSerializer] {}; starting from the last text read", read.error().message);
        text = serializerBackup_;
    }
    engine::Log::Info("[IOSSerializer] Read {} bytes from {}.\n{}", CharacterCount(text),
                      profilePath_.string(), LogExcerpt(text));
    if (onDone)
        onDone(std::move(text));
}

// The part after the last '#' is the file's line end; anything more is an entry cut short (a full
// disk, a copy broken off). Kept, it would stay in every later save as a piece of its own, or, with
// its '%', come back as an entry with a cut value.
void AndroidSerializer::DropCutPiece(std::string& text) const {
    std::size_t lastEnd = text.rfind(SaveText::kSplitterEnd);
    std::size_t start = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    std::string_view cut = std::string_view(text).substr(start);
    if (IsBlank(cut))
        return;
    engine::Log::Warning("[IOSSerializer] {} ends inside an entry; dropping its cut piece '{}'",
                         profilePath_.string(), LogExcerpt(cut));
    text.erase(start);
}

// The file just written holds the new text; if it cannot be read back, the store starts from the
// new text all the same, so that a fresh start never comes back with an old text.
std::string AndroidSerializer::ReadNewFile() {
    engine::Result<std::string> again =
        files_.ReadRegularFile(profilePath_, kMaxStoreBytes, engine::Links::Refuse);
    if (!again || !WhyNotAStoreText(again.value()).empty()) {
        if (!again)
            engine::Log::Error("[IOSSerializer] {}", again.error().message);
        serializerBackup_.clear();
        return std::string(kNewFileText);
    }
    std::string text = std::move(again).value();
    if (text.starts_with(kByteOrderMark)) // a file recovered in place of an empty one
        text.erase(0, kByteOrderMark.size());
    serializerBackup_ = text;
    return text;
}

std::filesystem::path AndroidSerializer::FreeAsideName() const {
    std::filesystem::path aside = profilePath_;
    aside += ".unreadable";
    for (int n = 2; files_.Exists(aside) || files_.DirectoryExists(aside) || files_.IsLink(aside); ++n) {
        aside = profilePath_;
        aside += fmt::format(".unreadable-{}", n);
    }
    return aside;
}

// The settings pages save at every start, so writing over an unreadable file would lose it at once.
std::string AndroidSerializer::StartFreshAfterUnreadable(const std::string& reason) {
    std::filesystem::path aside = FreeAsideName();
    engine::Status moved = files_.Rename(profilePath_, aside);
    if (!moved) {
        canWrite_ = false;
        engine::Log::Error("[IOSSerializer] {} cannot be read ({}) nor moved aside to {} ({}); "
                           "this store keeps its saves in memory only",
                           profilePath_.string(), reason, aside.string(), moved.error().message);
        return serializerBackup_;
    }
    engine::Log::Error("[IOSSerializer] {} cannot be read ({}); moved it aside to {} and "
                       "starting a new file",
                       profilePath_.string(), reason, aside.string());
    CreateNewFile({});
    return ReadNewFile();
}

void AndroidSerializer::WriteSerializedObject(std::string_view buffer,
                                              std::function<void(bool)> onFileWritten) {
    bool written = Write(buffer);
    if (onFileWritten)
        onFileWritten(written);
}

void AndroidSerializer::LogWriteError(const std::string& message) const {
    if (writeLogging_.load())
        engine::Log::Error(message);
}

// A folder there is the user's, never a file of ours.
void AndroidSerializer::RemoveTemporary() {
    if (files_.DirectoryExists(temporaryPath_))
        return;
    if (engine::Result<bool> removed = files_.Delete(temporaryPath_); !removed)
        LogWriteError(fmt::format("[IOSSerializer] {}", removed.error().message));
}

// The save folder deleted during play (by the player, by a cleaning app) is made again: the store
// in memory is whole, and without a folder every later write would fail.
bool AndroidSerializer::MakeFolderAgainIfGone() {
    if (files_.DirectoryExists(folderPath_))
        return true;
    if (engine::Status made = files_.CreateDirectory(folderPath_); !made) {
        LogWriteError(fmt::format("[IOSSerializer] {}", made.error().message));
        return false;
    }
    engine::Log::Warning("[IOSSerializer] The folder {} was gone; made it again", folderPath_.string());
    return true;
}

bool AndroidSerializer::FileIsGone() const {
    return !files_.Exists(profilePath_);
}

// The temporary file is always made afresh (whatever stands at its name removed first, created
// without following links) and read back only as a regular file within kMaxStoreBytes: a link
// there would be written through and renamed into "Profile", a pipe would hold the writer for good
// and a device could be read without end.
bool AndroidSerializer::Write(std::string_view buffer, bool toDisk) {
    if (!canWrite_) {
        LogWriteError(fmt::format("[IOSSerializer] Not writing {}: it could not be read and is kept as it is",
                                  profilePath_.string()));
        return false;
    }
    // Counted and cut only for a line someone reads: both walk the whole text.
    if (writeLogging_.load() && engine::Log::Wanted(engine::LogLevel::Info))
        engine::Log::Info("[IOSSerializer] Writing {} bytes to {}.\n{}", CharacterCount(buffer),
                          profilePath_.string(), LogExcerpt(buffer));
    // The check reads the file back without its trailing white space, so a text that ends in white
    // space (a text read from a file, never saved into) is written and compared without it.
    buffer = TrimEnd(buffer);
    if (!MakeFolderAgainIfGone())
        return false;
    // Always through the temporary file, even for a first file: a direct write cut short by a crash
    // would leave a partial "Profile".
    std::string content;
    content.reserve(buffer.size() + 1);
    content.append(buffer);
    content.push_back('\n');
    engine::Status stored =
        files_.WriteFreshFile(temporaryPath_, content, toDisk ? engine::Flush::ToDisk : engine::Flush::Later);
    if (!stored) {
        LogWriteError(fmt::format("[IOSSerializer] {}", stored.error().message));
        RemoveTemporary();
        return false;
    }
    engine::Result<std::string> readBack =
        files_.ReadRegularFile(temporaryPath_, kMaxStoreBytes, engine::Links::Refuse);
    if (!readBack) {
        LogWriteError(fmt::format("[IOSSerializer] {}", readBack.error().message));
        RemoveTemporary();
        return false;
    }
    std::string_view found = TrimEnd(readBack.value());
    // The text read back is compared with the text meant, byte for byte: equal texts have equal
    // digests, and a difference a digest of the text's ASCII form would miss (a changed byte of a
    // name outside ASCII) is still a file that does not hold the save.
    bool same = found == buffer;
    if (!same) {
        LogWriteError(fmt::format("Error: Saved file contents on disk doesn't match save data. This is a "
                                  "major bug!\nIntended:{}\nFound:{}\nRemoving new file...",
                                  LogExcerpt(buffer), LogExcerpt(found)));
        RemoveTemporary();
        return false;
    }
    engine::Status replaced =
        toDisk ? files_.Rename(temporaryPath_, profilePath_) : files_.RenameUnflushed(temporaryPath_, profilePath_);
    if (!replaced) {
        LogWriteError(fmt::format("[IOSSerializer] {}", replaced.error().message));
        RemoveTemporary();
        return false;
    }
    return true;
}

// Replacing "Profile" in one rename, as every write does: deleting it first would leave no file at
// all to a kill between the two steps, and an old file the deletion could not remove would come
// back at the next start.
bool AndroidSerializer::NewGame() {
    if (saveFileType_ != SaveFileType::GAME)
        return true;
    serializerBackup_.clear();
    if (!Write(kNewFileText))
        return false;
    serializerBackup_ = std::string(kNewFileText) + "\n";
    return true;
}

engine::Routine AndroidSerializer::DeleteAll() {
    for (int retries = 0;; ++retries) {
        engine::Result<bool> deleted = files_.Delete(profilePath_);
        if (deleted)
            co_return;
        const engine::FileError& error = deleted.error();
        std::string cause = error.kind == engine::FileErrorKind::IO
                                ? fmt::format("the file being locked ({})", error.message)
                                : error.message;
        if (retries == kMaxDeleteRetries) {
            engine::Log::Error("[WindowsSerializer]: Cannot delete Profile due to {}. Giving up after "
                               "{} retries.",
                               cause, kMaxDeleteRetries);
            co_return;
        }
        engine::Log::Info("[WindowsSerializer]: Cannot delete Profile due to {}. Retrying in 2 seconds...",
                          cause);
        TimeScaleRestore restore(engine::Time::timeScale());
        engine::Time::SetTimeScale(0);
        co_await engine::WaitForSecondsRealtime(2);
    }
}

} // namespace brisal
