#pragma once
// Holds the game's post-processing volume and layer, so the graphics options, the camera and the
// focus effects all change the same profile.

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class PostProcessLayer;
class PostProcessVolume;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class PostProcessingManager : public engine::Component {
    ENGINE_COMPONENT(PostProcessingManager, engine::Component)
public:
    /// The first manager created; null when there is none.
    static engine::SingletonRef<PostProcessingManager> Instance;

    /// The volume whose profile the options and the camera read and change; set in the scene.
    engine::Ref<engine::PostProcessVolume> ThisVolume;
    /// The post-processing layer whose fog the graphics options switch; set in the scene.
    engine::Ref<engine::PostProcessLayer> ThisLayer;

    static void Reflect(engine::TypeBuilder<PostProcessingManager>& t);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
