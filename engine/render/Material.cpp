/*
 * Stores a material's properties in one map per kind, keyed by interned name, with its keywords in
 * a small ordered list. Getters never insert: an absent name gives a default. Setters create the
 * entry they need. Colours and vectors share their names, so setting one kind removes the other
 * and a name is held in at most one of those two maps.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {
template <class Map, class T>
T Find(const Map& map, Name key, T fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
} // namespace

Name Material::MainColor() {
    static const Name name("_Color");
    return name;
}

Name Material::MainTex() {
    static const Name name("_MainTex");
    return name;
}

Material::Material(std::string shader) : shader_(std::move(shader)) {
    colors_[MainColor()] = Color::White;
}

// A texture slot counts even when only its offset or scale was set.
bool Material::HasProperty(Name p) const {
    return floats_.count(p) || colors_.count(p) || vectors_.count(p) || textures_.count(p);
}

float Material::GetFloat(Name p) const {
    return Find(floats_, p, 0.0f);
}
void Material::SetFloat(Name p, float value) {
    floats_[p] = value;
}
int Material::GetInt(Name p) const {
    // Integers are stored as floats: a value set as 2.7 reads back as 2, and whole numbers beyond
    // 16777216 may be rounded.
    return static_cast<int>(GetFloat(p));
}
void Material::SetInt(Name p, int value) {
    SetFloat(p, static_cast<float>(value));
}

Color Material::GetColor(Name p) const {
    auto it = colors_.find(p);
    if (it != colors_.end())
        return it->second;
    // A colour set as a vector reads back as that vector, as shaders see one value.
    auto v = vectors_.find(p);
    return v == vectors_.end() ? Color::Clear : Color::FromVector4(v->second);
}
void Material::SetColor(Name p, const Color& value) {
    colors_[p] = value;
    // Without this, GetVector would go on returning the older vector, since it looks in vectors_
    // first.
    vectors_.erase(p);
}

Vector4 Material::GetVector(Name p) const {
    auto it = vectors_.find(p);
    if (it != vectors_.end())
        return it->second;
    auto c = colors_.find(p);
    return c == colors_.end() ? Vector4(0.0f) : c->second.ToVector4();
}
void Material::SetVector(Name p, const Vector4& value) {
    vectors_[p] = value;
    colors_.erase(p);
}

std::shared_ptr<Texture> Material::GetTexture(Name p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second.texture;
}
void Material::SetTexture(Name p, std::shared_ptr<Texture> texture) {
    // Replaces only the texture; an offset or scale set earlier stays.
    textures_[p].texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(Name p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(0.0f) : it->second.offset;
}
void Material::SetTextureOffset(Name p, const Vector2& offset) {
    textures_[p].offset = offset;
}

Vector2 Material::GetTextureScale(Name p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? Vector2(1.0f) : it->second.scale;
}
void Material::SetTextureScale(Name p, const Vector2& scale) {
    textures_[p].scale = scale;
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> names;
    for (const auto& [name, slot] : textures_)
        if (slot.texture)
            names.push_back(name.Str());
    // The map's iteration order is unspecified, so sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword))
        keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Replaces the maps instead of merging them, so properties that only this material had are gone.
// Textures are shared, not duplicated, and renderQueue is left as it was.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    floats_ = other.floats_;
    colors_ = other.colors_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
}

} // namespace engine
