#pragma once
// Shared set-up of the save store tests: an in-memory disk, stores over it without timers (the test
// drives the writes), and a clean table of stores after each test.

#include "core/save/AndroidSerializer.h"
#include "core/save/SaveFeedback.h"
#include "core/save/SerializerAPI.h"
#include "tests/core/save/FakeFileSystem.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <memory>

namespace brisal::test {

inline const std::filesystem::path kSaveRoot = "/saves";

/// "/saves/Serializer/Profile" or "/saves/SerializerSystem/Profile".
inline std::filesystem::path ProfileOf(SaveFileType type) {
    return kSaveRoot / AndroidSerializer::FolderName(type) / "Profile";
}
/// The temporary file next to it.
inline std::filesystem::path BackOf(SaveFileType type) {
    return kSaveRoot / AndroidSerializer::FolderName(type) / "Profile.back";
}

/// Opens a store on `files` as the game does at start (back end built, file read), without a timer.
inline std::shared_ptr<SerializerAPI> OpenStore(FakeFileSystem& files,
                                                SaveFileType type = SaveFileType::GAME) {
    auto store = SerializerAPI::Create(type, std::make_unique<AndroidSerializer>(type, files, kSaveRoot));
    store->ReadFromFile();
    return store;
}

/// Resets the store table and the saving flags around each test.
class SaveStoreReset {
public:
    SaveStoreReset() { engine::Engine::ResetProcessState(); }
    ~SaveStoreReset() { engine::Engine::ResetProcessState(); }
    SaveStoreReset(const SaveStoreReset&) = delete;
    SaveStoreReset& operator=(const SaveStoreReset&) = delete;
};

} // namespace brisal::test
