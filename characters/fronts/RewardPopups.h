#pragma once
// The reward popup as the HUD forwards its rewards to it: the popup lives with the machines above
// this folder and derives from this component type, which the HUD's FeedbackController field finds.

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace brisal {

class FabricDefinition;

class RewardPopups : public engine::Behaviour {
    ENGINE_COMPONENT(RewardPopups, engine::Behaviour)
public:
    virtual void OnCollectNewFabric(FabricDefinition* _newFabric) = 0;
    virtual void OnCollectNewAnimal(std::string _animalName, std::shared_ptr<engine::Texture2D> _texture) = 0;
    virtual void OnCollectNewMemory(std::string _memoryName) = 0;
    virtual void OnCollectNewCave(std::string _caveName) = 0;
    virtual void OnCollectNewSnake() = 0;
};

} // namespace brisal
