// Rendering components and assets as scene and asset files set them.

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Gives each test a data folder of its own, with one scene and a few small assets, and an engine
// that reads from it. Tests add assets with Write and replace the scene's objects with Load, then
// look at the live components and at the errors logged on the way.
class SceneDataTest : public brisal::test::EngineTest {
protected:
    // The files are written before the engine is made, so the scene list and the assets are in
    // place by the time it is pointed at the folder.
    void SetUp() override {
        root_ = folder_.Path();
        std::filesystem::create_directories(root_ / "assets");
        std::filesystem::create_directories(root_ / "scenes");
        // Load asks for the scene as "Render", so this list has to hold the file that Load
        // rewrites.
        Write("build.json", R"({"scenes": ["scenes/Render.json"]})");
        Write("assets/Cube.json", R"({"kind": "Mesh", "vertices": [[-1, -1, -1], [1, 1, 1], [1, -1, 1]],
            "uv": [[0, 0], [1, 1], [1, 0]], "triangles": [0, 1, 2]})");
        Write("assets/Wool.json", R"({"kind": "Material", "color": [0, 1, 0]})");
        Write("assets/Overlay.json", R"({"kind": "RenderTexture", "width": 320, "height": 180, "depth": 0})");
        // Bloom is left out on purpose of the checks below: a section the file does not name must
        // keep its default.
        Write("assets/Look.json", R"({"kind": "PostProcessProfile",
            "vignette": {"enabled": true, "intensity": 0.3, "smoothness": 1},
            "depthOfField": {"enabled": true, "kernelSize": "Small"}})");
        EngineConfig config;
        config.dataPath = root_.string();
        MakeEngine(config);
    }
    void TearDown() override { EngineTest::TearDown(); }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the next line loads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / file) << text; }
    // Takes the JSON array of objects, wraps it into a scene file and loads that. The two frames
    // give the loaded objects time to start and draw before a test looks at them; tests that count
    // particles must add these two to their own frames.
    void Load(const std::string& objects) {
        Write("scenes/Render.json", R"({"objects": )" + objects + "}");
        SceneManager::LoadScene("Render");
        Frames(2);
    }
    brisal::test::TempFolder folder_;
    // Set from folder_ in SetUp; Write resolves every name against it.
    std::filesystem::path root_;
};

