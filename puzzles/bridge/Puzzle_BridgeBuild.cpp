/*
 * Turns button presses into pillar levels, and levels into positions taken from marker objects in
 * the scene. A press arrives at the activator component, which passes it to the bridge; the bridge
 * works out the new levels at once, starts a tween and then compares the levels with
 * CompleteHeight. Update only moves the pillars between the marks of the old and new levels, so
 * the outcome never depends on the animation. Solving the bridge and loading a solved one end in
 * the same completion step.
 */
#include "puzzles/bridge/Puzzle_BridgeBuild.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <deque>
#include <set>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_BridgeBuild)
ENGINE_REGISTER_COMPONENT(Puzzle_BridgeBuildActivator)

namespace {
constexpr int kSplashes = 5;
constexpr float kSplashScale = 7.0f;
constexpr float kSplashLife = 2.0f;
} // namespace

void Puzzle_BridgeBuild::Reflect(engine::TypeBuilder<Puzzle_BridgeBuild>& t) {
    ENGINE_FIELD(BridgePart1);
    ENGINE_FIELD(BridgePart2);
    ENGINE_FIELD(BridgePart3);
    ENGINE_FIELD(Bridge1Steps);
    ENGINE_FIELD(Bridge2Steps);
    ENGINE_FIELD(Bridge3Steps);
    ENGINE_FIELD(Activator1);
    ENGINE_FIELD(Activator2);
    ENGINE_FIELD(Activator3);
    ENGINE_FIELD(StampButtons);
    ENGINE_FIELD(WaterSplashParticleSystems);
    ENGINE_FIELD(NavmeshCarve);
    ENGINE_FIELD(CompletedSound);
    ENGINE_FIELD(TweenTime);
    ENGINE_FIELD(MoveCurve);
    ENGINE_FIELD(CompleteHeight);
}

// Breadth-first search over the level triples, using the same pattern and clamping as a real
// press. There are at most 5 * 5 * 5 = 125 triples and each is queued once, so the search ends
// even when the height can't be reached. For height 2, buttons 2, 2, 1, 3 give (0, 2, 0), (0, 4,
// 0), (2, 3, 0), (2, 2, 2). Heights 0 and 1 fail because the pillar a button raises always ends at
// 2 or more.
bool Puzzle_BridgeBuild::Reachable(int height) {
    using Levels = std::array<int, 3>;
    std::set<Levels> seen;
    std::deque<Levels> next{{0, 0, 0}};
    while (!next.empty()) {
        const Levels l = next.front();
        next.pop_front();
        // The bridge is judged after a press: the start itself does not count.
        for (const auto& move : kPattern) {
            Levels n;
            for (size_t i = 0; i < 3; ++i)
                n[i] = std::clamp(l[i] + move[i], 0, kLevels - 1);
            if (n == Levels{height, height, height})
                return true;
            // Only triples not seen before are queued; without this the search would go round in
            // circles for an unreachable height.
            if (seen.insert(n).second)
                next.push_back(n);
        }
    }
    return false;
}

const std::vector<engine::Ref<engine::GameObject>>& Puzzle_BridgeBuild::Steps(int pillar) const {
    return pillar == 0 ? Bridge1Steps : pillar == 1 ? Bridge2Steps : Bridge3Steps;
}

// The cast to size_t turns a negative level into a huge number, so one comparison rejects levels
// on both sides of the list. Callers must expect null, both for a missing entry and for an empty
// reference.
engine::GameObject* Puzzle_BridgeBuild::Mark(int pillar, int level) const {
    const auto& steps = Steps(pillar);
    return size_t(level) < steps.size() ? steps[size_t(level)].Get() : nullptr;
}

// Setup mistakes are logged but do not stop the puzzle. isComplete is set before OnComplete runs,
// so a loaded solution is applied to the scene without being saved or logged again.
void Puzzle_BridgeBuild::Start() {
    const char* lists[] = {"Bridge1Steps", "Bridge2Steps", "Bridge3Steps"};
    for (int p = 0; p < 3; ++p)
        if (Steps(p).size() < size_t(kLevels))
            LogError("field '{}' lists {} marks, not {}; that pillar does not move to the missing levels", lists[p],
                     Steps(p).size(), kLevels);
    if (CompleteHeight < 0 || CompleteHeight >= kLevels || !Reachable(CompleteHeight))
        LogError("field 'CompleteHeight' is {}: no sequence of presses brings all three pillars there from 0", CompleteHeight);
    isComplete = PuzzleSteps::Load(*this);
    if (isComplete)
        OnComplete();
}

