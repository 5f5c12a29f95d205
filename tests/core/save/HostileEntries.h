#pragma once
// What a user, a broken copy or another program can leave in place of a store's file, on the
// in-memory disk: shared by the hostile-file tests and the save files fuzz target.

#include "core/save/AndroidSerializer.h"
#include "tests/core/save/FakeFileSystem.h"

#include <filesystem>
#include <string>

namespace brisal::test {

/// A file outside the save folder, a whole store outside it, and a device that reads without end:
/// what the links below lead to. Nothing may ever change them.
inline const std::filesystem::path kOutside = "/outside/Precious";
inline const std::filesystem::path kOutsideStore = "/outside/Store";
inline const std::filesystem::path kEndless = "/dev/zero";
inline constexpr const char* kOutsideText = "precious";
inline constexpr const char* kOutsideStoreText = "Init%1#\n#CurrentGameState%3#\n";

enum class HostileEntry {
    LinkOutside,
    LinkToStoreOutside,
    LinkToEndlessDevice,
    LinkNowhere,
    LinkToItself,
    Pipe,
    EmptyFolder,
    FolderWithFiles,
    Huge,
    CutStore,
};

inline constexpr HostileEntry kHostileEntries[] = {
    HostileEntry::LinkOutside, HostileEntry::LinkToStoreOutside, HostileEntry::LinkToEndlessDevice,
    HostileEntry::LinkNowhere, HostileEntry::LinkToItself,       HostileEntry::Pipe,
    HostileEntry::EmptyFolder, HostileEntry::FolderWithFiles,    HostileEntry::Huge,
    HostileEntry::CutStore,
};

inline const char* Describe(HostileEntry entry) {
    switch (entry) {
    case HostileEntry::LinkOutside:
        return "a link to a file outside the save folder";
    case HostileEntry::LinkToStoreOutside:
        return "a link to a store outside the save folder";
    case HostileEntry::LinkToEndlessDevice:
        return "a link to a device that reads without end";
    case HostileEntry::LinkNowhere:
        return "a link that leads nowhere";
    case HostileEntry::LinkToItself:
        return "a link to itself";
    case HostileEntry::Pipe:
        return "a pipe";
    case HostileEntry::EmptyFolder:
        return "an empty folder";
    case HostileEntry::FolderWithFiles:
        return "a folder with files in it";
    case HostileEntry::Huge:
        return "a file too large for a store";
    case HostileEntry::CutStore:
        return "a store cut short";
    }
    return "?";
}

/// Puts what the links lead to in place.
inline void PutSurroundings(FakeFileSystem& files) {
    files.Put(kOutside, kOutsideText);
    files.Put(kOutsideStore, kOutsideStoreText);
    files.PutEndlessDevice(kEndless);
}

/// Puts `entry` at `at`.
inline void PutHostile(FakeFileSystem& files, const std::filesystem::path& at, HostileEntry entry) {
    switch (entry) {
    case HostileEntry::LinkOutside:
        return files.PutLink(at, kOutside);
    case HostileEntry::LinkToStoreOutside:
        return files.PutLink(at, kOutsideStore);
    case HostileEntry::LinkToEndlessDevice:
        return files.PutLink(at, kEndless);
    case HostileEntry::LinkNowhere:
        return files.PutLink(at, "/nowhere");
    case HostileEntry::LinkToItself:
        return files.PutLink(at, at.filename());
    case HostileEntry::Pipe:
        return files.PutPipe(at);
    case HostileEntry::EmptyFolder:
        return files.PutDirectory(at);
    case HostileEntry::FolderWithFiles:
        return files.Put(at / "mine", "kept");
    case HostileEntry::Huge:
        return files.PutHuge(at, AndroidSerializer::kMaxStoreBytes + 1);
    case HostileEntry::CutStore:
        return files.Put(at, "Init%1#\n#A%");
    }
}

/// What "Profile.unreadable" holds once `entry` in place of "Profile" has been set aside; "<missing>"
/// when it is not: a link that leads nowhere (or round in a loop) holds nothing and is replaced,
/// a store outside is read through its link, and a cut store keeps its whole entries.
inline std::string SetAsideAs(HostileEntry entry) {
    switch (entry) {
    case HostileEntry::LinkOutside:
        return "<link to " + kOutside.string() + ">";
    case HostileEntry::LinkToEndlessDevice:
        return "<link to " + kEndless.string() + ">";
    case HostileEntry::Pipe:
        return "<pipe>";
    case HostileEntry::EmptyFolder:
    case HostileEntry::FolderWithFiles:
        return "<folder>";
    case HostileEntry::Huge:
        return "<" + std::to_string(AndroidSerializer::kMaxStoreBytes + 1) + " bytes>";
    default:
        return "<missing>";
    }
}

/// True when a write cannot clear `entry` out of the temporary file's way (a folder with the
/// user's files in it is never removed).
inline bool BlocksTheTemporaryFile(HostileEntry entry) {
    return entry == HostileEntry::FolderWithFiles;
}

} // namespace brisal::test