TEST_F(SceneDataTest, ComponentsReadTheirFields) {
    // One scene holds all the component kinds, so a field that breaks the reading of its
    // neighbours shows up here as well.
    Load(R"([
      {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 40, "farClipPlane": 500, "clearFlags": "SolidColor",
         "targetTexture": "Overlay", "layerCullDistances": [0, 0, 0, 0, 0, 0, 0, 0, 100]},
        {"type": "PostProcessLayer", "antialiasingMode": "FastApproximateAntialiasing", "fogEnabled": false}]},
      {"name": "Volume", "components": [{"type": "PostProcessVolume", "profile": "Look"}]},
      {"name": "Lighting", "components": [{"type": "SceneLighting", "fog": true, "fogColor": [1, 0, 0]}]},
      {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional", "shadows": "Soft"}]},
      {"name": "Box", "position": [0, 0, 10], "components": [
        {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["Wool"]}]},
      {"name": "Sparks", "components": [{"type": "ParticleSystem",
        "main": {"startLifetime": 2, "playOnAwake": false}, "emission": {"rateOverTime": 4},
        "shape": {"radius": 3}, "externalForces": {"enabled": true}}]},
      {"name": "SuperTerrain", "components": [{"type": "Terrain", "heightmapPixelError": 50,
        "drawTreesAndFoliage": false}]}
    ])");
    // Checked first: an unknown field or a missing asset would be logged here, which explains a
    // failure further down better than the wrong value does.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    // The scene gives only the name "Overlay"; the width of 320 below proves that the asset of
    // that name was loaded, not an empty target made in its place.
    ASSERT_NE(cam->targetTexture, nullptr);
    EXPECT_EQ(cam->targetTexture->width(), 320);
    // The list has nine entries, eight zeros and then 100, so the last one belongs to layer 8.
    EXPECT_EQ(cam->layerCullDistances[8], 100.0f);
    auto* layer = cam->GetComponent<PostProcessLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->antialiasingMode, AntialiasingMode::FastApproximateAntialiasing);
    EXPECT_FALSE(layer->fogEnabled);

    auto* volume = GameObject::Find("Volume")->GetComponent<PostProcessVolume>();
    ASSERT_NE(volume->profile, nullptr);
    EXPECT_TRUE(volume->profile->vignette.enabled);
    EXPECT_EQ(volume->profile->vignette.intensity, 0.3f);
    EXPECT_EQ(volume->profile->depthOfField.kernelSize, KernelSize::Small);
    // Look.json says nothing of bloom, so it stays off although the profile's other effects were
    // read.
    EXPECT_FALSE(volume->profile->bloom.enabled);

    auto* sun = GameObject::Find("Sun")->GetComponent<Light>();
    EXPECT_EQ(sun->type, LightType::Directional);
    EXPECT_EQ(sun->shadows, LightShadows::Soft);

    // The fog is written on a SceneLighting component but read back from the global render
    // settings, so the component must have passed its values on.
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), Color::Red);

    auto* box = GameObject::Find("Box")->GetComponent<MeshRenderer>();
    ASSERT_NE(box->sharedMaterial(), nullptr);
    // The material file gives three numbers and no alpha; [0, 1, 0] still has to compare equal to
    // Green.
    EXPECT_EQ(box->sharedMaterial()->color(), Color::Green);
    EXPECT_EQ(box->GetComponent<MeshFilter>()->sharedMesh()->triangles().size(), 3u);
    // The box stands at z = 10, well short of the camera's far plane at 500.
    EXPECT_TRUE(box->isVisible());

    auto* sparks = GameObject::Find("Sparks")->GetComponent<ParticleSystem>();
    // A rate of 4 alone must not start the system: playOnAwake is false, and it wins.
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(sparks->emission.rateOverTime, 4.0f);
    EXPECT_EQ(sparks->shape.radius, 3.0f);
    EXPECT_TRUE(sparks->externalForces.enabled);

    ASSERT_EQ(Terrain::activeTerrains().size(), 1u);
    Terrain* terrain = Terrain::activeTerrain();
    // The component's data has no name of its own, so this is the name of the object it sits on.
    EXPECT_EQ(terrain->name(), "SuperTerrain");
    EXPECT_EQ(terrain->heightmapPixelError, 50.0f);
    EXPECT_FALSE(terrain->drawTreesAndFoliage);
}

// A mesh's vectors are read in one walk when well formed; any other vector makes the list the field
// reader's, which reports it once with its place, and the list stays empty.
TEST_F(SceneDataTest, MeshVectorsReadWholeOrReportTheFaultWithItsField) {
    // Fractions and a negative number are included, so a reader that only managed whole or
    // positive numbers would fail here.
    Write("assets/Tri.json", R"({"kind": "Mesh", "vertices": [[0, 0, 0], [1, 0.5, 0], [0, 1, -2]],
        "uv": [[0, 1], [0.25, 0.75], [1, 0]]})");
    auto tri = Assets::Load<Mesh>("Tri");
    ASSERT_NE(tri, nullptr);
    ASSERT_EQ(tri->vertices().size(), 3u);
    EXPECT_EQ(tri->vertices()[1], Vector3(1, 0.5f, 0));
    EXPECT_EQ(tri->vertices()[2], Vector3(0, 1, -2));
    ASSERT_EQ(tri->uv().size(), 3u);
    EXPECT_EQ(tri->uv()[1], Vector2(0.25f, 0.75f));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    // One case for each way a vector can be wrong: too short, too long, holding a string, holding
    // a number beyond a float's range (about 3.4e38), and not being a list at all. In most of them
    // a good vector comes first, which must not survive alone.
    const char* faults[] = {R"([[0, 0, 0], [0, 0]])", R"([[0, 0, 0], [0, 0, 0, 0]])", R"([[0, 0, "x"]])",
                            R"([[0, 0, 1e40]])", R"([[0, 0, 0], 7])"};
    int n = 0;
    for (const char* vertices : faults) {
        SCOPED_TRACE(vertices);
        // Empties the log so that the counts below belong to this case alone.
        log_.Clear();
        // Each case gets a new asset name, BadTri0, BadTri1 and so on, because an asset already
        // loaded would be handed back without its file being read again.
        const std::string name = "BadTri" + std::to_string(n++);
        Write("assets/" + name + ".json", std::string(R"({"kind": "Mesh", "vertices": )") + vertices + "}");
        auto bad = Assets::Load<Mesh>(name);
        ASSERT_NE(bad, nullptr);
        EXPECT_TRUE(bad->vertices().empty());
        // The text ends at the open bracket because the index differs between cases: the fault is
        // in vertex 1 for some and in vertex 0 for others.
        EXPECT_EQ(log_.Count(LogLevel::Error, name + ".json', field 'vertices["), 1);
        // The total is counted too, so a fault reported by both ways of reading would fail as 2.
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    }
}

