// The in-game screens laid out for the window sizes a player's display may give: every picture
// and label of the persistent root's canvas (the HUD, the ability bar, the knitting screen and
// the overlays opened on it) lies inside the screen, so nothing is cut off at the edges and every
// button can be clicked.

#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace brisal::test {
namespace {

class WindowLayoutTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        engine::EngineConfig config;
        config.dataPath = DataFolder();
        MakeEngine(config);
    }

    TempFolder temp_;
};

// The pictures of `canvas` that show, each with whether it lies inside the screen.
std::vector<std::pair<engine::GameObject*, bool>> Shown(engine::Transform& canvas, int width, int height) {
    std::vector<std::pair<engine::GameObject*, bool>> shown;
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& node) {
        engine::GameObject& object = *node.gameObject();
        if (!object.activeInHierarchy())
            return;
        auto* graphic = object.GetComponent<engine::Graphic>();
        auto* rect = object.GetComponent<engine::RectTransform>();
        if (graphic && rect && graphic->enabled() && graphic->color.a > 0.0f) {
            bool inside = true;
            for (const engine::Vector3& corner : rect->GetWorldCorners())
                inside = inside && corner.x >= -1.0f && corner.x <= width + 1.0f && corner.y >= -1.0f &&
                         corner.y <= height + 1.0f;
            shown.emplace_back(&object, inside);
        }
        for (int i = 0; i < node.childCount(); ++i)
            walk(*node.GetChild(i));
    };
    walk(canvas);
    return shown;
}

TEST_F(WindowLayoutTest, WhatTheHudShowsAtItsOwnSizeStaysInsideTheScreenAtEveryOther) {
    auto prefab = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
    ASSERT_TRUE(prefab);
    engine::GameObject* root = engine::Instantiate(*prefab);
    ASSERT_TRUE(root);
    engine::Transform* canvas = root->transform()->Find("Canvas");
    ASSERT_TRUE(canvas);
    // The screens are drawn for 1600 x 900 (the graphics options' first start sets it); what
    // lies outside there (the cinematic bars, panels waiting to slide in) is meant to.
    engine::Screen::SetResolution(1600, 900, engine::FullScreenMode::Windowed);
    Frames(2);
    std::vector<engine::GameObject*> placed;
    for (const auto& [object, inside] : Shown(*canvas, 1600, 900))
        if (inside)
            placed.push_back(object);
    ASSERT_GT(placed.size(), 10u) << "the HUD shows its bar";

    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{1280, 1024}, Size{1024, 768}, Size{2560, 1080}}) {
        engine::Screen::SetResolution(size.width, size.height, engine::FullScreenMode::Windowed);
        Frames(2);
        for (const auto& [object, inside] : Shown(*canvas, size.width, size.height)) {
            if (std::find(placed.begin(), placed.end(), object) != placed.end()) {
                EXPECT_TRUE(inside) << object->name() << " leaves the screen at " << size.width << "x" << size.height;
            }
        }
    }
}

} // namespace
} // namespace brisal::test
