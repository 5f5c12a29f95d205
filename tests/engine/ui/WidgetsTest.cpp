// Toggles and their groups, sliders, dropdowns and scroll views.

#include "tests/engine/ui/UiTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace engine;

namespace brisal::test {
namespace {

using WidgetsTest = UiTest;

// The render step tints each widget by its state, its groups read through its rectangle: a
// rectangle taken away and another given keeps the tint following the groups.
TEST_F(WidgetsTest, AButtonsTintFollowsItsGroupsAcrossANewRectangle) {
    Build(MenuScene());
    Frames(1);
    GameObject* play = Find("Menu/Panel/Play");
    auto* button = play->GetComponent<Button>();
    ASSERT_NE(button->targetGraphic.Get(), nullptr);
    // Reads the graphic afresh on each call, so every check below sees the tint as it is after the
    // latest frame.
    auto tint = [&] { return button->targetGraphic->tint(); };
    const Color normal = button->colors.normalColor * button->colors.colorMultiplier;
    const Color disabled = button->colors.disabledColor * button->colors.colorMultiplier;
    // Were the two colours equal, the checks below would pass whatever state the button was in.
    ASSERT_NE(normal, disabled);
    EXPECT_EQ(tint(), normal);
    auto* group = Find("Menu/Panel")->GetComponent<CanvasGroup>();
    group->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(tint(), disabled);

    Destroy(play->GetComponent<RectTransform>());
    Frames(1);
    // Each phase flips the group, so a tint left over from the phase before cannot pass: disabled
    // turns to normal while the button has no rectangle, then normal turns to disabled once it has
    // a new one.
    group->SetInteractable(true);
    Frames(1);
    EXPECT_EQ(tint(), normal) << "without a rectangle";
    play->AddComponent<RectTransform>();
    group->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(tint(), disabled) << "with the new rectangle";
}

// The render step tints again only when a state may have turned: what the layout does not keep
// (groups above a widget without rectangles), a tint written by someone else and colours written
// through their setter still reach the tint by the end of the frame.
TEST_F(WidgetsTest, TintsFollowWhatTheLayoutDoesNotKeep) {
    // The data gives neither Loose nor its button a RectTransform, while the menu built next has
    // one on each object from Menu down, so one frame covers both kinds of widget.
    Build(nlohmann::json::parse(R"([
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Loose", "components": [{"type": "CanvasGroup"}], "children": [
        {"name": "Button", "components": [{"type": "Image"}, {"type": "Button"}]}]}])"));
    Build(MenuScene());
    Frames(1);
    auto* loose = Find("Loose/Button")->GetComponent<Button>();
    auto* play = Find("Menu/Panel/Play")->GetComponent<Button>();
    // The expected tint is the state's colour times the button's own multiplier, so the checks
    // hold for whatever multiplier the button has.
    auto shown = [](Button* b, const Color& c) { return c * b->colors.colorMultiplier; };
    ASSERT_EQ(loose->targetGraphic->tint(), shown(loose, loose->colors.normalColor));

    Find("Loose")->GetComponent<CanvasGroup>()->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(loose->targetGraphic->tint(), shown(loose, loose->colors.disabledColor)) << "no rectangles";
    // Play is not under Loose, so turning that group off must leave its tint alone.
    EXPECT_EQ(play->targetGraphic->tint(), shown(play, play->colors.normalColor));

    // Red is written straight to the graphic while the button's state stays normal. One frame
    // later the tint must be the button's colour again, and the last fade must have the button's
    // own duration instead of the 0.5 s given here, which tells that the button wrote last.
    play->targetGraphic->CrossFadeColor(Color(1, 0, 0, 1), 0.5f, true, true);
    Frames(1);
    EXPECT_EQ(play->targetGraphic->tint(), shown(play, play->colors.normalColor)) << "written by another";
    EXPECT_EQ(play->targetGraphic->lastFadeDuration(), play->colors.fadeDuration);

    // The block is copied, edited and handed back whole through the setter. The button stays in
    // its normal state throughout, so here only the new colours can cause the new tint and the
    // 0.25 s fade.
    ColorBlock colors = play->colors;
    colors.normalColor = Color(0, 0, 1, 1);
    colors.fadeDuration = 0.25f;
    play->SetColors(colors);
    Frames(1);
    EXPECT_EQ(play->targetGraphic->tint(), shown(play, Color(0, 0, 1, 1)));
    EXPECT_EQ(play->targetGraphic->lastFadeDuration(), 0.25f);
}