// A skinned mesh's weights: short lists leave the rest 0, and a fault anywhere is one error naming
// the weight and the field, the mesh keeping no weights.
TEST_F(SceneDataTest, BoneWeightsReadEachWeightOrReportTheFaultWithItsField) {
    // The text stops inside the open boneWeights list. Each use adds its entries and then closes
    // the list and the object with "]}".
    const std::string mesh = R"({"kind": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "boneWeights": [)";
    // The second entry covers two things at once: its keys come in the other order, and "weights"
    // appears twice. The third is empty.
    Write("assets/Skin.json", mesh + R"({"bones": [0, 1], "weights": [0.75, 0.25]},
        {"weights": [1, 1, 1], "bones": [2, 0, 0, 3], "weights": [0.5, 0.5]}, {}]})");
    auto skin = Assets::Load<Mesh>("Skin");
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->boneWeights().size(), 3u);
    const BoneWeight& first = skin->boneWeights()[0];
    // Indices are cast to float so that bones and weights fit in one comparison; numbers this
    // small convert exactly.
    EXPECT_EQ(std::vector<float>({float(first.boneIndex0), float(first.boneIndex1), float(first.boneIndex2),
                                  first.weight0, first.weight1, first.weight2}),
              std::vector<float>({0, 1, 0, 0.75f, 0.25f, 0}));
    const BoneWeight& second = skin->boneWeights()[1];
    EXPECT_EQ(second.boneIndex3, 3);
    // The first list was [1, 1, 1] and the last [0.5, 0.5], so the third weight must be 0 again,
    // not a 1 left over from the first list.
    EXPECT_EQ(std::vector<float>({second.weight0, second.weight1, second.weight2}), std::vector<float>({0.5f, 0.5f, 0}))
        << "a key given twice keeps its last value";
    EXPECT_EQ(skin->boneWeights()[2].weight0, 0.0f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    // A case is the text put into the boneWeights list and the start of the place its error must
    // name.
    struct Case {
        const char* weights;
        const char* field;
    };
    // The faults sit at different depths: in a single number, in a list longer than four, in an
    // unknown key and in an entry that is no object. 4294967296 is 2 to the 32nd; cut down to 32
    // bits it would pass as bone 0, so it must be refused before any narrowing.
    const Case cases[] = {
        {R"({"bones": [0, 1]}, {"bones": [0, "x"]})", "field 'boneWeights[1].bones[1]'"},
        {R"({"bones": [0, 1, 2, 3, 4]})", "field 'boneWeights[0].bones'"},
        {R"({"bones": [0, 4294967296]})", "field 'boneWeights[0].bones[1]'"},
        {R"({"weights": [1e40]})", "field 'boneWeights[0].weights[0]'"},
        {R"({"weights": [1, 1, 1, 1e40]})", "field 'boneWeights[0].weights[3]'"},
        {R"({"weights": [1, 1, 1, "x"]})", "field 'boneWeights[0].weights[3]'"},
        {R"({"bone": [0]})", "field 'boneWeights[0].bone'"},
        {R"({}, 3)", "field 'boneWeights[1]'"},
    };
    // A file each: a mesh read stays cached across an unload.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weights);
        log_.Clear();
        const std::string name = "BadSkin" + std::to_string(n++);
        Write("assets/" + name + ".json", mesh + c.weights + "]}");
        auto bad = Assets::Load<Mesh>(name);
        ASSERT_NE(bad, nullptr);
        // Sound entries are dropped along with the faulty one. In the first case entry 0 is fine
        // and only entry 1 is wrong, yet no weights remain.
        EXPECT_TRUE(bad->boneWeights().empty());
        EXPECT_EQ(log_.Count(LogLevel::Error, name + ".json', " + c.field), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    }
    log_.Clear();
    // Two empty entries follow so that there is one for each of the three vertices.
    Write("assets/WholeSkin.json", mesh + R"({"bones": [1.0, 2]}, {}, {}]})");
    auto whole = Assets::Load<Mesh>("WholeSkin");
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->boneWeights().size(), 3u);
    EXPECT_EQ(whole->boneWeights()[0].boneIndex0, 1) << "a whole number written with a point is a bone";
}

