#pragma once
// The two entry points every part of the game saves and loads through:
//   Serializer::OnSave("CurrentGameState", 3);        // progress store
//   SerializerSystem::OnLoadInt("masterVolume");       // settings store
// A save is seen by every later load at once; the file follows within 500 ms. Loads never fail:
// an absent or malformed value gives the type's default (0, 0, false, "", (-9999, -9999, -9999)).
//
// The components, placed first on the persistent root, create their store in Awake so that it has
// read its file before any other component asks. A call before that creates the store on the spot.

#include "core/save/SaveFileType.h"
#include "core/save/SerializerAPI.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <string>
#include <string_view>

namespace brisal {

/// The static operations of one store, shared by Serializer and SerializerSystem.
template <SaveFileType Type>
class SaveStoreAccess {
public:
    /// Saves the decimal text of `value`.
    static void OnSave(std::string_view key, int value) { Store().OnSave(key, value); }
    /// Saves the shortest invariant text of `value`.
    static void OnSave(std::string_view key, float value) { Store().OnSave(key, value); }
    /// Saves "1" or "0".
    static void OnSave(std::string_view key, bool value) { Store().OnSave(key, value); }
    /// Saves x+y+z.
    static void OnSave(std::string_view key, const engine::Vector3& value) { Store().OnSave(key, value); }
    /// Saves the text.
    static void OnSave(std::string_view key, std::string_view value) { Store().OnSave(key, value); }
    /// Saves the text (a literal would otherwise pick the bool form).
    static void OnSave(std::string_view key, const char* value) { Store().OnSave(key, value); }
    /// Saves the text.
    static void OnSave(std::string_view key, const std::string& value) { Store().OnSave(key, value); }
    /// Other types (double, long, enums ...) are converted by the caller, so the stored form is a choice.
    template <class T>
    static void OnSave(std::string_view key, T value) = delete;

    /// The text of the key; "" when absent.
    static std::string OnLoadString(std::string_view key) { return Store().OnLoadString(key); }
    /// The integer of the key; 0 when absent or not an integer.
    static int OnLoadInt(std::string_view key) { return Store().OnLoadInt(key); }
    /// The number of the key; 0 when absent or not a finite number.
    static float OnLoadFloat(std::string_view key) { return Store().OnLoadFloat(key); }
    /// True only when the key holds the integer 1.
    static bool OnLoadBool(std::string_view key) { return Store().OnLoadBool(key); }
    /// The 3-vector of the key; (-9999, -9999, -9999) when absent or not three finite numbers.
    static engine::Vector3 OnLoadVector3(std::string_view key) { return Store().OnLoadVector3(key); }
    /// Saves the empty text under the key, so that loads give their defaults.
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    /// Empties the store and deletes its file.
    static engine::Routine DeleteAll() { return Store().DeleteAll(); }
    /// The wipe; the caller runs it to its end.
    static engine::Routine NewGame() { return Store().NewGame(); }
    /// Forwarded to the back end.
    static void OnScreenshot() { Store().OnScreenshot(); }
    /// The store itself (its text, its write state).
    static SerializerAPI& Store() { return SerializerAPI::ForType(Type); }
};

/// The progress store's component and entry point.
class Serializer : public engine::Component, public SaveStoreAccess<SaveFileType::GAME> {
    ENGINE_COMPONENT(Serializer, engine::Component)

protected:
    /// Creates (or finds) the progress store; it reads its file before Awake returns.
    void Awake() override;
};

/// The settings store's component and entry point.
class SerializerSystem : public engine::Component, public SaveStoreAccess<SaveFileType::SETTINGS> {
    ENGINE_COMPONENT(SerializerSystem, engine::Component)

protected:
    /// Creates (or finds) the settings store; it reads its file before Awake returns.
    void Awake() override;
};

} // namespace brisal
