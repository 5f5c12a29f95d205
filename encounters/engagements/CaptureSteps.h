#pragma once
// The steps the capture engagements share: the spiders' waypoint chase and their turn towards
// Reduze, the four staging marks of a capture spot, and the calls a capture makes (Reduze placed
// and sent on, shots, shakes, the attack actor, fades, the action music, the escape room). A step
// whose partner is missing does nothing: each engagement reports its wiring once at load, so a
// capture wired short still reaches the escape room and fades back.

#include "core/common/E_AllFabrics.h"

#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Behaviour;
class Component;
class GameObject;
class Random;
class Transform;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class Lift_Controller;
class Puzzle_EscapeRoom;

/// A capture spot's staging: the opening viewpoint, the pounce viewpoint, Reduze's mark and the
/// attack actor (a spider shown only while the capture plays).
struct CaptureStaging {
    static constexpr size_t kMarks = 4;
    std::vector<engine::Ref<engine::GameObject>> marks;

    engine::GameObject* Opening() const { return At(0); }
    engine::GameObject* Pounce() const { return At(1); }
    engine::GameObject* ReduzeMark() const { return At(2); }
    engine::GameObject* Actor() const { return At(3); }
    /// The mark `index`; null beyond the list or where it is unset.
    engine::GameObject* At(size_t index) const;
};

/// What differs between the three spiders' capture sequences, and what they share.
struct SpiderCapture {
    enum class Placing {
        /// Teleported onto the mark, then sent to it (the spider catch).
        TeleportAndSend,
        /// The lift forced down, then sent to the mark (the super spider).
        LiftDownAndSend,
        /// Teleported onto the mark only (the desert spider).
        Teleport,
    };
    Placing placing = Placing::TeleportAndSend;
    engine::Ref<Lift_Controller> lift;
    /// The opening's remarks, one drawn at random; null opens with the long shake and 4 s instead.
    const std::vector<std::shared_ptr<AudioFileObjectClass>>* attacks = nullptr;
    /// The closing remark; none when null.
    const AudioFileObjectClass* closing = nullptr;
    /// When set, the closing remark is spoken only while it holds true, and clears it.
    bool* closingOnce = nullptr;
    /// The walking spider, hidden while the attack actor plays.
    engine::Ref<engine::GameObject> spider;
    engine::Ref<Puzzle_EscapeRoom> room;
    std::shared_ptr<engine::AudioClip> encounter;
};

class CaptureSteps {
public:
    enum class Shake { SuperSmall, Small, Normal, Big };

    /// Reports on `self` a staging list short of its four marks, naming the field and what the
    /// capture skips; true when all four are there.
    static bool CheckStaging(const engine::Component& self,
                             const std::vector<engine::Ref<engine::GameObject>>& marks, const char* field);

    /// One pass of the waypoint chase. The bar is Reduze's distance to `current` (infinite without
    /// one) and is not lowered inside the pass, so of the waypoints nearer than the bar the last in
    /// list order wins; `current` itself when none is nearer.
    static engine::GameObject* NextWaypoint(const std::vector<engine::Ref<engine::GameObject>>& waypoints,
                                            engine::GameObject* current, const engine::Vector3& reduze);
    /// Turns `spider` towards `reduze` on the horizontal plane by a spherical blend of `factor`.
    static void Face(engine::Transform& spider, const engine::Vector3& reduze, float factor);

    /// Reduze's root anchor (his body without one); the origin without a hub.
    static engine::Vector3 ReduzeRoot();
    /// The fabric's name, as the camouflage badge knows it, and the badge's answer.
    static bool Camouflaged(E_AllFabrics fabric);

    static void StopReduze();
    static void TeleportReduze(const engine::GameObject* mark);
    /// Sends Reduze to the mark's position, turning to its rotation at the end.
    static void SendReduze(const engine::GameObject* mark);
    static void ForceRunning();

    /// A fixed shot with the cross-fade; `delay` above 0 ends it by itself.
    static void Shot(engine::GameObject* viewpoint, float delay = 0.0f);
    static void EndShot();
    static void ShakeCamera(Shake kind, float seconds);

    static void Show(engine::GameObject* object, bool shown);
    /// A trigger on the object's animator.
    static void Trigger(engine::GameObject* object, engine::Name trigger);
    static void FadeToBlack(float seconds);
    static void FadeToGame(float seconds);
    static void ActionMusic(bool on);
    static void Play2D(const std::shared_ptr<engine::AudioClip>& clip);
    /// The narration pair; the clip's length (0 without an asset).
    static float Narrate(const engine::Component& self, const AudioFileObjectClass* asset);
    /// The narration of one asset of `assets` drawn at random; its clip's length (0 for none).
    static float NarrateOneOf(const engine::Component& self,
                              const std::vector<std::shared_ptr<AudioFileObjectClass>>& assets,
                              engine::Random& random);
    /// The capture sequence of a spider, on `owner`; `running` is set for its length, so one capture
    /// plays at a time.
    static engine::Routine SpiderCaptureSequence(engine::Behaviour& owner, SpiderCapture cast,
                                                 CaptureStaging staging, engine::Random& random, bool& running);
    /// Puts Reduze into `room` from where his root stands now.
    static void Captured(const engine::Component& self, Puzzle_EscapeRoom* room);
};

} // namespace brisal
