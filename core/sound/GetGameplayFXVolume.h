#pragma once
// Gives its object's audio source the effect volume once, at the first frame.

#include "engine/core/Component.h"

namespace brisal {

class GetGameplayFXVolume : public engine::Behaviour {
    ENGINE_COMPONENT(GetGameplayFXVolume, engine::Behaviour)
protected:
    void Start() override;
};

} // namespace brisal
