#include "engine/ui/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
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
std::shared_ptr<Asset> LoadSprite(const nlohmann::json& data, const AssetSource& source, std::string& error) {
    std::shared_ptr<Texture2D> texture;
    if (data.contains("texture")) {
        if (!data["texture"].is_string()) {
            error = "'texture' must be an asset path";
            return nullptr;
        }
        const std::string path = data["texture"].get<std::string>();
        texture = Assets::Load<Texture2D>(path);
        // The sprite still loads, so the image keeps its place and colour; its picture is missing.
        if (!texture)
            Log::Error("Sprite '{}', field 'texture': no texture '{}' could be loaded; it draws as a plain "
                       "rectangle",
                       source.filePath, path);
    }
    Rect area;
    if (data.contains("rect") && !Rect::FromJson(data["rect"], area, error)) {
        error = "'rect': " + error;
        return nullptr;
    }
    Vector2 pivot(0.5f, 0.5f);
    if (data.contains("pivot")) {
        const auto& p = data["pivot"];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            error = "'pivot' must be [x, y]";
            return nullptr;
        }
        pivot = Vector2(p[0].get<float>(), p[1].get<float>());
    }
    float ppu = 100.0f;
    if (data.contains("pixelsPerUnit")) {
        if (!data["pixelsPerUnit"].is_number() || data["pixelsPerUnit"].get<float>() <= 0) {
            error = "'pixelsPerUnit' must be a positive number";
            return nullptr;
        }
        ppu = data["pixelsPerUnit"].get<float>();
    }
    return Sprite::Create(std::move(texture), area, pivot, ppu);
}

} // namespace

void RegisterSpriteAssets() {
    AssetCache::RegisterKind("Sprite", LoadSprite);
}

} // namespace engine
