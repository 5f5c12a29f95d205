// The in-game screens laid out for the window sizes a player's display may give: every picture
// and label of the persistent root's canvas (the HUD, the ability bar, the knitting screen and
// the overlays opened on it) lies inside the screen, so nothing is cut off at the edges and every
// button can be clicked; each options page fits the screen beside the tabs and the Back button,
// with no two of its rows or columns on top of each other and its labels long enough for their
// texts in every language.

#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include "core/options/Localisations.h"
#include "core/options/TextLocalisation.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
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

// A widget's rectangle on the screen.
struct Box {
    float left, bottom, right, top;
};

Box BoxOf(engine::RectTransform& rect) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vector3& corner : rect.GetWorldCorners()) {
        box.left = std::min(box.left, corner.x);
        box.right = std::max(box.right, corner.x);
        box.bottom = std::min(box.bottom, corner.y);
        box.top = std::max(box.top, corner.y);
    }
    return box;
}

bool Overlap(const Box& a, const Box& b) {
    // Rows that touch (one's bottom the next one's top) do not cover each other.
    return std::min(a.right, b.right) - std::max(a.left, b.left) > 1.0f &&
           std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > 1.0f;
}

TEST_F(WindowLayoutTest, EveryOptionsPageFitsTheScreenWithNoRowOverAnother) {
    auto prefab = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
    ASSERT_TRUE(prefab);
    engine::GameObject* root = engine::Instantiate(*prefab);
    ASSERT_TRUE(root);
    engine::Transform* options = root->transform()->Find("Canvas/Menu/Options");
    ASSERT_TRUE(options);
    ASSERT_TRUE(Localisations::Instance);
    const auto& texts = Localisations::Instance->LocalisationList;
    // The narrowest shape the canvas scaler gives the menus: 16:9 (a 4:3 or 16:10 screen only adds
    // room above and below).
    engine::Screen::SetResolution(1600, 900, engine::FullScreenMode::Windowed);
    Frames(2);

    // What every page shares: the title, the tabs and Back.
    std::vector<std::pair<std::string, Box>> shared;
    for (const char* name : {"Title", "GameTab", "ControlsTab", "AudioTab", "GraphicsTab", "Back"}) {
        engine::Transform* widget = options->Find(name);
        ASSERT_TRUE(widget) << name;
        shared.emplace_back(name, BoxOf(*widget->gameObject()->GetComponent<engine::RectTransform>()));
    }
    for (const char* page : {"GamePage", "ControlsPage", "AudioPage", "GraphicsPage"}) {
        engine::Transform* widgets = options->Find(page);
        ASSERT_TRUE(widgets) << page;
        std::vector<std::pair<std::string, Box>> placed = shared;
        for (engine::Transform* widget : widgets->Children()) {
            engine::GameObject& object = *widget->gameObject();
            auto* rect = object.GetComponent<engine::RectTransform>();
            if (!object.activeSelf() || !rect)
                continue;
            const Box box = BoxOf(*rect);
            EXPECT_TRUE(box.left >= -1.0f && box.right <= 1601.0f && box.bottom >= -1.0f && box.top <= 901.0f)
                << page << "/" << object.name() << " leaves the screen";
            for (const auto& [other, taken] : placed)
                EXPECT_FALSE(Overlap(box, taken)) << page << "/" << object.name() << " lies over " << other;
            placed.emplace_back(object.name(), box);

            // A one-line label holds its text in every language (a sans-serif glyph is about 0.6
            // of its size wide at most, on average over a word).
            auto* text = object.GetComponent<engine::Text>();
            auto* localised = object.GetComponent<TextLocalisation>();
            if (!text || !localised || localised->TextID.empty() || box.top - box.bottom > 2.0f * text->fontSize)
                continue;
            for (int language = 0; language < 2; ++language) {
                const std::string shown = Localisations::Lookup(texts, localised->TextID, language);
                // Count characters, not the bytes of their UTF-8 encoding.
                const auto glyphs = std::count_if(shown.begin(), shown.end(), [](char c) {
                    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                });
                EXPECT_LE(static_cast<float>(glyphs) * 0.6f * static_cast<float>(text->fontSize), box.right - box.left)
                    << page << "/" << object.name() << ": '" << shown << "' is longer than its label";
            }
        }
    }
}

} // namespace
} // namespace brisal::test
