#pragma once
// A wool dispenser: when its marker fires (or a puzzle asks) it shows its ball of wool and rolls it
// along an authored path to its landing mark, and tells the aphid that carries its balls, when it
// has one. The aphid picks the ball up there (the ball is hidden and rewound) and, once it has
// delivered it, resets the dispenser, which arms its marker again.

#include "abilities/fronts/PuzzleReports.h"
#include "core/common/E_ReduzeAbility.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class AudioClip;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class BallOfWoolDrop : public engine::Behaviour {
    ENGINE_COMPONENT(BallOfWoolDrop, engine::Behaviour)
public:
    /// The aphid that fetches this dispenser's balls; may be empty.
    engine::Ref<WoolCollector> AphidWoolTransportScript;
    /// The ball; hidden while the dispenser is idle.
    engine::Ref<engine::GameObject> WoolBall;
    /// Coloured like the ball; may be empty.
    engine::Ref<engine::GameObject> TreeFoliage;
    /// The wool's colour, as a pickup type.
    E_PickUpable Color = E_PickUpable::WoolRed;
    /// Rolls the ball along its path.
    engine::Ref<engine::PathAnimator> WoolMove;
    /// Speed factor of the roll.
    float BallOfWoolSpeed = 1.0f;
    /// Played where the ball lands.
    std::shared_ptr<engine::AudioClip> WoolBallLand;
    /// Where the ball lands; the aphid fetches it there.
    engine::Ref<engine::GameObject> WoolDropLocation;
    /// No ball is rolling.
    bool ballDropped = true;
    /// The pickup table's colour of `Color`.
    engine::Color color{0, 0, 0, 0};
    /// The marker that released the last ball; re-armed by OnReset.
    engine::Ref<ReduzeAbility_Object> abilityObject;

    static void Reflect(engine::TypeBuilder<BallOfWoolDrop>& t);

    /// Reduze's push (or use) took effect: a ball is released for that marker.
    void OnActivateAbility(engine::Component* _marker);
    /// Releases a ball with no marker to re-arm.
    void OnActivateAbilityWithoutReduze();
    /// Shows the ball and rolls it; queues the dispenser with its aphid.
    void NewBallOfWool();
    void OnSetColorEnum(E_PickUpable _color);
    E_PickUpable OngetColorEnum() const { return Color; }
    engine::Color OnGetColor() const { return color; }
    /// The aphid took the ball: it is hidden and the path rewound.
    void OnPickedUp();
    /// The aphid delivered the ball: as OnPickedUp, and the marker that released it is armed again.
    void OnReset();

protected:
    void Start() override;
    void Update() override;

private:
    void SetColorVisual();
    void ShowBall(bool visible);
};

} // namespace brisal
