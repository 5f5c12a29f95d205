#include "engine/ui/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"

#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect area, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    if (texture && area.width <= 0 && area.height <= 0)
        area = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    s->texture = std::move(texture);
    s->rect = area;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

float Sprite::AlphaAt(Vector2 uv) const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0)
        return 1.0f;
    float u = (rect.x + uv.x * rect.width) / static_cast<float>(texture->width());
    float v = (rect.y + uv.y * rect.height) / static_cast<float>(texture->height());
    // A picture keeps its pixels in its file: its alpha is read from there.
    if (!texture->isReadable())
        return texture->PictureAlphaAt(u, v);
    return texture->GetPixelBilinear(u, v).a;
}

namespace {
std::shared_ptr<Asset> LoadSprite(const DataValue& data, const AssetSource& source, std::string& error) {
    // Every key in one walk over the record; read in this order, so the first fault is as before.
    static constexpr std::string_view kKeys[] = {"texture", "rect", "pivot", "pixelsPerUnit"};
    const RecordMembers members(data, kKeys);
    std::shared_ptr<Texture2D> texture;
    if (const DataValue* found = members.Get(0)) {
        const DataValue& given = *found;
        if (!given.IsString()) {
            error = "'texture' must be an asset path";
            return nullptr;
        }
        const std::string path(given.AsString());
        texture = Assets::Load<Texture2D>(path);
        // The sprite still loads, so the image keeps its place and colour; its picture is missing.
        if (!texture)
            Log::Error("Sprite '{}', field 'texture': no texture '{}' could be loaded; it draws as a plain "
                       "rectangle",
                       source.filePath, path);
    }
    Rect area;
    if (const DataValue* given = members.Get(1); given && !Rect::FromJson(given->ToJson(), area, error)) {
        error = "'rect': " + error;
        return nullptr;
    }
    Vector2 pivot(0.5f, 0.5f);
    if (const DataValue* p = members.Get(2)) {
        // Two numbers, read in one walk of the array.
        double xy[2] = {};
        if (!p->ReadNumbers(xy, 2)) {
            error = "'pivot' must be [x, y]";
            return nullptr;
        }
        pivot = Vector2(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
    }
    float ppu = 100.0f;
    if (const DataValue* found = members.Get(3)) {
        const DataValue& given = *found;
        if (!detail::IsNumber(given.type()) || static_cast<float>(given.AsNumber()) <= 0) {
            error = "'pixelsPerUnit' must be a positive number";
            return nullptr;
        }
        ppu = static_cast<float>(given.AsNumber());
    }
    return Sprite::Create(std::move(texture), area, pivot, ppu);
}

} // namespace

void RegisterSpriteAssets() {
    AssetCache::RegisterDataKind("Sprite", LoadSprite);
}

} // namespace engine
