/*
 * Plays a herd through sleep, waking and flight, pairing each animator with the agent at the same
 * index. OnActivateAbility is called once for each ability, and the source object's AbilityNeeded,
 * not a field here, holds which phase comes next. The flight starts in Setlocation and is followed
 * by Update, which stops each agent near Location and counts it. Animation triggers go through
 * SetTriggerActual, so the boars react at different moments.
 */
#include "puzzles/herds/Puzzle_SleepingBoars.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_SleepingBoars)

void Puzzle_SleepingBoars::Reflect(engine::TypeBuilder<Puzzle_SleepingBoars>& t) {
    ENGINE_FIELD(AllBoars);
    ENGINE_FIELD(AllBoarsNavmesh);
    ENGINE_FIELD(Location);
    ENGINE_FIELD(BluePrintTrigger);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnComplete);
    ENGINE_HANDLER(LateStart);
}

int Puzzle_SleepingBoars::Boars() const {
    return static_cast<int>(std::min(AllBoars.size(), AllBoarsNavmesh.size()));
}

void Puzzle_SleepingBoars::Agents(bool on) {
    for (int k = 0; k < Boars(); ++k)
        if (engine::NavMeshAgent* agent = AllBoarsNavmesh[static_cast<size_t>(k)].Get())
            agent->SetEnabled(on);
}

void Puzzle_SleepingBoars::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    if (AllBoars.size() != AllBoarsNavmesh.size())
        LogError("fields 'AllBoars' and 'AllBoarsNavmesh' hold {} and {}; only the first {} boars take part",
                 AllBoars.size(), AllBoarsNavmesh.size(), Boars());
    // This starts before the save is read, so the boars of a herd that has already fled get a
    // pending "Sleep" too; SetTriggerActual tests its boar after the wait for such cases.
    SetTrigger("Sleep");
    PuzzleSteps::Show(BluePrintTrigger.Get(), false);
    if (PuzzleSteps::Load(*this)) {
        isComplete = true;
        OnComplete();
        return;
    }
    Invoke("LateStart", kLateStart);
}

void Puzzle_SleepingBoars::LateStart() {
    // Reduze may enter during the kLateStart second; without this test the agents TriggerEnter
    // switched on would go off again, and he need not enter a second time.
    if (!reduzeNear_)
        Agents(false);
}

void Puzzle_SleepingBoars::TriggerEnter() {
    reduzeNear_ = true;
    Agents(true);
}

void Puzzle_SleepingBoars::SetTrigger(const std::string& name) {
    for (int k = 0; k < Boars(); ++k)
        if (AllBoars[static_cast<size_t>(k)])
            StartCoroutine(SetTriggerActual(AllBoars[static_cast<size_t>(k)], name));
}

// Both parameters are taken by value because the coroutine outlives its caller: a reference to
// SetTrigger's name could dangle once the wait begins.
engine::Routine Puzzle_SleepingBoars::SetTriggerActual(engine::Ref<engine::Animator> boar, std::string name) {
    co_await engine::WaitForSeconds(engine::Random::Global().Range(0.1f, 1.0f));
    if (!boar)
        co_return;
    boar->speed = engine::Random::Global().Range(0.8f, 1.25f);
    boar->SetTrigger(engine::Name(name));
}

void Puzzle_SleepingBoars::OnActivateAbility(ReduzeAbility_Object* _source) {
    if (!_source || isComplete)
        return;
    if (_source->AbilityNeeded == E_ReduzeAbility::Stamp) {
        LogInfo("the boars wake up");
        SetTrigger("WakeUp");
        _source->AutoReset = true;
        // Makes the next activation take the branch below. Nothing is saved at this point, so a
        // herd that was only woken is put to sleep again by Start at the next load.
        _source->AbilityNeeded = E_ReduzeAbility::Noise;
    } else if (_source->AbilityNeeded == E_ReduzeAbility::Noise) {
        LogInfo("the boars flee");
        SetTrigger("Run");
        Setlocation(Location.Get());
        PuzzleSteps::Switch(thisCollider.Get(), false);
        fleeing = true;
        isComplete = true;
        PuzzleSteps::Save(*this, true);
        PuzzleSteps::Show(BluePrintTrigger.Get(), true);
    }
}

void Puzzle_SleepingBoars::Setlocation(engine::GameObject* _location) {
    if (!_location) {
        LogError("field 'Location' is not set; the boars have nowhere to run");
        return;
    }
    for (int k = 0; k < Boars(); ++k) {
        engine::NavMeshAgent* agent = AllBoarsNavmesh[static_cast<size_t>(k)].Get();
        if (!agent)
            continue;
        // An agent switched off (a herd that slept through Reduze's approach) takes no destination.
        agent->SetEnabled(true);
        agent->SetIsStopped(false);
        agent->speed = engine::Random::Global().Range(3.5f, 6.0f);
        agent->SetDestination(_location->transform()->position());
    }
}

void Puzzle_SleepingBoars::Update() {
    if (!fleeing || !Location)
        return;
    // Taken before the loop, so the settling is noticed one frame after the last boar stops.
    const bool allSettled = count == Boars();
    for (int k = 0; k < Boars(); ++k) {
        engine::NavMeshAgent* agent = AllBoarsNavmesh[static_cast<size_t>(k)].Get();
        // Skipping stopped agents keeps a settled boar from being counted twice.
        if (!agent || agent->isStopped())
            continue;
        // All agents share one destination and crowd each other there, so the radius grows with
        // the index: boar 0 settles within 2 units, boar 3 within 5.
        if (glm::distance(agent->transform()->position(), Location->transform()->position()) <
            float(k) + 2.0f) {
            ++count;
            agent->SetIsStopped(true);
            if (AllBoars[static_cast<size_t>(k)])
                StartCoroutine(SetTriggerActual(AllBoars[static_cast<size_t>(k)], "Idle"));
        }
    }
    if (allSettled) {
        fleeing = false;
        LogInfo("the boars have settled");
    }
}

void Puzzle_SleepingBoars::OnComplete() {
    LogInfo("loaded complete: the herd is gone");
    PuzzleSteps::Show(BluePrintTrigger.Get(), true);
    // Goes through the whole animator list rather than Boars(), so boars without a matching agent
    // are removed as well.
    for (const engine::Ref<engine::Animator>& boar : AllBoars)
        if (boar)
            engine::Destroy(boar->gameObject());
    engine::Destroy(gameObject());
}

} // namespace brisal
