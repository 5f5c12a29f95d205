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
    std::shared_ptr<Asset> asset = Assets::LoadRaw(path);
    // The field is left empty (a material draws without the texture): said here, with the asset
    // and the field that name it, as the field readers of scenes cannot tell where it was asked.
    if (!asset)
        Error("no asset '" + std::string(path) + "' could be loaded; the field stays empty");
    return asset;
}

} // namespace engine
