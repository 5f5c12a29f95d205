#pragma once
// The collection reward popup: counts and saves each find of the region and shows it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include <memory>
#include <string>

namespace engine {
class Texture2D;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Fabric;

class FeedbackUIController : public engine::Behaviour {
    ENGINE_COMPONENT(FeedbackUIController, engine::Behaviour)
public:
    /// A fabric learnt by scanning.
    void OnCollectNewFabric(Fabric* _newFabric);
    /// A blueprint animal, a memory, a cave; an empty name hides the popup's name line.
    void OnCollectNewAnimal(std::string _animalName, std::shared_ptr<engine::Texture2D> _texture);
    void OnCollectNewMemory(std::string _memoryName);
    void OnCollectNewCave(std::string _caveName);
    /// A found snake: counted and saved, no popup.
    void OnCollectNewSnake();

    static void Reflect(engine::TypeBuilder<FeedbackUIController>& t);
};

} // namespace brisal
