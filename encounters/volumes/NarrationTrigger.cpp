/*
 * Plays a narration at the first entry and records the volume as done. The started flag and the
 * switched-off collider both keep a second entry from narrating again, while a flag found at load
 * removes the volume before it can narrate.
 */
#include "encounters/volumes/NarrationTrigger.h"

#include "core/sound/AudioFileObjectClass.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(NarrationTrigger)

void NarrationTrigger::Reflect(engine::TypeBuilder<NarrationTrigger>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnSave);
}

void NarrationTrigger::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    isComplete = flag.Load(*this);
    if (!isComplete)
        return;
    started = true;
    CinematicSteps::SwitchOff(thisCollider.Get());
    engine::Destroy(gameObject());
}

void NarrationTrigger::TriggerEnter(engine::GameObject*) {
    if (AudioObject) {
        // One narration per load, however many colliders the pulse reached.
        if (started)
            return;
        started = true;
        CinematicSteps::SwitchOff(thisCollider.Get());
        CinematicSteps::Narrate(*this, AudioObject.get());
    }
    // With an asset this is reached once per load, since repeats return above. In a chain the flag
    // is left unwritten until OnSave is called.
    if (!CinematicSteps::ChainOf(*this))
        OnSave();
}

void NarrationTrigger::OnSave() {
    flag.Save(*this);
}

} // namespace brisal
