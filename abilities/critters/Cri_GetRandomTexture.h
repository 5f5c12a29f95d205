#pragma once
// Gives its object (or a chosen target) a random main texture at its first frame, on the
// renderer's own material copy so the other copies keep theirs. An empty list changes nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Renderer;
class Texture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Cri_GetRandomTexture : public engine::Behaviour {
    ENGINE_COMPONENT(Cri_GetRandomTexture, engine::Behaviour)
public:
    std::vector<std::shared_ptr<engine::Texture>> textures;
    /// The object whose renderer is dressed; the own object when unset.
    engine::Ref<engine::GameObject> targetGameObject;
    engine::Ref<engine::Renderer> myRenderer;

    static void Reflect(engine::TypeBuilder<Cri_GetRandomTexture>& t);

protected:
    void Start() override;
};

} // namespace brisal
