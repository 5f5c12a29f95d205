// Collider shapes as scene data gives them: sizes, radii, heights and centres beyond what a level
// holds, or of no size at all, are one error each naming the file, object, component and field, and
// the collider keeps its default. A sphere of radius 1e38 or a box of 1e30 in a region's scene
// corrupted Bullet's box tree, with no error line, when it rebuilt.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;

namespace {

// The build list names Shapes.json, but only the test body writes that file, so a test must write
// it before loading the scene.
class ShapeFieldBoundsTest : public brisal::test::EngineTest {
protected:
    // The scenes folder is made first because opening an output stream creates no directories, so
    // the writes below it would leave no file.
    void SetUp() override {
        std::filesystem::create_directories(folder_.Path() / "scenes");
        Write("build.json", R"({"scenes": ["scenes/Shapes.json", "scenes/Empty.json"]})");
        Write("scenes/Empty.json", R"({"objects": []})");
        MakeEngine({.dataPath = folder_.Path().string()});
    }
    // The stream is a temporary, closed at the end of the statement, so the text is flushed before
    // whatever runs next. An existing file is replaced.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(folder_.Path() / file) << text;
    }
    brisal::test::TempFolder folder_;
};

TEST_F(ShapeFieldBoundsTest, ShapeFieldsBeyondALevelOrOfNoSizeAreOneErrorEachAndKeepTheDefault) {
    // The component member is raw JSON text spliced into the scene, while field is the name
    // expected in the error line. The two must name the same key.
    struct Case {
        const char* object;
        const char* component; // the entry beside its type
        const char* type;
        const char* field;
    };
    // Each entry spoils exactly one field, which lets the total error count equal the number of
    // entries. The values are finite as floats, so it is the range that is tested, and for vectors
    // one bad axis is enough, as in LongBox.
    const Case cases[] = {
        {"HugeBall", R"("radius": 1e38)", "SphereCollider", "radius"},
        {"BigBall", R"("radius": 1.5e9)", "SphereCollider", "radius"},
        {"FlatBall", R"("radius": 0)", "SphereCollider", "radius"},
        {"InsideOutBall", R"("radius": -2)", "SphereCollider", "radius"},
        {"FarBall", R"("center": [0, 1e37, 0])", "SphereCollider", "center"},
        {"HugeBox", R"("size": [1e30, 1e30, 1e30])", "BoxCollider", "size"},
        {"LongBox", R"("size": [1, 2e9, 1])", "BoxCollider", "size"},
        {"FlatBox", R"("size": [2, 0, 2])", "BoxCollider", "size"},
        {"InsideOutBox", R"("size": [-1, 1, 1])", "BoxCollider", "size"},
        {"FarBox", R"("center": [-3e9, 0, 0])", "BoxCollider", "center"},
        {"HugePill", R"("radius": 1e20)", "CapsuleCollider", "radius"},
        {"TallPill", R"("height": 1e38)", "CapsuleCollider", "height"},
        {"NoPill", R"("height": -1)", "CapsuleCollider", "height"},
        {"FarPill", R"("center": [0, 0, 1e12])", "CapsuleCollider", "center"},
        {"HugeWalker", R"("radius": 1e30)", "CharacterController", "radius"},
        {"NoWalker", R"("height": 0)", "CharacterController", "height"},
        {"FarWalker", R"("center": [1e38, 0, 0])", "CharacterController", "center"},
    };
    std::string objects;
    // An entry becomes, for example, {"name": "FlatBall", "components": [{"type":
    // "SphereCollider", "radius": 0}]}. The separator is added only once the string holds
    // something, so the array has no leading comma.
    for (const Case& c : cases)
        objects += std::string(objects.empty() ? "" : ",\n") + R"({"name": ")" + c.object +
                   R"(", "components": [{"type": ")" + c.type + "\", " + c.component + "}]}";
    // Fine values at the bounds load as given.
    objects +=
        R"(, {"name": "Fine", "components": [{"type": "SphereCollider", "radius": 1e9, "center": [1e9, 0, -1e9]},
                   {"type": "BoxCollider", "size": [1e-3, 1e9, 2], "center": [0, -1e9, 0]}]})";
    Write("scenes/Shapes.json", "{\"objects\": [" + objects + "]}");
    SceneManager::LoadScene("Shapes");
    Frames(2);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // An exact count of 1 fails both when the field is accepted silently and when it is
        // reported twice.
        EXPECT_EQ(brisal::test::Errors(log_, {"Shapes.json", std::string("object '") + c.object + "'",
                                              std::string("component '") + c.type + "'",
                                              std::string("field '") + c.field + "'", "must be"}),
                  1);
        // A bad field must not cost the scene its object, and the assertion stops the test before
        // the null pointer is used.
        GameObject* go = GameObject::Find(c.object);
        ASSERT_NE(go, nullptr);
        // The scene gives each object one component, so the chain picks the branch for its type.
        // Every listed default is checked, so a bad radius must not disturb the centre either.
        if (auto* ball = go->GetComponent<SphereCollider>()) {
            EXPECT_EQ(ball->radius(), 0.5f);
            EXPECT_EQ(ball->center(), Vector3(0.0f));
        } else if (auto* box = go->GetComponent<BoxCollider>()) {
            EXPECT_EQ(box->size(), Vector3(1.0f));
            EXPECT_EQ(box->center(), Vector3(0.0f));
        } else if (auto* walker = go->GetComponent<CharacterController>()) {
            EXPECT_EQ(walker->radius(), 0.5f);
            EXPECT_EQ(walker->height(), 2.0f);
            EXPECT_EQ(walker->center(), Vector3(0.0f));
        } else if (auto* pill = go->GetComponent<CapsuleCollider>()) {
            EXPECT_EQ(pill->radius(), 0.5f);
            EXPECT_EQ(pill->height(), 2.0f);
            EXPECT_EQ(pill->center(), Vector3(0.0f));
        }
        // The lookup goes by the base type, so the same line serves all four component types, the
        // character controller included.
        EXPECT_TRUE(go->GetComponent<Collider>()->InWorld()) << "with its default shape";
    }
    // With 17 entries there must be 17 errors in all. An 18th would mean that Fine, whose values
    // lie on the bounds, was refused or that something else complained.
    EXPECT_EQ(log_.Count(LogLevel::Error), static_cast<int>(std::size(cases))) << "nothing else";
    auto* fine = GameObject::Find("Fine");
    EXPECT_EQ(fine->GetComponent<SphereCollider>()->radius(), 1e9f);
    EXPECT_EQ(fine->GetComponent<BoxCollider>()->size(), Vector3(1e-3f, 1e9f, 2.0f));

    // The unload takes every collider out of the trees they were put in.
    SceneManager::LoadScene("Empty");
    Frames(2);
    EXPECT_EQ(GameObject::Find("HugeBall"), nullptr);
    // The objects were given no position, so the search is made around the origin, where a default
    // shape left behind would turn up.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10.0f).empty());
}

} // namespace
