#pragma once
// Props that vary their looks: a texture (and its normal map) or a colour drawn at random at the
// first frame, so that copies of one prop differ, and a colour that shifts once, 5 s after start.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Light;
class Material;
class MeshRenderer;
class Renderer;
class Texture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// 5 s after start, turns a material and a light from the material's colour to ToLerpTo over 3 s.
class ColorLerp : public engine::Behaviour {
    ENGINE_COMPONENT(ColorLerp, engine::Behaviour)
public:
    /// The material recoloured (the shared one: every user of it changes).
    std::shared_ptr<engine::Material> Material;
    engine::Color ToLerpTo;
    engine::Color toLerpFrom;
    engine::Color thisColor;
    engine::Ref<engine::Light> thisLight;
    /// The change has begun.
    bool isTriggered = false;
    /// Share of the change, 0 to 1 over 3 s.
    float t = 0.0f;

    static void Reflect(engine::TypeBuilder<ColorLerp>& t);

    /// The delayed start of the change.
    void LateStart();

protected:
    void Start() override;
    void Update() override;
};

/// Gives the object's material a random opaque colour at the first frame.
class RandomColor : public engine::Behaviour {
    ENGINE_COMPONENT(RandomColor, engine::Behaviour)
protected:
    void Start() override;
};

/// Puts one of Textures, chosen at random, on the renderer's main texture at the first frame.
class RandomTexture : public engine::Behaviour {
    ENGINE_COMPONENT(RandomTexture, engine::Behaviour)
public:
    engine::Ref<engine::MeshRenderer> ThisRenderer;
    std::vector<std::shared_ptr<engine::Texture>> Textures;

    static void Reflect(engine::TypeBuilder<RandomTexture>& t);

protected:
    void Start() override;
};

/// As RandomTexture, with the normal map of the same index from Normal.
class RandomTextureNormal : public engine::Behaviour {
    ENGINE_COMPONENT(RandomTextureNormal, engine::Behaviour)
public:
    engine::Ref<engine::MeshRenderer> ThisRenderer;
    std::vector<std::shared_ptr<engine::Texture>> Textures;
    /// Normal[i] belongs to Textures[i].
    std::vector<std::shared_ptr<engine::Texture>> Normal;

    static void Reflect(engine::TypeBuilder<RandomTextureNormal>& t);

protected:
    void Start() override;
};

/// Sets the main texture of `renderer`'s own material to a random one of `textures`. Skips the
/// step with a warning from `self` naming `field` when the list is empty or there is nothing to
/// dress; the other random-texture props share it.
void PutRandomTexture(const engine::Component& self, engine::Renderer* renderer,
                      const std::vector<std::shared_ptr<engine::Texture>>& textures, const char* field);

} // namespace brisal