// The source is tested for null first, so it can't match an Activator that is not set. An unknown
// source moves nothing but still reaches the completion check below.
void Puzzle_BridgeBuild::OnActivateObject(ReduzeAbility_Object* _source) {
    int button = -1;
    if (_source && _source == Activator1.Get())
        button = 0;
    else if (_source && _source == Activator2.Get())
        button = 1;
    else if (_source && _source == Activator3.Get())
        button = 2;
    if (button >= 0) {
        // The tween runs from the marks of these levels, so they must be copied before the new
        // ones are worked out.
        oldLocation1 = location1;
        oldLocation2 = location2;
        oldLocation3 = location3;
        const auto& move = kPattern[size_t(button)];
        // Clamping loses the excess: button 1 at (0, 0, 0) gives (2, 0, 0), not (2, -1, 0), so the
        // order of presses matters.
        location1 = std::clamp(location1 + move[0], 0, kLevels - 1);
        location2 = std::clamp(location2 + move[1], 0, kLevels - 1);
        location3 = std::clamp(location3 + move[2], 0, kLevels - 1);
        currentTween = 0;
        tweening = true;
        LogInfo("button {}: the pillars go to ({}, {}, {})", button + 1, location1, location2, location3);
        Splash(button);
        // With no tween time the move is finished within the press, before the completion check,
        // instead of waiting for the next frame.
        if (TweenTime <= 0)
            Update();
    }
    if (location1 == CompleteHeight && location2 == CompleteHeight && location3 == CompleteHeight) {
        // The sound plays at the second button and only on this path, so loading a solved bridge
        // stays silent.
        if (StampButtons.size() > 1 && StampButtons[1])
            PuzzleSteps::PlayAt(CompletedSound, StampButtons[1]->transform()->position());
        OnComplete();
    } else {
        PuzzleSteps::Show(NavmeshCarve.Get(), true);
    }
}

// Splashes appear at the lowest mark of the pillar with the button's number, wherever that pillar
// stands now. Each one picks its prefab separately, and an empty entry is skipped, so fewer than
// kSplashes may appear.
void Puzzle_BridgeBuild::Splash(int button) {
    const engine::GameObject* at = Mark(button, 0);
    if (WaterSplashParticleSystems.empty() || !at)
        return;
    engine::Random& random = engine::Random::Global();
    for (int i = 0; i < kSplashes; ++i) {
        const auto& prefab = WaterSplashParticleSystems[size_t(random.Range(0, int(WaterSplashParticleSystems.size())))];
        if (!prefab)
            continue;
        engine::GameObject* splash =
            engine::Instantiate(*prefab, at->transform()->position(), engine::Quaternion(1, 0, 0, 0));
        if (!splash)
            continue;
        splash->transform()->SetLocalScale(engine::Vector3(kSplashScale));
        engine::Destroy(splash, kSplashLife);
    }
}

// A pillar lacking either mark stays where it is while the others move. glm::mix does not clamp t,
// so a MoveCurve that goes above 1 carries the pillars past their marks.
void Puzzle_BridgeBuild::Place(float t) {
    const int from[] = {oldLocation1, oldLocation2, oldLocation3};
    const int to[] = {location1, location2, location3};
    engine::GameObject* parts[] = {BridgePart1.Get(), BridgePart2.Get(), BridgePart3.Get()};
    for (int p = 0; p < 3; ++p) {
        const engine::GameObject* a = Mark(p, from[p]);
        const engine::GameObject* b = Mark(p, to[p]);
        if (parts[p] && a && b)
            parts[p]->transform()->SetPosition(glm::mix(a->transform()->position(), b->transform()->position(), t));
    }
}

void Puzzle_BridgeBuild::Update() {
    if (!tweening)
        return;
    // currentTween is the share of the tween that has passed: with TweenTime 2 and a frame of 0.02
    // s it grows by 0.01. The test also avoids dividing by zero.
    currentTween = TweenTime > 0 ? currentTween + engine::Time::deltaTime() / TweenTime : 1.0f;
    if (currentTween < 1.0f) {
        Place(MoveCurve.Evaluate(currentTween));
        return;
    }
    tweening = false;
    // An instant move lands on the marks; a tween keeps its last frame's places.
    if (TweenTime <= 0)
        Place(1.0f);
}

void Puzzle_BridgeBuild::OnComplete() {
    if (!isComplete) {
        isComplete = true;
        PuzzleSteps::Save(*this, true);
        LogInfo("the bridge stands");
    }
    PuzzleSteps::Show(NavmeshCarve.Get(), false);
    PuzzleSteps::SwitchAll(StampButtons, false);
    // After a load the levels are still 0, so they are set here to agree with where the pillars
    // are put.
    location1 = location2 = location3 = CompleteHeight;
    engine::GameObject* parts[] = {BridgePart1.Get(), BridgePart2.Get(), BridgePart3.Get()};
    for (int p = 0; p < 3; ++p)
        if (parts[p])
            if (const engine::GameObject* mark = Mark(p, CompleteHeight))
                parts[p]->transform()->SetPosition(mark->transform()->position());
}

void Puzzle_BridgeBuildActivator::Reflect(engine::TypeBuilder<Puzzle_BridgeBuildActivator>& t) {
    ENGINE_FIELD(BridgeBuildScript);
    ENGINE_HANDLER(OnActivateAbility);
}

// The cast gives null for a marker of another type, which the bridge treats as an unknown source.
void Puzzle_BridgeBuildActivator::OnActivateAbility(engine::Component* _marker) {
    if (BridgeBuildScript)
        BridgeBuildScript->OnActivateObject(dynamic_cast<ReduzeAbility_Object*>(_marker));
    else
        LogError("field 'BridgeBuildScript' is not set; the press moves nothing");
}

} // namespace brisal
