#pragma once
// Reads fields of a JSON asset file with the same value readers as scene data, so colours,
// vectors, enums and asset paths are written the same way in both, and every problem is logged
// once with the asset path and field.

#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class AssetFieldReader : public ReadContext {
public:
    explicit AssetFieldReader(std::string assetPath) : path_(std::move(assetPath)) {}

    /// Reads `data[key]` into `out` when present; false (after one error) when it is malformed.
    template <class T>
    bool Read(const DataValue& data, const char* key, T& out) {
        DataValue value;
        if (!data.Find(key, value))
            return true;
        field = key;
        return FieldCodec<T>::Read(value, out, *this);
    }
    /// As above, for the value already found (null: absent), as RecordMembers finds it.
    template <class T>
    bool Read(const DataValue* value, const char* key, T& out) {
        if (!value)
            return true;
        field = key;
        return FieldCodec<T>::Read(*value, out, *this);
    }

    /// Logs "Asset '<path>', field '<field>': <message>".
    void Error(std::string_view message) override;
    /// Assets hold no object references, so there is nothing to wait for.
    void Defer(std::function<void()> fixup) override { fixup(); }
    GameObject* FindObject(std::string_view) override { return nullptr; }
    /// The asset at `path`; null, after one error naming the field, when none can be loaded.
    std::shared_ptr<Asset> LoadAsset(std::string_view path) override;

    /// Errors logged so far.
    int errors = 0;

private:
    std::string path_;
};

} // namespace engine
