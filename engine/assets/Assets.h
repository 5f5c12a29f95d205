#pragma once
// Assets by path under "<data>/assets": "Music/Meadows/Base" is read from "Music/Meadows/Base.json"
// (a JSON asset whose "kind" names its loader) or from a file of a registered extension (".txt").
// Loaded assets are cached by path until UnloadUnusedAssets.

#include "engine/assets/Asset.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/DataValue.h"
#include "engine/platform/Files.h"
#include "engine/platform/FolderBoundary.h"
#include "engine/platform/FolderIndex.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

/// Reads one kind of asset; `error` explains a failure.
struct AssetSource {
    std::string path; // the asset path asked for
    /// The file on disk. Kept as text: a loader opens it by this name (the platform's readers take
    /// strings), so no std::filesystem::path is made, which would split the name into its parts.
    std::string filePath;
    /// The file's text as simdjson read it, for a loader whose asset keeps reading it (a prefab);
    /// null when nlohmann's parser read the text, or for a file of another extension.
    std::shared_ptr<const DataDocument> document;
};
/// The members of one record (or any object) a loader looks for, found in one walk over its keys
/// as written instead of a walk for each (the last of a key given twice wins, as DataValue::Find
/// gives it). `names` is the reader's table of keys: `Get(i)` is the value of `names[i]`, null
/// when absent.
template <std::size_t N>
class RecordMembers {
    static_assert(N <= 32, "a member is marked found by a bit");

public:
    RecordMembers(const DataValue& obj, const std::string_view (&names)[N]) {
        obj.ForEachMemberAsWritten([&](std::string_view key, const DataValue& value) {
            for (std::size_t i = 0; i < N; ++i)
                if (key == names[i]) {
                    values_[i] = value;
                    found_ |= std::uint32_t{1} << i;
                    return;
                }
        });
    }
    const DataValue* Get(std::size_t i) const { return (found_ >> i & 1u) != 0 ? &values_[i] : nullptr; }

private:
    DataValue values_[N];
    std::uint32_t found_ = 0;
};

/// `data` is the file's value, read for this load alone: a loader may move parts of it into its
/// asset instead of copying them ("name" is read after it).
using JsonAssetLoader = std::function<std::shared_ptr<Asset>(nlohmann::json& data, const AssetSource& source,
                                                             std::string& error)>;
/// As JsonAssetLoader, reading the file's values where simdjson read them: no JSON value is built.
using DataAssetLoader = std::function<std::shared_ptr<Asset>(const DataValue& data, const AssetSource& source,
                                                             std::string& error)>;
using FileAssetLoader = std::function<std::shared_ptr<Asset>(const AssetSource& source, std::string& error)>;

/// An asynchronous asset load; done on a later frame.
class AssetRequest : public AsyncOperation {
public:
    std::shared_ptr<Asset> asset;
    std::string path;
    const std::type_info* wanted = nullptr;
    /// True when an asset is of the kind asked for; unset: any kind.
    std::function<bool(const Asset&)> accepts;
    void Finish(std::shared_ptr<Asset> a) {
        asset = std::move(a);
        Complete();
    }
};

class AssetCache {
public:
    /// The largest asset file read: only regular files are read (a pipe or a device in the folder
    /// would block or never end), and none beyond this (the largest shipped asset is a megabyte).
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

    explicit AssetCache(std::string dataPath);

    /// The asset at `path`, null with a warning when there is none or it fails to read.
    std::shared_ptr<Asset> Load(std::string_view path);
    std::shared_ptr<AssetRequest> LoadAsync(std::string_view path, int priority,
                                            const std::type_info* wanted);
    /// Forgets cached assets that nothing holds any more. Assets read from files of the kinds that
    /// stay as read (prefabs, meshes, texts, sound clips, narrations, animator controllers whose
    /// clips are their own) are kept instead, put back as read (Asset::RestoreAsRead).
    void UnloadUnusedAssets();
    /// Adds an asset made in code under a path (tests, generated content).
    void Add(std::string path, std::shared_ptr<Asset> asset);
    bool Exists(std::string_view path) const;
    std::string AssetsFolder() const { return root_; }
    /// The data folder the assets (and the scenes) are read from: a file whose real path leaves it
    /// is refused.
    const FolderBoundary& DataFolder() const { return dataFolder_; }
    /// Step 9: pending asynchronous loads finish, higher priority first.
    void EndOfFrame();

    static void RegisterKind(std::string kind, JsonAssetLoader loader);
    static void RegisterDataKind(std::string kind, DataAssetLoader loader);
    static void RegisterExtension(std::string extension, FileAssetLoader loader);

private:
    std::string Resolve(std::string_view path, std::string& extension) const;
    /// As DataFolder().Check(file), without resolving the whole path again for each file of a
    /// folder found inside before.
    Status CheckInside(const std::string& file) const;

    std::string root_;
    FolderBoundary dataFolder_;
    // Which files the asset folders hold, so that a path tried with each extension costs one
    // listing of its folder instead of a failed look for each.
    mutable FolderIndex folders_;
    /// Folders whose real path was found inside the data folder, by the identity of what the name
    /// led to then: a folder replaced since (by a link elsewhere) is resolved again.
    struct FolderSeen {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };
    mutable std::unordered_map<std::string, FolderSeen> insideFolders_;
    mutable std::string folderName_; // CheckInside's folder of the file at hand
    mutable std::string lastInside_; // the folder CheckInside found inside last, and its identity
    mutable FolderSeen lastInsideSeen_;
    mutable std::string resolveFolder_; // Resolve's folder of the path at hand
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    struct Cached {
        std::shared_ptr<Asset> asset;
        /// Read from a file, of a kind kept across UnloadUnusedAssets.
        bool kept = false;
    };
    // Looked up for every reference a scene or prefab makes to an asset: by hash, not by comparing
    // paths that mostly begin alike.
    std::unordered_map<std::string, Cached, PathHash, std::equal_to<>> cache_;
    std::vector<std::shared_ptr<AssetRequest>> pending_;
    /// Each JSON file's text, read here and parsed before its loader runs (a loader that loads
    /// other assets reads them into it in turn).
    ReadBuffer text_;
};

/// Static access for game code, as `Resources` was used.
class Assets {
public:
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path);
    /// Done at the end of the frame; an asset of another kind gives null and a warning.
    template <class T>
    static std::shared_ptr<AssetRequest> LoadAsync(std::string_view path, int priority = 0) {
        auto request = LoadAsyncRaw(path, priority, &typeid(T));
        request->accepts = [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; };
        return request;
    }
    /// The loaded asset of a finished request as T; null when it is another kind.
    template <class T>
    static std::shared_ptr<T> Result(const AssetRequest& request) {
        return std::dynamic_pointer_cast<T>(request.asset);
    }
    static std::shared_ptr<Asset> LoadRaw(std::string_view path);
    static std::shared_ptr<AssetRequest> LoadAsyncRaw(std::string_view path, int priority,
                                                      const std::type_info* wanted);
    static void UnloadUnusedAssets();
    static void WarnWrongKind(std::string_view path, const Asset& asset);
};

template <class T>
std::shared_ptr<T> Assets::Load(std::string_view path) {
    std::shared_ptr<Asset> asset = LoadRaw(path);
    if (!asset)
        return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed)
        WarnWrongKind(path, *asset);
    return typed;
}

/// Makes .txt files and "TextAsset" records loadable; from RegisterEngineTypes.
void RegisterTextAssets();

} // namespace engine
