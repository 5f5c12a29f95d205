// Scan targets: the dressing of the renderer's own material in the fabric, the saved completion,
// the collider rule, the setup of a target first switched on later, and a fabric the catalogue
// lacks.

#include "abilities/scan/ScanableObject.h"
#include "characters/look/ReduzeLookAtComponent.h"
#include "core/save/UniqueID.h"
#include "tests/creature/fabrics/FabricFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Holds the common ground for these tests: a small fabric catalogue, one material shared by the
// renderers, and helpers that build a target and read its look back. A test builds a target, sets
// its remaining fields, and then runs a frame, because the set-up under test happens in that first
// frame and not when the component is added. Afterwards it compares the renderer's material, the
// look-at marker, the colliders, the saved flag and the log with what that frame should have left.
class ScanableObjectTest : public FabricTest {
protected:
    void SetUp() override {
        FabricTest::SetUp();
        // Only these two ids can be dressed; any other fabric, such as Other30, takes the path of
        // a missing entry.
        catalogue_ = Catalogue({"Simple1", "Leather27"});
        shared_ = std::make_shared<engine::Material>();
        shared_->SetName("Rock");
        // Dressing sets the colour to white, so a tint other than white lets the checks tell a
        // dressed material from an untouched one.
        shared_->SetColor(engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
    }
    /// A target at `at` with a renderer on the shared material and a look-at marker below it;
    /// switched off before its first frame when `active` is false.
    ScanableObject* Target(E_AllFabrics fabric, bool active = true, engine::Vector3 at = {4, 0, 2}) {
        engine::GameObject* object = engine::GameObject::Create("Stone");
        object->transform()->SetPosition(at);
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared_);
        engine::GameObject* eye = engine::GameObject::Create("Eye");
        eye->transform()->SetParent(object->transform());
        eye->AddComponent<ReduzeLookAtComponent>();
        // The object goes off before the component is added, so a target built this way has not
        // been set up when the caller adds colliders to it.
        if (!active)
            object->SetActive(false);
        auto* target = object->AddComponent<ScanableObject>();
        // Assigned after AddComponent, which works because the fabric is not looked up before the
        // first frame.
        target->FabricReward = fabric;
        return target;
    }
    // Gives whatever material the renderer on the target's own object holds now: shared_ before
    // dressing, its own instance afterwards. The pointers are not checked, so the target must have
    // a renderer.
    static engine::Material& Dress(ScanableObject* target) {
        return *target->GetComponent<engine::Renderer>()->sharedMaterial();
    }
    // Finds the marker on the "Eye" child that Target() makes; a target without such a child would
    // be a null dereference here.
    static bool LookAtOn(ScanableObject* target) {
        return target->GetComponentInChildren<ReduzeLookAtComponent>()->enabled();
    }
    void ExpectDressedIn(ScanableObject* target, const std::string& id) {
        const Fabric* fabric = catalogue_->OnReturnFabric(id).Fabric.Get();
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on after
        // it.
        ASSERT_NE(fabric, nullptr);
        engine::Material& m = Dress(target);
        EXPECT_NE(&m, shared_.get()) << "the renderer's own instance is dressed";
        EXPECT_EQ(m.color(), engine::Color(1, 1, 1, 1));
        EXPECT_EQ(m.GetTexture("_MainTex"), fabric->Albedo);
        EXPECT_EQ(m.GetTexture("_BumpMap"), fabric->Normal);
        EXPECT_EQ(m.GetTexture("_MetallicGlossMap"), fabric->Smoothness);
        EXPECT_FLOAT_EQ(m.GetFloat("_GlossMapScale"), 0.1f);
        EXPECT_TRUE(m.IsKeywordEnabled("_NORMALMAP"));
        EXPECT_TRUE(m.IsKeywordEnabled("_METALLICGLOSSMAP"));
    }
    // A change written to shared_ would show on each renderer that uses it, so the tint, the empty
    // texture and the empty keyword list must all survive the dressing.
    void ExpectSharedUntouched() {
        EXPECT_EQ(shared_->color(), engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
        EXPECT_EQ(shared_->mainTexture(), nullptr);
        EXPECT_TRUE(shared_->shaderKeywords().empty());
    }

    // Not owned here: it dies with its game object, so ExpectDressedIn must not be called once a
    // test has destroyed that object.
    FabricDatabase* catalogue_ = nullptr;
    std::shared_ptr<engine::Material> shared_;
};

TEST_F(ScanableObjectTest, TheFirstFrameDressesTheOwnMaterialInTheFabricAndAScanIsSaved) {
    ScanableObject* target = Target(E_AllFabrics::Leather27);
    Frames(1);
    ExpectDressedIn(target, "Leather27");
    ExpectSharedUntouched();
    EXPECT_FALSE(target->isComplete);
    EXPECT_TRUE(LookAtOn(target));

    const std::string key = UniqueID::GetUniqueString(target);
    // Nothing is stored by the set-up alone, so the true value read further down can only come
    // from OnScanningComplete.
    EXPECT_FALSE(Serializer::OnLoadBool(key));
    target->OnScanningComplete();
    EXPECT_TRUE(target->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(key));
    EXPECT_FALSE(LookAtOn(target));
}

TEST_F(ScanableObjectTest, ATargetScannedBeforeTheLastSaveStartsCompleteLookAtOffStillDressed) {
    // This first target serves only to obtain the key. It goes before any frame runs, and the next
    // one, built with the same name and place, gets the same key and so finds the saved value.
    ScanableObject* placed = Target(E_AllFabrics::Simple1);
    Serializer::OnSave(UniqueID::GetUniqueString(placed), true);
    engine::DestroyImmediate(placed->gameObject());

    ScanableObject* target = Target(E_AllFabrics::Simple1);
    Frames(1);
    EXPECT_TRUE(target->isComplete);
    EXPECT_FALSE(LookAtOn(target));
    ExpectDressedIn(target, "Simple1");

    // Somewhere else the same object is another target.
    ScanableObject* elsewhere = Target(E_AllFabrics::Simple1, true, {-4, 0, 2});
    // Only the position differs, x -4 instead of 4, and that is enough for another key, so the
    // saved completion does not carry over.
    Frames(1);
    EXPECT_FALSE(elsewhere->isComplete);
    EXPECT_TRUE(LookAtOn(elsewhere));
}

TEST_F(ScanableObjectTest, ItsCollidersBecomeTriggersUnlessOneIsAMeshCollider) {
    struct Case {
        const char* name;
        bool box, sphere, mesh;
        bool triggers;
    };
    // One mesh collider decides for the whole object: in the first case the box stays solid as
    // well.
    const Case cases[] = {
        {"box and mesh", true, false, true, false},
        {"box and sphere", true, true, false, true},
        {"sphere only", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built switched off so that the colliders are in place before the set-up gathers them.
        ScanableObject* target = Target(E_AllFabrics::Simple1, false);
        engine::GameObject* object = target->gameObject();
        if (c.box)
            object->AddComponent<engine::BoxCollider>();
        if (c.sphere)
            object->AddComponent<engine::SphereCollider>();
        if (c.mesh)
            object->AddComponent<engine::MeshCollider>();
        object->SetActive(true);
        Frames(1);
        // Each bool counts as 0 or 1, so "box and mesh" gives 1 + 0 + 1 = 2.
        const size_t count = static_cast<size_t>(c.box) + c.sphere + c.mesh;
        // Without this check an empty list would pass the loop below without testing anything.
        ASSERT_EQ(target->allColliders.size(), count);
        for (const auto& collider : target->allColliders)
            EXPECT_EQ(collider->isTrigger(), c.triggers) << collider->GetType().Name();
        engine::DestroyImmediate(object);
    }
}

TEST_F(ScanableObjectTest, ATargetSwitchedOffAtFirstIsSetUpWhenFirstSwitchedOn) {
    ScanableObject* target = Target(E_AllFabrics::Leather27, false);
    target->gameObject()->AddComponent<engine::BoxCollider>();
    // Frames pass while the object is off, and neither the material nor the collider list may
    // change in them.
    Frames(2);
    EXPECT_FALSE(Dress(target).IsKeywordEnabled("_NORMALMAP"));
    EXPECT_TRUE(target->allColliders.empty());

    target->gameObject()->SetActive(true);
    Frames(1);
    ExpectDressedIn(target, "Leather27");
    ASSERT_EQ(target->allColliders.size(), 1u);
    EXPECT_TRUE(target->allColliders[0]->isTrigger());
}

TEST_F(ScanableObjectTest, AFabricTheCatalogueLacksKeepsTheLookWithOneWarningAndTheScanStillCounts) {
    ScanableObject* target = Target(E_AllFabrics::Other30);
    // Several frames, so that a warning repeated each frame would push the counts below above one.
    Frames(3);
    EXPECT_EQ(Dress(target).name(), "Rock") << "no instance was made: the look stays shared";
    ExpectSharedUntouched();
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Other30"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "'Stone'"), 1);

    target->OnScanningComplete();
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(target)));

