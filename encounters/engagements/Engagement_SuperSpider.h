#pragma once
// The super spiders: a spider that watches marked spots. At each spot Reduze must be camouflaged in
// the spot's fabric: a feedback spot then speaks a positive remark (a negative one when he is not),
// a capture spot lets him pass or has the spider catch him and put him into the escape room. Inside
// the watch the spider walks to the waypoint nearest Reduze and turns to face him. Nothing is saved;
// the Pink Hills spider is left by the chase to the escape bird, which marks it `isSuccess`. The
// desert spider watches the same way without remarks and starts from its third waypoint.
//
// The spots (`Engagment_SuperSpider_Triggers`, `Engagement_SpiderCatch_Triggers` and
// `Engagement_SuperSpiderDesert_Triggers`) report Reduze's arrival to their engagement with their
// fabric and staging; the spider catch also holds two of them only for their staging lists.

#include "core/common/E_AllFabrics.h"
#include "encounters/engagements/CaptureSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class Lift_Controller;
class Puzzle_EscapeRoom;
class ScanableObject;

class Engagement_SuperSpider : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_SuperSpider, engine::Behaviour)
public:
    engine::Ref<Puzzle_EscapeRoom> ThisEscapeRoom;
    /// Forced down at a capture, so Reduze is not caught on the ride up.
    engine::Ref<Lift_Controller> CaptureLift;
    engine::Ref<engine::NavMeshAgent> SpiderNavMeshAgent;
    engine::Ref<engine::Animator> SpiderAnimator;
    std::vector<engine::Ref<engine::GameObject>> SpiderLocations;
    engine::Ref<engine::GameObject> CurrentSpiderLocation;
    bool isTriggered = false;
    bool updateSpiderPosition = false;
    float rotationSpeed = 0.5f;
    bool isWalking = false;
    std::shared_ptr<AudioFileObjectClass> PositiveFeedback;
    std::shared_ptr<AudioFileObjectClass> NegativeFeedback;
    std::shared_ptr<AudioFileObjectClass> Captured;
    /// The capture's opening remarks, one drawn at random.
    std::vector<std::shared_ptr<AudioFileObjectClass>> SpiderAttack;
    std::shared_ptr<engine::AudioClip> SpiderEncounter;
    /// Set by the chase to the escape bird: leaving the watch keeps the action music on.
    bool isSuccess = false;
    /// A capture plays; the spots wait until it is over.
    bool isCapturing = false;

    static void Reflect(engine::TypeBuilder<Engagement_SuperSpider>& t);
    void TriggerEnter(engine::GameObject* other);
    void TriggerExit(engine::GameObject* other);
    /// A spot reached: the camouflage test against the spot's fabric.
    void OnTriggeredSpot(E_AllFabrics fabric, bool capture, const std::vector<engine::Ref<engine::GameObject>>& cameraShots);

protected:
    void Start() override;
    void Update() override;

private:
    float walkWatch_ = 0.0f;
    engine::Random random_;
};

class Engagement_SuperSpiderDesert : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_SuperSpiderDesert, engine::Behaviour)
public:
    /// The waypoint the watch starts from.
    static constexpr size_t kFirstTarget = 2;

    engine::Ref<Puzzle_EscapeRoom> ThisEscapeRoom;
    engine::Ref<engine::NavMeshAgent> SpiderNavMeshAgent;
    engine::Ref<engine::Animator> SpiderAnimator;
    std::vector<engine::Ref<engine::GameObject>> SpiderLocations;
    engine::Ref<engine::GameObject> CurrentSpiderLocation;
    bool isTriggered = false;
    bool updateSpiderPosition = false;
    float rotationSpeed = 0.5f;
    bool isWalking = false;
    std::vector<std::shared_ptr<AudioFileObjectClass>> SpiderAttack;
    std::shared_ptr<engine::AudioClip> SpiderEncounter;
    bool isSuccess = false;
    bool isCapturing = false;

    static void Reflect(engine::TypeBuilder<Engagement_SuperSpiderDesert>& t);
    void TriggerEnter(engine::GameObject* other);
    void TriggerExit(engine::GameObject* other);
    void OnTriggeredSpot(E_AllFabrics fabric, bool capture, const std::vector<engine::Ref<engine::GameObject>>& cameraShots);

protected:
    void Start() override;
    void Update() override;

private:
    float walkWatch_ = 0.0f;
    engine::Random random_;
};

/// A watched spot: when Reduze reaches it, it reports its fabric, its kind and its staging to its
/// engagement. The three spot types differ only in the engagement they report to and in whether
/// their object goes on the ignore-raycast layer.
class SuperSpiderSpot : public engine::Behaviour {
    ENGINE_COMPONENT(SuperSpiderSpot, engine::Behaviour)
public:
    /// Its `FabricReward` is the fabric the spot asks for.
    engine::Ref<ScanableObject> fabricRequired;
    /// The capture staging: opening shot, pounce shot, Reduze's mark, attack spider.
    std::vector<engine::Ref<engine::GameObject>> CameraSpots;
    /// A capture spot; a feedback spot when false.
    bool Capture = false;

    static void Reflect(engine::TypeBuilder<SuperSpiderSpot>& t);
    void TriggerEnter(engine::GameObject* other);

protected:
    explicit SuperSpiderSpot(bool ignoresRaycast) : ignoresRaycast_(ignoresRaycast) {}
    void Start() override;
    /// The engagement's field is set.
    virtual bool HasController() const = 0;
    virtual void Report(E_AllFabrics fabric) = 0;

private:
    bool ignoresRaycast_;
};

/// A spot of the Pink Hills super spider; its object goes on the ignore-raycast layer.
class Engagment_SuperSpider_Triggers : public SuperSpiderSpot {
    ENGINE_COMPONENT(Engagment_SuperSpider_Triggers, SuperSpiderSpot)
public:
    Engagment_SuperSpider_Triggers() : SuperSpiderSpot(true) {}
    engine::Ref<Engagement_SuperSpider> ThisController;

    static void Reflect(engine::TypeBuilder<Engagment_SuperSpider_Triggers>& t);

protected:
    bool HasController() const override { return static_cast<bool>(ThisController); }
    void Report(E_AllFabrics fabric) override;
};

/// The same spot, leaving its layer as the scene has it.
class Engagement_SpiderCatch_Triggers : public SuperSpiderSpot {
    ENGINE_COMPONENT(Engagement_SpiderCatch_Triggers, SuperSpiderSpot)
public:
    Engagement_SpiderCatch_Triggers() : SuperSpiderSpot(false) {}
    engine::Ref<Engagement_SuperSpider> ThisController;

    static void Reflect(engine::TypeBuilder<Engagement_SpiderCatch_Triggers>& t);

protected:
    bool HasController() const override { return static_cast<bool>(ThisController); }
    void Report(E_AllFabrics fabric) override;
};

/// A spot of the desert spider; its object goes on the ignore-raycast layer.
class Engagement_SuperSpiderDesert_Triggers : public SuperSpiderSpot {
    ENGINE_COMPONENT(Engagement_SuperSpiderDesert_Triggers, SuperSpiderSpot)
public:
    Engagement_SuperSpiderDesert_Triggers() : SuperSpiderSpot(true) {}
    engine::Ref<Engagement_SuperSpiderDesert> ThisController;

    static void Reflect(engine::TypeBuilder<Engagement_SuperSpiderDesert_Triggers>& t);

protected:
    bool HasController() const override { return static_cast<bool>(ThisController); }
    void Report(E_AllFabrics fabric) override;
};

} // namespace brisal
