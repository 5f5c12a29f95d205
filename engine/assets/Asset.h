#pragma once
// Base of every asset loaded by path (prefabs, clips, texts, materials, controllers, data records).

#include <memory>
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    /// The asset's name: the last part of its path unless the file names it.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The path it was loaded from ("Music/Meadows/Base"); "" for assets made in code.
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    /// The kind as written in asset files ("Prefab", "AudioClip", ...).
    virtual const char* Kind() const = 0;
    /// Puts back what playing with the asset changed since it was read (a clip's data state, the
    /// events game code added), so that an asset the cache keeps across an unload is handed out
    /// again as a fresh read of its file would give it; false when it cannot, and the cache forgets
    /// it instead. Called, for the kinds the cache keeps, only while nothing else holds the asset.
    virtual bool RestoreAsRead() { return true; }

private:
    std::string name_;
    std::string path_;
};

/// A text file (".txt" or {"kind": "TextAsset", "text": ...}).
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text = {}) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    const char* Kind() const override { return "TextAsset"; }

private:
    std::string text_;
};

} // namespace engine
