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
    std::shared_ptr<Texture2D> texture;
    if (DataValue given; data.Find("texture", given)) {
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
    if (DataValue given; data.Find("rect", given) && !Rect::FromJson(given.ToJson(), area, error)) {
        error = "'rect': " + error;
        return nullptr;
    }
    Vector2 pivot(0.5f, 0.5f);
    if (DataValue p; data.Find("pivot", p)) {
        if (!p.IsArray() || p.size() != 2 || !detail::IsNumber(p.Item(0).type()) ||
            !detail::IsNumber(p.Item(1).type())) {
            error = "'pivot' must be [x, y]";
            return nullptr;
        }
        pivot = Vector2(static_cast<float>(p.Item(0).AsNumber()), static_cast<float>(p.Item(1).AsNumber()));
    }
    float ppu = 100.0f;
    if (DataValue given; data.Find("pixelsPerUnit", given)) {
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
