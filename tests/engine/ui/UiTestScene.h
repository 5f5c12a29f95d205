#pragma once
// A small menu for the UI tests: an event system and a screen-space canvas (1920 x 1080, centre
// 960, 540) with a panel group holding three 200 x 50 buttons stacked 100 px apart:
// Play at (960, 640), Options at (960, 540), Quit at (960, 440). Buttons call a UiProbe on Menu.

#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "tests/support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace brisal::test {

/// Gives a graphic's colour another alpha, through its setter.
inline void SetAlpha(engine::Graphic* graphic, float alpha) {
    engine::Color c = graphic->color;
    c.a = alpha;
    graphic->SetColor(c);
}

/// Records the calls UI bindings make.
class UiProbe : public engine::Component {
    ENGINE_COMPONENT(UiProbe, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<UiProbe>& t);
    int plays = 0;
    int hovers = 0;
    int leaves = 0;
    std::vector<int> counts;
    std::vector<bool> flags;
    std::vector<float> values;
    void OnPlay() { ++plays; }
    void OnHover() { ++hovers; }
    void OnLeave() { ++leaves; }
    void OnCount(int v) { counts.push_back(v); }
    void OnFlag(bool v) { flags.push_back(v); }
    void OnValue(float v) { values.push_back(v); }
};

/// A button node at an anchored position, calling `method` on the probe when clicked.
inline nlohmann::json ButtonNode(const std::string& name, float y, const std::string& method = "OnPlay") {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"anchoredPosition", {0, y}}, {"sizeDelta", {200, 50}}},
              {{"type", "Image"}},
              {{"type", "Button"},
               {"onClick", {{{"target", "Menu"}, {"component", "UiProbe"}, {"method", method}}}}}}}};
}

inline nlohmann::json MenuScene() {
    nlohmann::json play = ButtonNode("Play", 100);
    play["components"].push_back(nlohmann::json::parse(R"({"type": "EventTrigger", "triggers": [
        {"eventID": "PointerEnter", "callback": [{"target": "Menu", "component": "UiProbe", "method": "OnHover"}]},
        {"eventID": "PointerExit", "callback": [{"target": "Menu", "component": "UiProbe", "method": "OnLeave"}]}]})"));
    nlohmann::json panel = {
        {"name", "Panel"},
        {"components",
         {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
          {{"type", "CanvasGroup"}}}},
        {"children", {play, ButtonNode("Options", 0), ButtonNode("Quit", -100)}}};
    return nlohmann::json::array(
        {{{"name", "EventSystem"},
          {"components", {{{"type", "EventSystem"}}, {{"type", "StandaloneInputModule"}}}}},
         {{"name", "Menu"},
          {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}, {{"type", "UiProbe"}}}},
          {"children", {panel}}}});
}

/// Engine test with a scene builder and pointer helpers.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        engine::RegisterTypes<UiProbe>(); // named by the scene data of these tests
        EngineTest::SetUp();
    }
    /// Builds and wakes the objects of `objects`; returns the roots.
    std::vector<engine::GameObject*> Build(const nlohmann::json& objects, const char* file = "ui.json") {
        auto roots = engine::SceneLoader::BuildScene(objects, file, engine::SceneManager::GetActiveScene());
        for (engine::GameObject* r : roots)
            Eng().Life().Activate(r);
        return roots;
    }
    engine::GameObject* Find(const char* path) { return engine::GameObject::Find(path); }
    engine::InputModule& In() { return engine::InputModule::Current(); }
    /// Moves the mouse there, presses and releases the left button, one frame each.
    void Click(engine::Vector2 at) {
        In().SetMousePosition(at);
        Frames(1);
        In().PressMouseButton(0);
        Frames(1);
        In().ReleaseMouseButton(0);
        Frames(1);
    }
    void Tap(engine::KeyCode key) {
        In().PressKey(key);
        Frames(1);
        In().ReleaseKey(key);
        Frames(1);
    }
};

} // namespace brisal::test
