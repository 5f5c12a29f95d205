// The builder: Reduze's size, the copies hung on their sockets, the layer, footstep events added
// once however often he is rebuilt, a build inside the knitting machine, the emotion on the head,
// the look-at chain, and the scene faults it must survive (no animator, socket, part or mesh).

#include "tests/creature/assembly/ReduzeBuilderFixture.h"
#include "tests/support/LogLines.h"

#include "characters/look/FootstepsFX.h"
#include "creature/skinning/SkinnedCollisionHelper.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using A = E_ReduzeAbility;

// Checks what the builder leaves behind after a build, mostly by reading the slots of creature_,
// the sockets, the log and the look-at solver. World() fills both catalogues and makes Reduze, and
// the first stepped frame then runs the initial build from the start creature. After that a test
// swaps a slot by calling OnCreateCharacter directly and reads the result with no frame in
// between, so the swap has to be complete when the call returns. The last two tests give the start
// creature faulty parts and wait for the dressing to end instead.
class CreatureBuildTest : public ReduzeBuilderTest {
protected:
    /// The start creature and one other, with the fabric catalogue; `options` shapes the start one.
    void World(const AnimalOptions& options = {}) {
        // The order matters: each catalogue component is added after its fabrics or animals exist,
        // and Reduze comes last because his first frame builds from both.
        StandardFabrics();
        AddAnimal("ElephantDamaged", {{E_BodyPart::Legs, {A::Jump}}, {E_BodyPart::ArmLeft, {A::Push}}}, options);
        AddAnimal("Elephant", {{E_BodyPart::Legs, {A::Run}}, {E_BodyPart::Head, {A::Noise}}});
        MakeParts();
        MakeReduze();
    }
    // Socket positions and scales are products of several float transforms, so they are compared
    // within a small distance and not for equality.
    static bool Near(engine::Vector3 a, engine::Vector3 b) { return glm::distance(a, b) < 1e-4f; }
};

TEST_F(CreatureBuildTest, TheSizeIsClampedAndEveryCopyHasItAsItsWorldScale) {
    // The first and last pairs lie outside the limits: 0 is raised to 0.1 and 25 lowered to 10,
    // while 1 and 2.5 pass unchanged.
    const std::pair<float, float> cases[] = {{0.0f, 0.1f}, {1.0f, 1.0f}, {2.5f, 2.5f}, {25.0f, 10.0f}};
    World();
    Frames(1);
    for (const auto& [asked, size] : cases) {
        SCOPED_TRACE(asked);
        // The new scale is applied by a build, so each case swaps the head to trigger one. The
        // other slots must take the new size too, although their parts stay the same.
        creature_->CharacterScale = asked;
        creature_->OnCreateCharacter(CatalogueObject("Head_Elephant"), E_BodyPart::Head);
        EXPECT_EQ(reduzeRoot_->transform()->localScale(), engine::Vector3(size));
        // The head hangs three levels deep (root, legs, body), so a scale applied at more than one
        // level would multiply here: 2.5 twice would give 6.25.
        for (const auto* part : {&creature_->legs, &creature_->body, &creature_->armLeft, &creature_->head})
            EXPECT_TRUE(Near((*part)->transform()->lossyScale(), engine::Vector3(size))) << (*part)->name();
    }
}

TEST_F(CreatureBuildTest, TheCopiesHangOnTheirSocketsOnReduzesLayerAndTheCatalogueKnowsThem) {
    World();
    // Moved away from the origin before the first build, so a mix-up of local and world positions
    // shows in the checks below.
    reduze_->transform()->SetPosition({3, 0, -2});
    Frames(1);
    ASSERT_TRUE(creature_->legs && creature_->body && creature_->armLeft && creature_->armRight && creature_->head);
    EXPECT_EQ(reduzeRoot_->transform()->childCount(), 1) << "the legs alone hang on the root";
    // The sockets are read from the worn copies. Those of the catalogue's own parts have the same
    // names but belong to other objects.
    const auto* legs = creature_->legs->GetComponent<BodyPart_Legs_I>();
    const auto* body = creature_->body->GetComponent<BodyPart_Body_I>();
    const std::pair<engine::GameObject*, engine::GameObject*> hung[] = {
        {creature_->legs, reduzeRoot_},
        {creature_->body, legs->Socket_Body},
        {creature_->armLeft, body->Socket_LeftArm},
        {creature_->armRight, body->Socket_RightArm},
        {creature_->head, body->Socket_Head},
    };
    // A copy keeps its catalogue part's name, which lets the last check look up the original and
    // compare the two objects.
    for (const auto& [copy, socket] : hung) {
        SCOPED_TRACE(copy->name());
        EXPECT_EQ(copy->transform()->parent(), socket->transform());
        EXPECT_TRUE(Near(copy->transform()->position(), socket->transform()->position()));
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_NE(copy, CatalogueObject(copy->name())) << "a copy, not the catalogue's part";
    }
    // Layer 3 comes from the hub's mask, 1 << 3. The arm's first child is a bone, so this also
    // shows that the layer reaches below the part's top object.
    for (engine::Transform* t : {creature_->head->transform(), reduzeRoot_->transform(),
                                 creature_->armRight->transform()->GetChild(0)})
        EXPECT_EQ(t->gameObject()->layer(), 3) << t->gameObject()->name();
    // Jump comes from the legs and Push from the left arm; the other three parts of the start
    // creature bring no ability.
    EXPECT_EQ(parts_->CurrentAbilities, (std::vector<A>{A::Jump, A::Push}));
    // Height 1.2 is the body socket at 0.5 plus the head socket at 0.7; depth is Reduze's -2 plus
    // 0.2, giving -1.8.
    EXPECT_TRUE(Near(anchors_->Head->transform()->position(), {3, 1.2f, -1.8f}))
        << "the head anchor at the head socket's height, 0.2 ahead";
    EXPECT_TRUE(log_.Contains("[CreatureController] 'Reduze': built from Legs_ElephantDamaged, Body_ElephantDamaged, "
                              "ArmLeft_ElephantDamaged, ArmRight_ElephantDamaged, Head_ElephantDamaged"));

    // The knitter swaps the head: the other slots keep the parts in use.
    creature_->OnCreateCharacter(CatalogueObject("Head_Elephant"), E_BodyPart::Head);
    EXPECT_EQ(creature_->head->name(), "Head_Elephant");
    EXPECT_EQ(creature_->legs->name(), "Legs_ElephantDamaged");
    // Noise comes with the new head and joins the abilities of the legs and arm that stayed on.
    EXPECT_EQ(parts_->CurrentAbilities, (std::vector<A>{A::Jump, A::Push, A::Noise}));
    // The two animals put ten parts in the catalogue, and none of them may turn up in this search:
    // the five found are the worn copies.
    EXPECT_EQ(engine::FindObjectsOfType<BodyPart>().size(), 5u) << "the previous copies are gone";
}

