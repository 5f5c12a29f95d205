#pragma once
// A material: a shader name, named properties (floats, colours, vectors, textures with offset and
// scale) and shader keywords. Property names are interned, so a lookup by name is an id compare.
// Renderers share materials; a renderer's `material()` makes its own copy on first use.

#include "engine/assets/Asset.h"
#include "engine/core/Name.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

class Material : public Asset {
public:
    /// A material of that shader whose "_Color" is white.
    explicit Material(std::string shader = "Standard");
    /// A copy with every property and keyword (what a renderer's instance is made from).
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const char* Kind() const override { return "Material"; }

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    /// Draw order; -1 uses the shader's.
    int renderQueue = -1;

    /// The interned id of a property name, for callers that cache it.
    static int PropertyToID(std::string_view name) { return static_cast<int>(Name(name).Id()); }

    /// True when the property was given a value of any kind.
    bool HasProperty(Name property) const;

    /// The property's value; 0 (or clear, zero, null) when it was never set. A colour and a vector
    /// of the same name are one value.
    float GetFloat(Name property) const;
    void SetFloat(Name property, float value);
    int GetInt(Name property) const;
    void SetInt(Name property, int value);
    Color GetColor(Name property) const;
    void SetColor(Name property, const Color& value);
    Vector4 GetVector(Name property) const;
    void SetVector(Name property, const Vector4& value);
    std::shared_ptr<Texture> GetTexture(Name property) const;
    void SetTexture(Name property, std::shared_ptr<Texture> texture);
    /// Texture placement; offset (0, 0) and scale (1, 1) unless set.
    Vector2 GetTextureOffset(Name property) const;
    void SetTextureOffset(Name property, const Vector2& offset);
    Vector2 GetTextureScale(Name property) const;
    void SetTextureScale(Name property, const Vector2& scale);
    /// Names of the texture properties that hold a texture.
    std::vector<std::string> GetTexturePropertyNames() const;

    /// The main colour ("_Color").
    Color color() const { return GetColor(MainColor()); }
    void SetColor(const Color& value) { SetColor(MainColor(), value); }
    /// The main texture ("_MainTex") and its placement.
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTex()); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(MainTex(), std::move(texture)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(MainTex()); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(MainTex(), offset); }
    Vector2 mainTextureScale() const { return GetTextureScale(MainTex()); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale(MainTex(), scale); }

    /// Switches a shader keyword on ("_EMISSION"); on twice stays on once.
    void EnableKeyword(std::string_view keyword);
    /// Switches a keyword off; off already changes nothing.
    void DisableKeyword(std::string_view keyword);
    /// True while the keyword is on.
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// The keywords switched on, in the order they were enabled.
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    /// Takes every property and keyword of `other`; the shader stays.
    void CopyPropertiesFromMaterial(const Material& other);

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
    };
    static Name MainColor();
    static Name MainTex();

    std::string shader_;
    std::unordered_map<Name, float> floats_;
    std::unordered_map<Name, Color> colors_;
    std::unordered_map<Name, Vector4> vectors_;
    std::unordered_map<Name, TextureSlot> textures_;
    std::vector<std::string> keywords_;
};

} // namespace engine
