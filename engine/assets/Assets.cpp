#include "engine/assets/Assets.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

namespace engine {

namespace {
/// A kind's loader: one that reads the file's values in place, or one that takes them as JSON.
struct KindLoader {
    DataAssetLoader data;
    JsonAssetLoader json;
};
std::map<std::string, KindLoader, std::less<>>& KindLoaders() {
    static std::map<std::string, KindLoader, std::less<>> loaders;
    return loaders;
}
std::map<std::string, FileAssetLoader, std::less<>>& ExtensionLoaders() {
    static std::map<std::string, FileAssetLoader, std::less<>> loaders;
    return loaders;
}

// Asset paths never leave the assets folder: no absolute paths, no ".." segment. Every reference
// to an asset asks, so a path with no ".." anywhere is told apart at once.
bool LeavesAssetsFolder(std::string_view path) {
    if (path.find("..") == std::string_view::npos)
        return !path.empty() && (path.front() == '/' || path.front() == '\\');
    return Files::LeavesFolder(path);
}

// The kinds kept across UnloadUnusedAssets once read from a file: no game code changes them, or
// what it changes their RestoreAsRead puts back, so the next scene or build that names one (the
// persistent root at each new game, end of game and logout) takes it as a fresh read would give it
// instead of reading the file again. Materials and textures are read again: a game paints them.
bool KeptAcrossUnload(std::string_view kind) {
    static constexpr std::string_view kKept[] = {"Prefab",    "Mesh",          "TextAsset",
                                                 "AudioClip", "AnimatorController", "AudioFileObjectClass"};
    return std::find(std::begin(kKept), std::end(kKept), kind) != std::end(kKept);
}

// The last `c` in `text`, found by the C library's search from the end: a loop over the characters
// (find_last_of) costs a few instructions a character, and each read takes three of these.
size_t FindLast(std::string_view text, char c) {
    const void* at = text.empty() ? nullptr : ::memrchr(text.data(), c, text.size());
    return at ? static_cast<size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

std::string LastPart(std::string_view path) {
    size_t slash = FindLast(path, '/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
} // namespace

void RegisterTextAssets() {
    AssetCache::RegisterExtension(
        ".txt", [](const AssetSource& source, std::string& error) -> std::shared_ptr<Asset> {
            // Kept from text to text (subtitles are many short files); nothing else reads into it.
            thread_local ReadBuffer text;
            if (Status read = text.Read(source.filePath, AssetCache::kMaxFileBytes); !read) {
                error = read.error().message;
                return nullptr;
            }
            return std::make_shared<TextAsset>(std::string(text.Text()));
        });
    AssetCache::RegisterDataKind(
        "TextAsset", [](const DataValue& data, const AssetSource&, std::string& error) -> std::shared_ptr<Asset> {
            DataValue text;
            if (!data.Find("text", text) || !text.IsString()) {
                error = "field 'text': expected string";
                return nullptr;
            }
            return std::make_shared<TextAsset>(std::string(text.AsString()));
        });
}

void AssetCache::RegisterKind(std::string kind, JsonAssetLoader loader) {
    KindLoaders()[std::move(kind)] = {nullptr, std::move(loader)};
}

void AssetCache::RegisterDataKind(std::string kind, DataAssetLoader loader) {
    KindLoaders()[std::move(kind)] = {std::move(loader), nullptr};
}

void AssetCache::RegisterExtension(std::string extension, FileAssetLoader loader) {
    ExtensionLoaders()[std::move(extension)] = std::move(loader);
}

AssetCache::AssetCache(std::string dataPath) : root_(dataPath + "/assets"), dataFolder_(dataPath) {}

std::string AssetCache::Resolve(std::string_view path, std::string& extension) const {
    if (path.empty() || LeavesAssetsFolder(path))
        return {};
    const size_t slash = FindLast(path, '/');
    // The folder's name in a string kept for it: one made for each path cost an allocation.
    std::string& folder = resolveFolder_;
    folder.assign(root_);
    if (slash != std::string_view::npos) {
        folder += '/';
        folder.append(path.substr(0, slash));
    }
    const std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // A path that names its file with its extension ("Pictures/Logo.png"); a name that starts with
    // its only dot has none.
    const size_t dot = FindLast(stem, '.');
    const bool mayNameItsFile = dot != std::string_view::npos && dot != 0 && stem != "..";
    const auto& loaders = ExtensionLoaders();
    auto file = [&](std::string_view ext) {
        std::string out;
        out.reserve(root_.size() + 1 + path.size() + ext.size());
        out += root_;
        out += '/';
        out += path;
        out += ext;
        return out;
    };
    // Tried in this order: ".json", each loader's extension in the loaders' order, then the name as
    // given.
    if (const FolderIndex::Names* names = folders_.Listing(folder)) {
        // The folder's names are sorted, so the stem's files stand together, their extensions in
        // the loaders' order: one search finds them all.
        bool json = false, exact = false;
        std::string_view found;
        names->ForEachStartingWith(stem, [&](std::string_view name) {
            const std::string_view ext = name.substr(stem.size());
            if (ext == ".json")
                json = true;
            else if (ext.empty())
                exact = true;
            else if (found.empty() && loaders.find(ext) != loaders.end())
                found = ext;
            return !json;
        });
        if (json) {
            extension = ".json";
            return file(".json");
        }
        if (!found.empty()) {
            extension = found;
            return file(found);
        }
        if (mayNameItsFile && exact) {
            extension = std::string(stem.substr(dot));
            return file("");
        }
        return {};
    }
    // No listing to trust: each name is looked at.
    std::string name(stem);
    auto tryExtension = [&](std::string_view ext) {
        name.resize(stem.size());
        name += ext;
        if (!folders_.HasFile(folder, name))
            return false;
        extension = ext;
        return true;
    };
    if (tryExtension(".json"))
        return file(".json");
    for (auto& [ext, loader] : loaders)
        if (tryExtension(ext))
            return file(ext);
    if (mayNameItsFile && tryExtension("")) {
        extension = std::string(stem.substr(dot));
        return file("");
    }
    return {};
}

Status AssetCache::CheckInside(const std::string& file) const {
    // A file that is no link lies where its folder's real path puts it: once a folder is found
    // inside, each of its files costs a look at the file and the folder instead of resolving every
    // part of the path. A link, or a folder not seen before, is resolved whole.
    const size_t slash = FindLast(file, '/');
    struct stat info {};
    if (slash == std::string::npos || ::lstat(file.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
        return dataFolder_.Check(file);
    // Files read one after another mostly share their folder: the last one found inside is asked
    // first, by its name kept in a string (one made for each file cost an allocation).
    const bool sameAsLast = std::string_view(file.data(), slash) == lastInside_;
    if (!sameAsLast)
        folderName_.assign(file, 0, slash);
    const std::string& folder = sameAsLast ? lastInside_ : folderName_;
    if (::stat(folder.c_str(), &info) != 0)
        return dataFolder_.Check(file);
    const FolderSeen seen{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    if (sameAsLast && lastInsideSeen_.device == seen.device && lastInsideSeen_.inode == seen.inode)
        return {};
    Status inside;
    if (auto it = insideFolders_.find(folder);
        it == insideFolders_.end() || it->second.device != seen.device || it->second.inode != seen.inode) {
        inside = dataFolder_.Check(file);
        if (!inside)
            return inside;
        insideFolders_[folder] = seen;
    }
    lastInside_ = folder;
    lastInsideSeen_ = seen;
    return inside;
}

bool AssetCache::Exists(std::string_view path) const {
    if (cache_.find(path) != cache_.end())
        return true;
    std::string ext;
    return !Resolve(path, ext).empty();
}

void AssetCache::Add(std::string path, std::shared_ptr<Asset> asset) {
    asset->SetPath(path);
    if (asset->name().empty())
        asset->SetName(LastPart(path));
    cache_[std::move(path)] = {std::move(asset), false};
}

std::shared_ptr<Asset> AssetCache::Load(std::string_view path) {
    if (LeavesAssetsFolder(path)) {
        Log::Warning("Asset path '{}' refused: it must stay inside the assets folder", path);
        return nullptr;
    }
    if (auto it = cache_.find(path); it != cache_.end())
        return it->second.asset;
    std::string extension;
    AssetSource source{std::string(path), Resolve(path, extension), nullptr};
    const std::string& file = source.filePath;
    if (file.empty()) {
        Log::Warning("Asset not found: '{}'", path);
        return nullptr;
    }
    // The name stays inside the folder; a link on the way must not lead out of it either.
    if (Status inside = CheckInside(file); !inside) {
        Log::Error("Asset '{}': {}", file, inside.error().message);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Asset> asset;
    if (extension == ".json") {
        if (Status read = text_.Read(file, AssetCache::kMaxFileBytes); !read) {
            Log::Error("Asset '{}': {}", file, read.error().message);
            return nullptr;
        }
        // simdjson reads what it accepts; nlohmann's parser the rest, so a fault is told as before.
        // Both keep what they read, so the buffer is free again for the assets a loader loads.
        source.document = DataDocument::Read(text_.Text());
        nlohmann::json parsed;
        DataValue data;
        if (source.document) {
            data = source.document->Root();
        } else {
            parsed = nlohmann::json::parse(text_.Text(), nullptr, false);
            if (!parsed.is_discarded())
                data = DataValue(parsed);
        }
        if (!data.IsObject()) {
            Log::Error("Asset '{}': not a JSON object", file);
            return nullptr;
        }
        static constexpr std::string_view kKeys[] = {"kind", "name"};
        const RecordMembers members(data, kKeys);
        const DataValue* kindValue = members.Get(0);
        if (!kindValue || !kindValue->IsString()) {
            Log::Error("Asset '{}', field 'kind': expected the asset's kind as a string", file);
            return nullptr;
        }
        const std::string_view kind = kindValue->AsString();
        auto loader = KindLoaders().find(kind);
        if (loader == KindLoaders().end()) {
            Log::Error("Asset '{}', field 'kind': unknown asset kind '{}'", file, kind);
            return nullptr;
        }
        std::string name;
        if (const DataValue* given = members.Get(1); given && given->IsString())
            name = given->AsString();
        if (loader->second.data) {
            asset = loader->second.data(data, source, error);
        } else {
            // A loader of JSON values gets the file's own, built once for it.
            if (source.document)
                parsed = data.ToJson();
            asset = loader->second.json(parsed, source, error);
        }
        if (asset && !name.empty())
            asset->SetName(std::move(name));
    } else {
        auto loader = ExtensionLoaders().find(extension);
        if (loader == ExtensionLoaders().end()) {
            Log::Error("Asset '{}': no loader for files ending in '{}'", file, extension);
            return nullptr;
        }
        asset = loader->second(source, error);
    }
    if (!asset) {
        Log::Error("Asset '{}': {}", file, error.empty() ? "could not be read" : error);
        return nullptr;
    }
    // The loader is done with its source: the asset takes the path made for it.
    asset->SetPath(std::move(source.path));
    if (asset->name().empty())
        asset->SetName(LastPart(path));
    // A prefab read from its file never changes: kept, its parse and its build plan serve every
    // later build instead of being read again after an unload.
    cache_.emplace(std::string(path), Cached{asset, KeptAcrossUnload(asset->Kind())});
    return asset;
}

std::shared_ptr<AssetRequest> AssetCache::LoadAsync(std::string_view path, int priority,
                                                    const std::type_info* wanted) {
    auto request = std::make_shared<AssetRequest>();
    request->path = std::string(path);
    request->wanted = wanted;
    request->SetPriority(priority);
    pending_.push_back(request);
    return request;
}

void AssetCache::EndOfFrame() {
    if (pending_.empty())
        return;
    auto pending = std::move(pending_);
    pending_.clear();
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
    for (auto& request : pending) {
        std::shared_ptr<Asset> asset = Load(request->path);
        if (asset && request->accepts && !request->accepts(*asset)) {
            Assets::WarnWrongKind(request->path, *asset);
            asset.reset();
        }
        request->Finish(std::move(asset));
    }
}

void AssetCache::UnloadUnusedAssets() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        Cached& cached = it->second;
        if (cached.asset.use_count() == 1 && (!cached.kept || !cached.asset->RestoreAsRead()))
            it = cache_.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<Asset> Assets::LoadRaw(std::string_view path) {
    return Engine::Current().Assets().Load(path);
}

std::shared_ptr<AssetRequest> Assets::LoadAsyncRaw(std::string_view path, int priority,
                                                   const std::type_info* wanted) {
    return Engine::Current().Assets().LoadAsync(path, priority, wanted);
}

void Assets::UnloadUnusedAssets() {
    Engine::Current().Assets().UnloadUnusedAssets();
}

void Assets::WarnWrongKind(std::string_view path, const Asset& asset) {
    Log::Warning("Asset '{}' is a {}, not the kind asked for", path, asset.Kind());
}

} // namespace engine
