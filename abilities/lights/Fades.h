#pragma once
// Per-frame fades that scene sequences switch on and off: a mesh's material alpha up or down, and a
// light brightening without end (its sequence removes it).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
class Material;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// Raises the material's alpha by `speed` a second until it reaches 1 (the last step may pass it).
class FadeIn : public engine::Behaviour {
    ENGINE_COMPONENT(FadeIn, engine::Behaviour)
public:
    /// Alpha per second.
    float speed = 2.0f;
    /// The object's mesh renderer, taken at the first frame.
    engine::Ref<engine::MeshRenderer> thisRenderer;

    static void Reflect(engine::TypeBuilder<FadeIn>& t);

protected:
    void Start() override;
    void Update() override;
};

/// Lowers the material's alpha by `speed` a second until it reaches 0 (the last step may pass it).
class FadeOut : public engine::Behaviour {
    ENGINE_COMPONENT(FadeOut, engine::Behaviour)
public:
    float speed = 2.0f;
    engine::Ref<engine::MeshRenderer> thisRenderer;

    static void Reflect(engine::TypeBuilder<FadeOut>& t);

protected:
    void Start() override;
    void Update() override;
};

/// Raises the alpha by 1 a second up to 1, writing the colour every frame.
class FadeInMesh : public engine::Behaviour {
    ENGINE_COMPONENT(FadeInMesh, engine::Behaviour)
protected:
    void Update() override;
};

/// The object's light brightens by 10 a second, unbounded.
class FadeInLight : public engine::Behaviour {
    ENGINE_COMPONENT(FadeInLight, engine::Behaviour)
public:
    static constexpr float kRate = 10.0f;

protected:
    void Update() override;
};

} // namespace brisal