TEST_F(CreatureBuildTest, FootstepEventsGoOnTheSharedClipsOnceHoweverOftenReduzeIsRebuilt) {
    World();
    Frames(1);
    // With the first frame's build these two swaps make three builds on the same clips. Adding the
    // events blindly would leave Walk with six of them instead of two.
    creature_->OnCreateCharacter(CatalogueObject("Legs_Elephant"), E_BodyPart::Legs);
    creature_->OnCreateCharacter(CatalogueObject("Legs_ElephantDamaged"), E_BodyPart::Legs);
    const std::pair<const char*, std::vector<float>> clips[] = {
        {"Walk", {0.1f, 1.0f}}, {"Run", {0.1f, 1.0f}}, {"Fly", {0.1f}}, {"Stand", {}}};
    // Clip() reads the controller that is static in the fixture, so its clips outlive a single
    // test, and events added by builds in earlier tests would be counted here as well.
    for (const auto& [name, times] : clips) {
        SCOPED_TRACE(name);
        std::vector<float> found;
        for (const engine::AnimationEvent& event : Clip(name)->events())
            found.push_back(event.time);
        EXPECT_EQ(found, times);
    }
    EXPECT_EQ(Clip("Run")->events()[0].functionName.Str(), "OnRunFootstepsFX");
    // The component belongs on the legs copy itself, the object that also carries the legs'
    // animator.
    EXPECT_NE(creature_->legs->GetComponent<FootstepsFX>(), nullptr);
}

TEST_F(CreatureBuildTest, ABuildInsideTheMachineLeavesTheSpringBonesStillAndThePartsPointable) {
    World();
    Frames(1);
    // One flag describes both states, since the spring bones are expected to be the opposite of
    // the colliders and their helpers. The other renderer and bone settings must hold in either
    // state.
    auto pointable = [&](bool expected) {
        for (engine::SkinnedMeshRenderer* renderer : reduzeRoot_->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
            // The renderer sits on a child called Mesh in every part, so the parent's name is what
            // tells the parts apart in a failure.
            SCOPED_TRACE(renderer->gameObject()->transform()->parent()->gameObject()->name());
            EXPECT_TRUE(renderer->updateWhenOffscreen);
            ASSERT_NE(renderer->GetComponent<engine::MeshCollider>(), nullptr);
            EXPECT_EQ(renderer->GetComponent<engine::MeshCollider>()->enabled(), expected);
            EXPECT_EQ(renderer->GetComponent<SkinnedCollisionHelper>()->enabled(), expected);
        }
        for (engine::SpringBone* bone : reduzeRoot_->GetComponentsInChildren<engine::SpringBone>()) {
            EXPECT_EQ(bone->enabled(), !expected);
            EXPECT_EQ(bone->updateRate, 30);
            EXPECT_TRUE(bone->useUnscaledTime);
        }
    };
    pointable(false);
    // The state is set by hand, without OnEnterKnittingMachine, so the result below comes from the
    // build's own look at the hub.
    hub_->CurrentCharacterState = E_CharacterStates::InKnittingMachine;
    creature_->OnCreateCharacter(CatalogueObject("Body_Elephant"), E_BodyPart::Body);
    pointable(true);
    // The test sets just the other state above; this one has to follow without help.
    EXPECT_EQ(hub_->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::InKnittingMachine);
    creature_->OnExitKnittingMachine();
    pointable(false);
}