// Contrasts two outcomes: a mesh or profile with a bad field still loads without it, while a
// texture that cannot have a size gives no asset.
TEST_F(SceneDataTest, BadValuesAreReportedWithFileAndField) {
    // Two vertices allow only the indices 0 and 1. The 5 sits at position 2, which is the place
    // the error names, and the whole triangle list is then dropped.
    Write("assets/Broken.json",
          R"({"kind": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0]], "triangles": [0, 1, 5]})");
    Write("assets/Empty.json", R"({"kind": "Texture2D", "width": 0, "height": 4})");
    auto mesh = Assets::Load<Mesh>("Broken");
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_EQ(log_.Count(LogLevel::Error, "triangles[2] = 5 is not a vertex"), 1);
    // Asked for without a type, so the null comes from the failed read and not from a type that
    // does not match.
    EXPECT_EQ(Assets::LoadRaw("Empty"), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error, "field 'width': expected a positive integer"), 1);

    log_.Clear();
    Write("assets/BadLook.json", R"({"kind": "PostProcessProfile", "bloom": {"intensity": "lots"}})");
    auto profile = Assets::Load<PostProcessProfile>("BadLook");
    ASSERT_NE(profile, nullptr);
    // The field is named with its section, so an intensity in bloom can be told from one in
    // vignette.
    EXPECT_EQ(log_.Count(LogLevel::Error, "BadLook.json', field 'bloom.intensity'"), 1);
}

// Counts and rates beyond what the engine can serve (a negative rate aborted the game, a huge one
// was an undefined cast, a huge cap stalled it) are held to their bounds with an error each, and
// the system plays by the held value: none at a rate, cap or speed of 0, a full cap at the most.
TEST_F(SceneDataTest, ParticleCountsAndRatesOutsideTheirBoundsAreHeldToThemWithAnError) {
    // A case names the object, gives its raw module data and the field to be reported, then the
    // values the system must hold afterwards. Fields the data leaves out are expected at their
    // defaults: rate 10, cap 1000, speed 1.
    struct Case {
        const char* object;
        const char* modules; // the system's data beside its type
        const char* field;
        float rate;
        int cap;
        float speed;
        int particles; // after the frames: a held value still plays as that value
    };
    // Taken from the engine's own constants, so the expected values follow if a bound is moved.
    constexpr float kMaxRate = ParticleEmissionModule::kMaxRateOverTime;
    constexpr int kMaxCap = ParticleMainModule::kMaxParticles;
    // Flood's rate is held at the maximum, but the default cap still stops it at 1000 particles.
    // Crowd's rate of 1e6 is within bounds, since only its cap may be reported; it is there to
    // fill the largest cap within the test's frames. Backwards keeps its rate of 10 and emits
    // nothing, because at speed 0 its time stands still.
    const Case cases[] = {
        {"Minus", R"("emission": {"rateOverTime": -1})", "emission.rateOverTime", 0, 1000, 1, 0},
        {"FarMinus", R"("emission": {"rateOverTime": -1e9})", "emission.rateOverTime", 0, 1000, 1, 0},
        {"Flood", R"("emission": {"rateOverTime": 1e12})", "emission.rateOverTime", kMaxRate, 1000, 1, 1000},
        {"Crowd", R"("main": {"maxParticles": 100000000}, "emission": {"rateOverTime": 1e6})",
         "main.maxParticles", kMaxRate, kMaxCap, 1, kMaxCap},
        {"NoRoom", R"("main": {"maxParticles": -5})", "main.maxParticles", 10, 0, 1, 0},
        {"Backwards", R"("main": {"simulationSpeed": -2})", "main.simulationSpeed", 10, 1000, 0, 0},
    };
    std::string objects;
    // Builds one object per case, with a comma before each but the first, so all the systems run
    // side by side in a single scene.
    for (const Case& c : cases)
        objects += std::string(objects.empty() ? "" : ",\n") + "{\"name\": \"" + c.object +
                   "\", \"components\": [{\"type\": \"ParticleSystem\", " + c.modules + "}]}";
    Load("[" + objects + "]");
    // With the two frames in Load this makes 32, enough for Flood and Crowd to reach their caps.
    Frames(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // The one error has to carry the scene file, the object and the field together; with six
        // systems in the scene, a field name alone would not say which one is at fault.
        EXPECT_EQ(brisal::test::Errors(log_, {"Render.json", std::string("object '") + c.object + "'",
                                              std::string("field '") + c.field + "'", "is outside"}),
                  1);
        auto* ps = GameObject::Find(c.object)->GetComponent<ParticleSystem>();
        EXPECT_EQ(ps->emission.rateOverTime, c.rate);
        EXPECT_EQ(ps->main.maxParticles, c.cap);
        EXPECT_EQ(ps->main.simulationSpeed, c.speed);
        EXPECT_EQ(ps->particleCount(), c.particles);
        EXPECT_LE(ps->particleCount(), c.cap);
    }
    // Six cases, six errors: a value within its bounds must not be reported, nor a bad one twice.
    EXPECT_EQ(log_.Count(LogLevel::Error), static_cast<int>(std::size(cases))) << "nothing else";
    EXPECT_EQ(GameObject::Find("Crowd")->GetComponent<ParticleSystem>()->particleCount(), kMaxCap)
        << "the cap is reached, not passed";
}