TEST_F(WidgetsTest, AToggleGroupKeepsOneToggleOn) {
    Build(nlohmann::json::parse(R"([
      {"name": "Group", "components": [{"type": "ToggleGroup"}], "children": [
        {"name": "A", "components": [{"type": "Toggle", "isOn": true, "group": "Group"}]},
        {"name": "B", "components": [{"type": "Toggle", "isOn": false, "group": "Group"}]},
        {"name": "C", "components": [{"type": "Toggle", "isOn": false, "group": "Group"}]}]}])"));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    // Turns a short name into a path, "A" into "Group/A", and uses the result without a null
    // check, so the name must be one of the three children above.
    auto toggle = [&](const char* n) {
        return Find((std::string("Group/") + n).c_str())->GetComponent<Toggle>();
    };
    auto* group = Find("Group")->GetComponent<ToggleGroup>();
    std::vector<bool> aChanges;
    // Added after the build, so A's starting value is not recorded, only what happens to A from
    // here on.
    toggle("A")->onValueChanged.AddListener([&](bool v) { aChanges.push_back(v); });

    // Only B is set here. A goes off through the group they share, and its listener hears that as
    // a single false.
    toggle("B")->SetIsOn(true);
    EXPECT_FALSE(toggle("A")->isOn());
    EXPECT_EQ(aChanges, std::vector<bool>{false});
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggle("B")});

    // The scene data does not set allowSwitchOff, and by default the group refuses to lose its
    // last toggle. The same call succeeds once the flag is true.
    toggle("B")->SetIsOn(false);
    EXPECT_TRUE(toggle("B")->isOn()) << "the last toggle on stays on";
    group->allowSwitchOff = true;
    toggle("B")->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());

    // The group is empty at this point. C goes on, then A goes on and the group still turns C off,
    // so the rule of one toggle holds for silent changes too. The one entry in aChanges is the
    // false from when B was turned on.
    toggle("C")->SetIsOnWithoutNotify(true);
    toggle("A")->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggle("C")->isOn());
    EXPECT_EQ(aChanges.size(), 1u) << "no notification without notify";
}

TEST_F(WidgetsTest, ASliderClampsRoundsAndStepsWithNavigation) {
    Build(nlohmann::json::parse(R"([
      {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true,
                                          "value": 4, "fillRect": "Volume/Fill"}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]}])"));
    auto* s = Find("Volume")->GetComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Each pair is the value set and the value kept, in a range of 0 to 10 with whole numbers: 3.6
    // rounds to 4, 12 is clamped to 10, -2 is clamped to 0 and 7.4 rounds to 7. The order matters,
    // since the slider starts at 4 and the first pair must therefore change nothing.
    const std::pair<float, float> cases[] = {{3.6f, 4.0f}, {12.0f, 10.0f}, {-2.0f, 0.0f}, {7.4f, 7.0f}};
    for (auto [in, out] : cases) {
        s->SetValue(in);
        EXPECT_EQ(s->value(), out) << in;
    }
    EXPECT_EQ(seen, (std::vector<float>{10.0f, 0.0f, 7.0f})) << "3.6 rounds to the value it had";
    // The last case left the value at 7, which is 7 / 10 of the range. The fill's right anchor has
    // the same fraction at once, with no frame run in between.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
    EXPECT_FLOAT_EQ(Find("Volume/Fill")->GetComponent<RectTransform>()->anchorMax.x, 0.7f);

    // The moves are handed straight to the slider, so the scene needs no event system. Right adds
    // one whole step, from 7 to 8.
    AxisEventData right;
    right.moveDir = MoveDirection::Right;
    s->OnMove(right);
    EXPECT_EQ(s->value(), 8.0f);
    AxisEventData up;
    up.moveDir = MoveDirection::Up;
    s->OnMove(up);
    EXPECT_EQ(s->value(), 8.0f) << "across its direction the move navigates instead";
}

