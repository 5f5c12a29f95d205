#pragma once
// A spider that threatens a trapped eagle until Reduze pushes a rock onto it: the rock falls, the
// spider flees, the eagle flies away under two camera shots and a narration. The rescue is saved
// under the stand's own key; a later load removes the stand. Until then the spider and the eagle
// switch between their idle moves at random intervals; the eagle only from its standing idle, so
// a move is never cut short.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"

#include <memory>

namespace engine {
class Animation;
class Animator;
class AudioClip;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class ReduzeAbility_Object;

class SpiderFighting : public RockTarget {
    ENGINE_COMPONENT(SpiderFighting, RockTarget)
public:
    /// Seconds from the fall to the rock's sound, the eagle's flight and the fled spider's removal.
    static constexpr float kAudioDelay = 0.1f;
    static constexpr float kFlightDelay = 2.0f;
    static constexpr float kClearDelay = 6.0f;
    /// Seconds the eagle's flight is watched.
    static constexpr float kFlightShot = 5.0f;
    /// Seconds from the take-off to the eagle's removal.
    static constexpr float kEagleGone = 40.0f;
    /// The shortest idle interval, seconds.
    static constexpr float kMinSwitch = 2.0f;
    /// The rock's landing is loud on purpose.
    static constexpr float kRockVolume = 3.0f;

    /// Narrated as the rock falls.
    std::shared_ptr<AudioFileObjectClass> SavingEagle;
    /// The viewpoint of the fall, and of the eagle's flight.
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> CameraStaticLocation2;
    /// The threatening spider, hidden once the rock falls.
    engine::Ref<engine::GameObject> SpiderFightingVisual;
    engine::Ref<engine::Animator> SpiderAnimator;
    /// The fleeing spider, shown and sent to NavMeshSpiderGoto.
    engine::Ref<engine::NavMeshAgent> NavMeshSpider;
    engine::Ref<engine::GameObject> NavMeshSpiderGoto;
    /// Reduze's scared figure, hidden once the spider is hit.
    engine::Ref<engine::GameObject> ReduzeScaredObject;
    /// The rock's fall.
    engine::Ref<engine::Animation> PushRock;
    /// Played as the rock lands; may be empty.
    std::shared_ptr<engine::AudioClip> PushRockAudio;
    /// Its trigger "FlyAway" frees the eagle.
    engine::Ref<engine::Animator> EagleAnimator;
    /// Upper bounds of the idle intervals, seconds (at least kMinSwitch).
    float MaxRandomSwitchSpider = 0.0f;
    float MaxRandomSwitchEagle = 0.0f;
    float newRandomSwitchSpider = 0.0f;
    float currentRandomSwitchSpider = 0.0f;
    float newRandomSwitchEagle = 0.0f;
    float currentRandomSwitchEagle = 0.0f;
    /// The eagle is saved; stored under the stand's own key.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<SpiderFighting>& t);

    /// The rock falls on the fighting spider (the marker is not read).
    void OnActivateObject(ReduzeAbility_Object* _abilityObject) override;
    /// 0.1 s after the fall: the rock's sound.
    void PlayAudio();
    /// 2 s after the fall: the camera follows the eagle away and then returns.
    void TakeFlight();
    /// 6 s after the fall: the fled spider is gone.
    void ClearSpider();

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const engine::Ref<engine::GameObject>& object, bool visible) const;
    /// A draw in [kMinSwitch, max]; an unset or too small bound gives kMinSwitch.
    float Interval(float max);
    /// The idle moves draw from their own sequence: drawing from the shared one would shift every
    /// other creature's draws in the region whenever this stand stands in it.
    engine::Random random_;
    bool EagleStands() const;
};

} // namespace brisal