TEST_F(CreatureBuildTest, AnEmotionReachesTheHeadOnlyWhenItChanges) {
    World();
    Frames(1);
    engine::Animator* face = creature_->head->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(face, nullptr);
    // Neutral has the value 0, so a plain comparison with a zero-initialised field could mistake
    // the first call for a repeat.
    creature_->SetEmotion(E_ObjectEmotionTypes::Neutral);
    EXPECT_EQ(creature_->currentEmotionInt, 0) << "the first call always sets it";
    creature_->SetEmotion(E_ObjectEmotionTypes::Happy);
    EXPECT_EQ(face->GetInteger("AnimationID"), 2);
    // 9 is a marker that no call here would write. If the repeated Happy reached the animator, the
    // value would go back to 2.
    face->SetInteger("AnimationID", 9);
    creature_->SetEmotion(E_ObjectEmotionTypes::Happy);
    EXPECT_EQ(face->GetInteger("AnimationID"), 9) << "the same emotion again changes nothing";
}

TEST_F(CreatureBuildTest, TheLookAtChainHasTheBodysSpineTheHeadAndItsEyes) {
    World();
    Frames(1);
    ASSERT_EQ(solver_->spine().size(), 2u);
    EXPECT_EQ(solver_->spine()[0]->gameObject()->name(), "Spine");
    EXPECT_EQ(solver_->spine()[1]->gameObject()->name(), "Spine1");
    EXPECT_TRUE(solver_->spine()[0]->IsChildOf(creature_->body->transform()));
    EXPECT_EQ(solver_->head(), creature_->head->transform());
    // The fixture's head also has an Eye_Lefty, so a search by prefix would find three.
    ASSERT_EQ(solver_->eyes().size(), 2u) << "exactly the two eyes";
    EXPECT_EQ(solver_->eyes()[0]->gameObject()->name(), "Eye_Left");
    EXPECT_EQ(solver_->root(), reduze_->transform());
    const int changes = solver_->chainChanges();
    // 9 matches no slot and there is no part to hang, yet the call must still set the chain once
    // and leave the worn head alone.
    creature_->OnCreateCharacter(nullptr, static_cast<E_BodyPart>(9));
    EXPECT_EQ(solver_->chainChanges(), changes + 1) << "no slot: only the chain is set again";
    EXPECT_EQ(creature_->head->name(), "Head_ElephantDamaged");
}

TEST_F(CreatureBuildTest, LegsWithoutAnAnimatorGetNoFootstepsAndReduzeIsStillDressed) {
    AnimalOptions still;
    still.animators = false;
    World(still);
    // The dressing has to end even though the footstep step found nothing to work on.
    ASSERT_TRUE(Dress());
    EXPECT_TRUE(log_.Contains("can't find legs animator"));
    EXPECT_TRUE(engine::FindObjectsOfType<FootstepsFX>().empty());
    EXPECT_EQ(creature_->GetLegsAnimator(), nullptr);
    // The legs' part information must not depend on the animator, which is null here.
    EXPECT_EQ(creature_->GetLegsInfo()->gameObject(), creature_->legs.Get());
}

TEST_F(CreatureBuildTest, MissingSocketsPartsAndMeshesAreLoggedAndLoadingStillEnds) {
    struct Case {
        const char* what;
        AnimalOptions options;
        std::vector<std::string> complaints;
    };
    AnimalOptions noSockets;
    // Without sockets the fixture gives legs and body a plain BodyPart, so the typed lookup of
    // their sockets finds nothing.
    noSockets.sockets = false;
    AnimalOptions noMeshes;
    noMeshes.renderers = false;
    AnimalOptions noBodyNoHead;
    noBodyNoHead.missing = {E_BodyPart::Body, E_BodyPart::Head};
    const Case cases[] = {
        {"no sockets", noSockets, {"no socket for the slot Body", "no socket for the slot Head"}},
        {"no meshes", noMeshes, {"slot Legs has no SkinnedMeshRenderer", "slot Head has no SkinnedMeshRenderer"}},
        {"no body, no head", noBodyNoHead, {"no part for the slot Body", "no part for the slot Head"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once and will run TearDown at the end, so tearing
        // down first keeps the pairs matched and gives each case a new world and log.
        TearDown();
        SetUp();
        World(c.options);
        ASSERT_TRUE(Dress()) << "the loader waits on CreatingReduze";
        for (const std::string& complaint : c.complaints)
            EXPECT_EQ(Errors(log_, {"[CreatureController]", complaint}), 1) << complaint;
        // Five slots with three channels make 15. A slot without a part or mesh still has its
        // fabrics recorded.
        EXPECT_EQ(creature_->AllFabricsUsed.RecordedCount(), 15) << "every channel still records its fabric";
        // A part whose socket is missing falls back to the root instead of being dropped.
        if (creature_->armLeft && !c.options.sockets) {
            EXPECT_EQ(creature_->armLeft->transform()->parent(), reduzeRoot_->transform());
        }
    }
}

} // namespace
} // namespace brisal::test
