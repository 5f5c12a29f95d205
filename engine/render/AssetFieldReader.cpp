#include "engine/render/AssetFieldReader.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

namespace engine {

void AssetFieldReader::Error(std::string_view message) {
    std::string text = "Asset '" + path_ + "'";
    if (!field.empty())
        text += ", field '" + field + "'";
    text += ": ";
    text += message;
    Log::Error(text);
    ++errors;
}

std::shared_ptr<Asset> AssetFieldReader::LoadAsset(std::string_view path) {
    return Assets::LoadRaw(path);
}

} // namespace engine