    // With no catalogue at all the same holds.
    engine::DestroyImmediate(catalogue_->gameObject());
    // Placed elsewhere, so its key is not the one just saved for the first target.
    ScanableObject* orphan = Target(E_AllFabrics::Simple1, true, {8, 0, 0});
    Frames(1);
    EXPECT_EQ(Dress(orphan).name(), "Rock");
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Simple1"), 1);
}

TEST_F(ScanableObjectTest, TheChosenRendererIsDressedAndWithoutAnyRendererTheLookStays) {
    ScanableObject* target = Target(E_AllFabrics::Leather27);
    engine::GameObject* cloth = engine::GameObject::Create("Cloth");
    cloth->transform()->SetParent(target->transform());
    auto* clothRenderer = cloth->AddComponent<engine::MeshRenderer>();
    clothRenderer->SetSharedMaterial(shared_);
    // Set before the first frame, it takes precedence over the renderer on the target's own
    // object.
    target->thisRenderer = clothRenderer;

    // This object has neither a renderer nor a look-at marker, yet its scan must still complete,
    // and without a warning.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    auto* plain = bare->AddComponent<ScanableObject>();
    plain->FabricReward = E_AllFabrics::Simple1;
    Frames(1);

    EXPECT_TRUE(clothRenderer->sharedMaterial()->IsKeywordEnabled("_NORMALMAP"));
    EXPECT_EQ(Dress(target).name(), "Rock") << "its own renderer is left alone";
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
    plain->OnScanningComplete();
    EXPECT_TRUE(plain->isComplete);
}

} // namespace
} // namespace brisal::test
