// Materials: named properties, keywords, shared materials against per-renderer copies, and the
// Material asset file.

#include "engine/render/Material.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <memory>

using namespace engine;

namespace {

// Tests a Material alone, then through the MeshRenderers that use it, then as loaded from JSON on
// disk. The first fixture builds renderers around a given material, and its tests tell shared
// materials from copies by comparing pointers. The second starts the engine with a temporary
// folder as its data path; its tests write asset files there, load them by path without the
// extension, and count errors in the inherited log_.
class MaterialTest : public brisal::test::EngineTest {
protected:
    // Each call creates a new object, so two calls with one material give two renderers sharing
    // it. A null material is passed on unchanged.
    MeshRenderer* MakeRenderer(std::shared_ptr<Material> material) {
        auto* r = GameObject::Create("Part")->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
};

TEST_F(MaterialTest, PropertiesByNameWithDefaults) {
    Material m("Custom/Wool");
    EXPECT_EQ(m.color(), Color::White) << "materials start with a white main colour";
    // An unset float reads as 0, so HasProperty is what tells it from a stored 0.
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));

    m.SetFloat("_Glossiness", 0.25f);
    m.SetColor("_EmissionColor", Color::Red);
    m.SetVector("_Wind", Vector4(1, 2, 3, 4));
    auto tex = std::make_shared<Texture2D>(2, 2);
    m.SetTexture("_Array_Red", tex);
    // Offset and scale belong to a texture property: this offset is read back under _Array_Red,
    // while the main texture scale set next is read back under _MainTex.
    m.SetTextureOffset("_Array_Red", {0.5f, 0});
    m.SetMainTextureScale({2, 3});

    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_TRUE(m.HasProperty("_Array_Red"));
    EXPECT_EQ(m.GetFloat(Name("_Glossiness")), 0.25f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Red);
    EXPECT_EQ(m.GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetTexture("_Array_Red"), tex);
    EXPECT_EQ(m.GetTextureOffset("_Array_Red"), Vector2(0.5f, 0));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 3));
    // A literal and a std::string with the same text must give the same ID.
    EXPECT_EQ(Material::PropertyToID("_Wind"), Material::PropertyToID(std::string("_Wind")));

    // Enabling twice stores the keyword once, so a single DisableKeyword is enough to clear it.
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.shaderKeywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, MaterialMakesAnOwnCopyOnceAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>();
    shared->SetName("Wool");
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);

    // This read changes the renderer: the first material() call puts the copy in its slot, so
    // sharedMaterial() no longer returns the original.
    std::shared_ptr<Material> own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->name(), "Wool (Instance)");
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now uses its copy";

    own->SetColor(Color::Blue);
    own->EnableKeyword("_EMISSION");
    EXPECT_EQ(shared->color(), Color::White);
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Changing the shared material reaches every renderer still using it, not the copy.
    shared->SetFloat("_Cutoff", 0.3f);
    EXPECT_EQ(b->sharedMaterial()->GetFloat("_Cutoff"), 0.3f);
    // The copy was made before _Cutoff was set on the shared material, so it still reads the unset
    // value 0.
    EXPECT_EQ(a->material()->GetFloat("_Cutoff"), 0.0f);

    // Assigning a material again drops the copy; the next material() copies the new one.
    a->SetSharedMaterial(shared);
    // Check this before calling material(), which would put a new copy in the slot.
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_NE(a->material(), shared);
}

TEST_F(MaterialTest, MaterialsCopiesEverySlotAndToleratesEmptyOnes) {
    auto first = std::make_shared<Material>();
    auto second = std::make_shared<Material>();
    MeshRenderer* r = MakeRenderer(nullptr);
    // With no material assigned, material() returns null and does not create one.
    EXPECT_EQ(r->material(), nullptr);
    // The null in the middle must stay there, so the copies keep their slot indexes.
    r->SetSharedMaterials({first, nullptr, second});
    auto own = r->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], first);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_NE(own[2], second);
    // Vectors of shared_ptr compare by pointer, so equality means no slot was copied a second
    // time.
    EXPECT_EQ(r->materials(), own);
}

class MaterialAssetTest : public brisal::test::EngineTest {
protected:
    // The folders are made first because Write opens a file stream, which does not create missing
    // folders.
    void SetUp() override {
        root_ = folder_.Path();
        std::filesystem::create_directories(root_ / "assets" / "Materials");
        std::filesystem::create_directories(root_ / "assets" / "Textures");
        EngineConfig config;
        config.dataPath = root_.string();
        MakeEngine(config);
    }
    void TearDown() override { EngineTest::TearDown(); }
    // Takes a path without extension: "Textures/Wool" becomes assets/Textures/Wool.json. The
    // temporary stream closes at the end of the statement, so the file is complete before a test
    // loads it.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / "assets" / (path + ".json")) << text;
    }
    brisal::test::TempFolder folder_;
    std::filesystem::path root_;
};

TEST_F(MaterialAssetTest, ReadsPropertiesTexturesAndKeywords) {
    Write("Textures/Wool", R"({"kind": "Texture2D", "width": 2, "height": 1, "fill": [0, 1, 0]})");
    // Colours come in two forms here, a list of numbers and a hex string; "#0000FF" must read as
    // Color::Blue.
    Write("Materials/Wool", R"({"kind": "Material", "shader": "Custom/Wool", "color": [1, 0, 0],
        "floats": {"_Glossiness": 0.5}, "colors": {"_EmissionColor": "#0000FF"},
        "vectors": {"_Wind": [1, 2, 3, 4]},
        "textures": {"_MainTex": {"texture": "Textures/Wool", "scale": [2, 2]}},
        "keywords": ["_EMISSION"]})");
    auto m = Assets::Load<Material>("Materials/Wool");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), "Custom/Wool");
    EXPECT_EQ(m->color(), Color::Red);
    EXPECT_EQ(m->GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::Blue);
    EXPECT_EQ(m->GetVector("_Wind"), Vector4(1, 2, 3, 4));
    ASSERT_NE(m->mainTexture(), nullptr);
    // The width of 2 comes from Textures/Wool.json, which shows that the texture path was
    // followed.
    EXPECT_EQ(m->mainTexture()->width(), 2);
    EXPECT_EQ(m->mainTextureScale(), Vector2(2, 2));
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(MaterialAssetTest, AMalformedPropertyIsReportedOnceAndTheRestLoads) {
    // The bad value comes before the good one, and the integer 1 must be accepted as a float.
    Write("Materials/Bad", R"({"kind": "Material", "floats": {"_Glossiness": "shiny", "_Metallic": 1}})");
    auto m = Assets::Load<Material>("Materials/Bad");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetFloat("_Metallic"), 1.0f);
    // The rejected value leaves the property unset instead of storing a 0.
    EXPECT_FALSE(m->HasProperty("_Glossiness"));
    // One error in total, and one match for each text below, means that a single message names
    // both file and field.
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Materials/Bad.json"), 1) << "names the file";
    EXPECT_EQ(log_.Count(LogLevel::Error, "floats._Glossiness"), 1) << "names the field";
}

} // namespace
