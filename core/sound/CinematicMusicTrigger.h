#pragma once
// Action music for a fixed time once Reduze enters a volume; works once, then removes itself.

#include "core/sound/E_MusicTypes.h"

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicMusicTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicMusicTrigger, engine::Behaviour)
public:
    /// The music asked for; only Action changes what plays, other kinds only run the timer.
    E_MusicTypes MusicTrigger = E_MusicTypes::Base;
    /// Seconds the music lasts.
    float Time = 1.0f;
    /// Seconds since the trigger fired.
    float timer = 0.0f;
    /// The trigger fired and its time runs.
    bool triggered = false;

    /// Fields "MusicTrigger", "Time"; handler "TriggerEnter".
    static void Reflect(engine::TypeBuilder<CinematicMusicTrigger>& t);

    /// The proximity pulse found Reduze inside (once per entry): action music on, each time.
    void TriggerEnter();

protected:
    void Update() override;
};

} // namespace brisal