TEST_F(WidgetsTest, ADropdownShowsTheChosenOption) {
    Build(nlohmann::json::parse(R"([
      {"name": "Quality", "components": [{"type": "Dropdown", "captionText": "Quality/Label", "value": 1,
          "options": [{"text": "Low"}, {"text": "Medium"}, {"text": "High"}]}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}])"));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    Frames(1);
    auto* d = Find("Quality")->GetComponent<Dropdown>();
    auto* label = Find("Quality/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Medium");
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    d->Show();
    EXPECT_TRUE(d->IsExpanded());
    // Index 5 is past the three options, so the last one, index 2, is chosen. Choosing also closes
    // the list and notifies once.
    d->SelectOption(5);
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(label->text, "High");
    EXPECT_FALSE(d->IsExpanded());
    // Replacing the options brings the caption to the first new one without notifying: seen still
    // holds only the 2 from the choice above.
    d->ClearOptions();
    d->AddOptions(std::vector<std::string>{"Off", "On"});
    EXPECT_EQ(label->text, "Off");
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(WidgetsTest, AnOpenDropdownIsChosenFromWithKeysAndClosesWhenLeft) {
    // The dropdown at (960, 590) above a Back button at (960, 490), on a 1920 x 1080 canvas.
    nlohmann::json quality = nlohmann::json::parse(R"({"name": "Quality", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 50], "sizeDelta": [200, 50]}, {"type": "Image"},
        {"type": "Dropdown", "captionText": "Menu/Quality/Label",
         "options": [{"text": "Low"}, {"text": "Medium"}, {"text": "High"}]}],
      "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
    Build(nlohmann::json::array(
        {{{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}},
         {{"name", "Menu"},
          {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}, {{"type", "UiProbe"}}}},
          {"children", {quality, ButtonNode("Back", -50)}}}}));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    Frames(1);
    auto* d = Find("Menu/Quality")->GetComponent<Dropdown>();
    auto* label = Find("Menu/Quality/Label")->GetComponent<Text>();
    EventSystem& es = *EventSystem::current();
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });

    // The dropdown has to be selected first, because the key presses go to the selected object.
    // Its data gives no value, so the list opens with option 0 highlighted.
    d->Select();
    Tap(KeyCode::Return);
    ASSERT_TRUE(d->IsExpanded());
    EXPECT_EQ(d->highlightedOption(), 0);
    // Quick taps each move the highlight; the list keeps the selection and stops at its end.
    Tap(KeyCode::DownArrow);
    // A tap is one frame with the key down and one with it up, so two taps are two separate
    // presses and take the highlight from 0 to 2.
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(d->highlightedOption(), 2);
    // Down at the last option must leave the highlight at 2, so that Up then gives 1. A highlight
    // that had wrapped round to 0 or run on to 3 would not end there.
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(d->highlightedOption(), 1);
    // Back lies right below the dropdown, so without the open list these Down presses would have
    // moved the selection to it.
    EXPECT_EQ(es.currentSelectedGameObject(), d->gameObject());
    EXPECT_TRUE(seen.empty()) << "moving the highlight chooses nothing yet";
    Tap(KeyCode::Return);
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(label->text, "Medium");
    EXPECT_EQ(seen, std::vector<int>{1});

    // Cancel closes without a change; a closed list navigates like any widget.
    Tap(KeyCode::Return);
    // The list opened at the current value 1 and this moves the highlight to 2, so Escape has a
    // pending choice to drop.
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 1);
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(es.currentSelectedGameObject(), Find("Menu/Back"));

    // A click opens it, a click on nothing deselects it and closes the list.
    Click(Vector2(960, 590));
    EXPECT_TRUE(d->IsExpanded());
    // Back is 50 high around y 490 and so ends at 465, which leaves nothing to hit at y 200.
    Click(Vector2(960, 200));
    EXPECT_FALSE(d->IsExpanded());
    // Neither Escape nor the click outside chose anything, so the only notification is still the
    // one from Return.
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(WidgetsTest, AScrollViewMovesItsContentByNormalisedPositionAndWheel) {
    // A 200-high viewport over 1000-high content pinned to its top.
    Build(nlohmann::json::parse(R"([
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Log", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
                                        {"type": "Image"},
                                        {"type": "ScrollRect", "content": "Log/View/Content", "horizontal": false,
                                         "movementType": "Clamped", "scrollSensitivity": 50}],
         "children": [{"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [0, 1000]}]}]}]}])"));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    auto* scroll = Find("Log/View")->GetComponent<ScrollRect>();
    auto* content = Find("Log/View/Content")->GetComponent<RectTransform>();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f) << "starts at the top";
    // The content can travel 1000 - 200 = 800, and position 1 is the top and 0 the bottom. The
    // offset is (1 - position) * 800, so 0 gives 800 and 0.5 gives 400.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 800.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 400.0f, 1e-3f);

    // The wheel over the view scrolls it; clamped movement stops at the ends.
    std::vector<Vector2> moves;
    // Added after the two positions set above, so that moves counts the wheel alone.
    scroll->onValueChanged.AddListener([&](Vector2 v) { moves.push_back(v); });
    In().SetMousePosition(Vector2(960, 540));
    // Two wheel steps at a sensitivity of 50 move the content 100 towards the top, from 400 to
    // 300.
    In().ScrollWheel(2);
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 300.0f, 1e-3f);
    ASSERT_EQ(moves.size(), 1u);
    // 100 steps would be 5000, far more than the 300 left, so the content stops at offset 0, which
    // is position 1 again.
    In().ScrollWheel(100);
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
}

} // namespace
} // namespace brisal::test
