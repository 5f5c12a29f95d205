#include "engine/render/AssetFieldReader.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/scene/DataError.h"

namespace engine {

void AssetFieldReader::Error(std::string_view message) {
    Log::Error(DataErrorText("Asset", path_, {.field = field}, message));
    ++errors;
}

std::shared_ptr<Asset> AssetFieldReader::LoadAsset(std::string_view path) {
    return Assets::LoadRaw(path);
}

} // namespace engine
