#pragma once
// A wool tube that wants one colour. Its aphid inserts balls and tells it their colour: the right one
// opens its door; any other is shot out again along the direction the tube points to, each direction
// being a dispenser of its own. Reduze's push turns the tube to its next direction. The door is
// reached by messages ("OnSetColorVisual", "OnActivateAbilityByScript"), so the tube needs nothing
// of the door's code. Nothing is saved: a load points the tube at its first direction.

#include "core/common/E_ReduzeAbility.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BallOfWoolDrop;

class WoolTube : public engine::Behaviour {
    ENGINE_COMPONENT(WoolTube, engine::Behaviour)
public:
    /// The push door the right colour opens.
    engine::Ref<engine::GameObject> DoorToOpen;
    E_PickUpable CorrectBallOfWool = E_PickUpable::WoolRed;
    /// Shows the wanted colour.
    engine::Ref<engine::GameObject> ColorDisplay;
    /// Where the aphid inserts balls.
    engine::Ref<engine::GameObject> PlaceLocation;
    /// The turning part.
    engine::Ref<engine::GameObject> Tube;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> PushLocation;
    /// The tube's directions, by index.
    std::vector<engine::Ref<engine::GameObject>> RotationObjects;
    /// The dispenser that shoots a ball out in each direction, same index as RotationObjects.
    std::vector<engine::Ref<BallOfWoolDrop>> BallOfWoolCurves;
    std::shared_ptr<engine::AudioClip> ShootWoolBall;
    std::shared_ptr<engine::AudioClip> AcceptWoolBall;

    // Run time.
    int RotateState = 0;
    E_PickUpable pickUpableEnum = E_PickUpable::WoolRed;
    engine::Color woolColor{0, 0, 0, 0};

    static void Reflect(engine::TypeBuilder<WoolTube>& t);

    void GoToLocation(engine::Component* source);
    void OnTriggerAbility();
    /// The push took effect: the next direction.
    void OnActivateAbility();
    void OnWoolBallColor(engine::Color color);
    /// The decision on the ball just inserted.
    void OnWoolBallColorEnum(E_PickUpable color);

protected:
    void Start() override;
    void Update() override;

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip) const;
};

} // namespace brisal
