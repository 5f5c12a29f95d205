#pragma once
// The scene's lighting switch, called from scene data: the normal set-up, where the main light
// lights the first layer only and the secondary light is off, or the optimised one, where the main
// light lights everything but the characters and the secondary light is on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonRef.h"

namespace engine {
class Light;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LightManager : public engine::Behaviour {
    ENGINE_COMPONENT(LightManager, engine::Behaviour)
public:
    /// The first instance created.
    static engine::SingletonRef<LightManager> Instance;

    /// Set in the scene.
    engine::Ref<engine::Light> MainLight;
    engine::Ref<engine::Light> SecondaryLight;

    static void Reflect(engine::TypeBuilder<LightManager>& t);

    void OnNormal();
    void OnOptimized();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
