#pragma once
// The cinematic shot placement on the main camera. So far only the transition overlay's texture,
// which the resolution option rebuilds at the new screen size; the shot director comes later.

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class RenderTexture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RandomPositionBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(RandomPositionBehaviour, engine::Behaviour)
public:
    /// The transition overlay's texture; set in the scene or made by OnSetRenderTextureResolution.
    std::shared_ptr<engine::RenderTexture> ThisRenderTexture;

    static void Reflect(engine::TypeBuilder<RandomPositionBehaviour>& t);

    /// Replaces the overlay texture by a new one of that size: no depth, default format, linear,
    /// following the render-buffer scale.
    void OnSetRenderTextureResolution(int width, int height);
};

} // namespace brisal
