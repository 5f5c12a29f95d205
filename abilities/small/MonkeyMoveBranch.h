#pragma once
// A monkey that climbs hand over hand along a branch: after a hidden pause of 3 to 7 s it shows
// itself and climbs the branch's path one way or the other, and hides again at the far end.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MonkeyMoveBranch : public engine::Behaviour {
    ENGINE_COMPONENT(MonkeyMoveBranch, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> Monkey;
    /// The branch's path; it moves the monkey.
    engine::Ref<engine::PathAnimator> MonkeyPath;
    /// The pause before the next climb, and the time waited so far.
    float randomDelay = 0.0f;
    float currentDelay = 0.0f;
    /// A climb is under way.
    bool newWalk = false;
    /// True for the climb from path position 0 to 1.
    bool walkDirection = false;

    static void Reflect(engine::TypeBuilder<MonkeyMoveBranch>& t);

    /// Climbs from 0 to 1, facing along the branch.
    void ClimbLeft();
    /// Climbs from 1 to 0, turned round.
    void ClimbRight();

protected:
    void Start() override;
    void Update() override;

private:
    void StartClimb(bool towardsOne);
    static float Pause();
};

} // namespace brisal