// A lifetime, size or radius below zero describes no particle: each is one error and held at 0.
TEST_F(SceneDataTest, NegativeParticleLifetimesSizesAndRadiiAreOneErrorEachAndHeldAtZero) {
    struct Case {
        const char* object;
        const char* modules;
        const char* field;
    };
    // Three values below zero and one far too large: Endless is held at the longest lifetime
    // allowed, not at 0.
    const Case cases[] = {
        {"Stillborn", R"("main": {"startLifetime": -1})", "main.startLifetime"},
        {"Shrunk", R"("main": {"startSize": -0.5})", "main.startSize"},
        {"Pinched", R"("shape": {"radius": -3})", "shape.radius"},
        {"Endless", R"("main": {"startLifetime": 1e30})", "main.startLifetime"},
    };
    std::string objects;
    for (const Case& c : cases)
        objects += std::string(objects.empty() ? "" : ",\n") + "{\"name\": \"" + c.object +
                   "\", \"components\": [{\"type\": \"ParticleSystem\", " + c.modules + "}]}";
    Load("[" + objects + "]");
    Frames(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(brisal::test::Errors(log_, {"Render.json", std::string("object '") + c.object + "'",
                                              std::string("field '") + c.field + "'", "is outside"}),
                  1);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), static_cast<int>(std::size(cases))) << "nothing else";
    // Looks the system up by its object's name, which must exist in the scene just loaded.
    auto system = [](const char* name) { return GameObject::Find(name)->GetComponent<ParticleSystem>(); };
    EXPECT_EQ(system("Stillborn")->main.startLifetime, 0.0f);
    EXPECT_EQ(system("Shrunk")->main.startSize, 0.0f);
    EXPECT_EQ(system("Pinched")->shape.radius, 0.0f);
    // The only upper bound in this test; 1e30 comes down to the engine's own limit.
    EXPECT_EQ(system("Endless")->main.startLifetime, ParticleMainModule::kMaxLifetime);
    EXPECT_LE(system("Stillborn")->particleCount(), 1) << "those spawned last frame at most";
}

// A material's texture naming a picture that does not exist is one error naming the material and
// the property; the material still loads and draws without it.
TEST_F(SceneDataTest, AMaterialTextureThatDoesNotExistIsOneErrorAndTheMaterialLoads) {
    // Uses both ways of naming a texture: an object with a scale for _MainTex, and a plain path
    // for _BumpMap.
    Write("assets/Bark.json", R"({"kind": "Material", "color": [0.5, 0.3, 0.1],
        "textures": {"_MainTex": {"texture": "Textures/Missing", "scale": [2, 2]}, "_BumpMap": "Textures/Gone"}})");
    auto bark = Assets::Load<Material>("Bark");
    ASSERT_NE(bark, nullptr);
    EXPECT_EQ(bark->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(bark->GetTexture("_BumpMap"), nullptr);
    for (const char* property : {"_MainTex", "_BumpMap"}) {
        SCOPED_TRACE(property);
        // The closing quote follows the property's name directly, so both forms must be reported
        // alike, without a further ".texture" for the object form.
        EXPECT_EQ(brisal::test::Errors(log_, {"Bark.json", std::string("field 'textures.") + property + "'",
                                              "could be loaded"}),
                  1);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 2) << "nothing else";
}

} // namespace
