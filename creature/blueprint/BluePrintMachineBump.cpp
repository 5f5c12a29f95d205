/*
 * Runs a bump down its lane. OnStartMoving stores the ends, the lane and the machine and resets
 * the timer; Update then advances the timer each frame, places the bump through the curve and
 * passes the lane to the machine's ValueReceived. Until OnStartMoving has been called, Update does
 * nothing. The object is destroyed at the end, so a bump serves one run.
 */
#include "creature/blueprint/BluePrintMachineBump.h"

#include "creature/blueprint/BluePrintMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachineBump)

namespace {
// The share of the run at which the lane is judged.
constexpr float kJudgeAt = 0.9f;
} // namespace

void BluePrintMachineBump::Reflect(engine::TypeBuilder<BluePrintMachineBump>& t) {
    ENGINE_FIELD(FromToCurve);
    ENGINE_FIELD(speed);
}

void BluePrintMachineBump::OnStartMoving(const engine::Vector3& start, const engine::Vector3& end, float _speed,
                                         int lane, BluePrintMachine* machine) {
    startLocation = start;
    endLocation = end;
    speed = _speed;
    value = lane;
    myBluePrintMachine = machine;
    currentween = 0.0f;
    oneTime = false;
    moving_ = true;
    transform()->SetPosition(start);
}

void BluePrintMachineBump::Update() {
    if (!moving_)
        return;
    // A speed of 0 or less would never end the run: such a bump ends at once.
    currentween += speed > 0.0f ? engine::Time::deltaTime() / speed : 1.0f;
    if (currentween < 1.0f) {
        transform()->SetPosition(
            engine::VectorMath::Lerp(startLocation, endLocation, FromToCurve.Evaluate(currentween)));
        // With a speed of 3 the timer passes 0.9 after 2.7 s, which leaves about 0.3 s of frames
        // for the judgement; oneTime keeps the later ones from judging the lane again.
        if (currentween > kJudgeAt && !oneTime) {
            oneTime = true;
            if (BluePrintMachine* machine = myBluePrintMachine)
                machine->ValueReceived(value);
        }
        return;
    }
    moving_ = false;
    transform()->SetPosition(endLocation);
    engine::Destroy(gameObject());
}

} // namespace brisal
