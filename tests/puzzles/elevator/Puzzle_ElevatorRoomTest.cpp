// The gear elevator: its blockers and collider groups per position through a whole cycle, Reduze
// carried when he stands near a platform mark as a move starts and set down 6.5 s later, and left
// alone while something else holds him.

#include "puzzles/elevator/Puzzle_ElevatorRoom.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <array>

namespace brisal::test {
namespace {

// Runs the gear elevator on its own timer and compares its blockers, collider groups and passenger
// with what each moment of a move calls for. Elevator() builds a fully wired elevator with one
// platform mark and lets it run a frame, which starts the 2 s wait before the first move.
// Blockers() and Groups() flatten the five numbered fields into arrays that compare directly with
// the component's own tables. No test triggers a move, so every check depends on how much time has
// been run since Elevator() returned.
class Puzzle_ElevatorRoomTest : public HubTest {
protected:
    Puzzle_ElevatorRoom* Elevator(const engine::Vector3& mark) {
        engine::GameObject* object = engine::GameObject::Create("Elevator");
        // Kept inactive until every field is filled, so the component does not start up with half
        // its references.
        object->SetActive(false);
        auto* e = object->AddComponent<Puzzle_ElevatorRoom>();
        e->ElevatorAnimator = object->AddComponent<engine::Animator>();
        // Pointers to the separately named fields let one loop fill all five by index.
        engine::Ref<engine::GameObject>* blockers[] = {&e->NavmeshObstacle1, &e->NavmeshObstacle2,
                                                       &e->NavmeshObstacle3, &e->NavmeshObstacle4,
                                                       &e->NavmeshObstacle5};
        std::vector<engine::Ref<engine::Collider>>* groups[] = {&e->Colliders1, &e->Colliders2, &e->Colliders3,
                                                               &e->Colliders4, &e->Colliders5};
        for (int i = 0; i < 5; ++i) {
            *blockers[i] = engine::GameObject::Create("Blocker");
            // One wall per group is enough, and Groups() relies on it by reading element 0 of
            // each.
            groups[i]->push_back(engine::GameObject::Create("Wall")->AddComponent<engine::BoxCollider>());
        }
        engine::GameObject* m = engine::GameObject::Create("Mark");
        m->transform()->SetPosition(mark);
        e->ElevatorLocations.push_back(m);
        e->ReduzeHolder = engine::GameObject::Create("Seat");
        object->SetActive(true);
        Frames(1);
        return e;
    }
    static std::array<bool, 5> Blockers(const Puzzle_ElevatorRoom* e) {
        return {e->NavmeshObstacle1->activeSelf(), e->NavmeshObstacle2->activeSelf(), e->NavmeshObstacle3->activeSelf(),
                e->NavmeshObstacle4->activeSelf(), e->NavmeshObstacle5->activeSelf()};
    }
    static std::array<bool, 5> Groups(const Puzzle_ElevatorRoom* e) {
        return {e->Colliders1[0]->enabled(), e->Colliders2[0]->enabled(), e->Colliders3[0]->enabled(),
                e->Colliders4[0]->enabled(), e->Colliders5[0]->enabled()};
    }
};

TEST_F(Puzzle_ElevatorRoomTest, EachPositionHasItsBlockersAndColliderGroupsThroughTheCycle) {
    Puzzle_ElevatorRoom* e = Elevator({100, 0, 0});
    EXPECT_EQ(Blockers(e), Puzzle_ElevatorRoom::kBlockers[0]);
    EXPECT_EQ(Groups(e), Puzzle_ElevatorRoom::kColliders[0]);
    Eng().RunSeconds(2.05); // the first move starts 2 s after the first frame
    const std::array<bool, 5> all{true, true, true, true, true};
    // Each move: all blockers on for 6 s, then the position's blockers, its colliders from 6.5 s.
    Eng().RunSeconds(2.95);
    // The first sample falls at 2.05 + 2.95 = 5 s, which is 3 s into the first move. Each pass
    // then spends 11 s, so the samples keep their place within a move as long as moves begin 11 s
    // apart.
    for (int move = 0; move < 5; ++move) {
        // Moves 0, 1 and 2 reach positions 2, 3 and 4. Move 3 would give 5 and wraps to 1, and
        // move 4 reaches 2 again, which shows that the cycle repeats.
        const int reached = move % 4 + 2 > 4 ? 1 : move % 4 + 2;
        SCOPED_TRACE(testing::Message() << "to position " << reached);
        EXPECT_EQ(Blockers(e), all) << "every blocker is on while moving";
        EXPECT_EQ(e->elevatorState, reached);
        Eng().RunSeconds(5.5);
        // Positions count from 1 and the tables from 0, hence the subtraction.
        EXPECT_EQ(Blockers(e), Puzzle_ElevatorRoom::kBlockers[size_t(reached - 1)]);
        EXPECT_EQ(Groups(e), Puzzle_ElevatorRoom::kColliders[size_t(reached - 1)]);
        Eng().RunSeconds(5.5);
    }
}

TEST_F(Puzzle_ElevatorRoomTest, ReduzeNearAMarkRidesAndIsSetDownUnlessSomethingElseHoldsHim) {
    struct Case {
        engine::Vector3 mark;
        bool locked, rides;
    };
    // A mark at x = 3 is near enough to ride and one at x = 8 is not. The third case repeats the
    // near mark with Reduze held, so only the hold can keep him off.
    const Case cases[] = {{{3, 0, 0}, false, true}, {{8, 0, 0}, false, false}, {{3, 0, 0}, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mark at " << c.mark.x << (c.locked ? ", locked" : ""));
        Puzzle_ElevatorRoom* e = Elevator(c.mark);
        // Set before the 2 s wait ends, because the ride is decided as the move starts.
        hub_->CurrentCharacterState = c.locked ? E_CharacterStates::InMagnetMachine : E_CharacterStates::Idle;
        Eng().RunSeconds(2.05);
        EXPECT_EQ(e->reduzeOnGear, c.rides);
        EXPECT_EQ(holder_->transform()->parent() == e->ReduzeHolder->transform(), c.rides);
        if (c.rides) {
            EXPECT_EQ(Groups(e), (std::array<bool, 5>{false, false, false, false, false}));
        }
        // This reaches 8.55 s, just past the set-down at 2 + 6.5 = 8.5 s.
        Eng().RunSeconds(6.5);
        EXPECT_FALSE(e->reduzeOnGear);
        EXPECT_NE(holder_->transform()->parent(), e->ReduzeHolder->transform());
        // A leftover elevator would keep cycling and could pick Reduze up during the next case.
        engine::DestroyImmediate(e->gameObject());
    }
}

} // namespace
} // namespace brisal::test
