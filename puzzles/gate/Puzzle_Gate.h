#pragma once
// The Beach gate and its two locks. The right lock slides out once the symbol rings are set; the
// left lock once both the water pump has its gear and the king crab has carried its gear in. Each
// slide takes 5 s under a 6 s shot of the gate; when both locks are out the gate opens, is saved
// under GateSaveObject's key, and its narration plays under a shot as long as the narration. The
// rings only become workable once the power chain is connected, which the gate passes on.
//
// At load every check replays its own end state; 1 s after the first frame the gate asks the four
// and repeats for each finished one the call it would have made live, so a gate not yet open slides
// the finished locks out again, and an open gate stays open with no shot.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonRef.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class Puzzle_KingCrab;
class Puzzle_PowerConnect;
class Puzzle_Symbols;
class Puzzle_WaterPump;

class Puzzle_Gate : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Gate, engine::Behaviour)
public:
    /// Seconds from the first frame to re-applying the finished checks.
    static constexpr float kDelay = 1.0f;
    /// Seconds of one lock's slide, and of the shot a starting slide takes.
    static constexpr float kSlideSeconds = 5.0f;
    static constexpr float kLockShotSeconds = 6.0f;

    static engine::SingletonRef<Puzzle_Gate> Instance;

    engine::Ref<engine::GameObject> GateSaveObject;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    engine::Ref<Puzzle_PowerConnect> This_Puzzle_PowerConnect;
    engine::Ref<Puzzle_Symbols> This_Puzzle_Symbols;
    engine::Ref<Puzzle_WaterPump> This_Puzzle_WaterPump;
    engine::Ref<Puzzle_KingCrab> This_Puzzle_KingCrab;
    engine::Ref<engine::Animator> Gate;
    engine::Ref<engine::Animator> GearsPower;
    engine::Ref<engine::Animator> GearsKingCrab;
    engine::Ref<engine::GameObject> WaterBridge;
    engine::Ref<engine::Animator> WaterRadBridge;
    engine::Ref<engine::GameObject> NavMeshObstacle;
    engine::Ref<engine::GameObject> LockLeft;
    engine::Ref<engine::GameObject> LockRight;
    engine::Ref<engine::GameObject> LockLeftGoto;
    engine::Ref<engine::GameObject> LockRightGoto;
    engine::Ref<engine::GameObject> GearsPowerTurningAudioLoop;
    engine::Ref<engine::GameObject> GearsKingCrabTurningAudioLoop;
    engine::Ref<engine::GameObject> WaterPumpAudioLoop;
    std::shared_ptr<engine::AudioClip> OpenGate;
    std::shared_ptr<engine::AudioClip> RemoveBeam;

    engine::Vector3 LockLeftStart{0, 0, 0};
    engine::Vector3 LockRightStart{0, 0, 0};
    bool unlockedLeft = false;
    bool unlockedRight = false;
    float currentTimeLeft = 0;
    float currentTimeRight = 0;
    bool waterpumpDone = false;
    bool kingCrabDone = false;
    bool checkOnceLeft = false;
    bool checkOnceRight = false;

    static void Reflect(engine::TypeBuilder<Puzzle_Gate>& t);

    /// The chain is connected: the power gears turn and the rings become workable.
    void OnPowerConnected();
    /// The rings are set: the right lock slides out.
    void OnSymbolsSet();
    /// The pump's half of the left lock.
    void OnWaterPump();
    /// The crab's half of the left lock.
    void OnGearKingCrab();
    /// The gate is open (saved).
    bool OnCheckCompleted() const { return isComplete; }

    void Delay();
    void LateStart();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckBoth();
    void CheckEnding();
    void LockShot();
    void Slide(engine::GameObject* lock, engine::GameObject* mark, const engine::Vector3& start, bool unlocked,
               float& time, bool& checkOnce);
    void StartCrabGears();

    bool isComplete = false;
};

} // namespace brisal
