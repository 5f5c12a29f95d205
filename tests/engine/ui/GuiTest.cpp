// The immediate-mode pass: text height for a width, and what areas, scroll views and labels lay
// out where, as an on-screen log uses them.

#include "engine/ui/Gui.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputModule.h"
#include "engine/ui/GuiModule.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace brisal::test {
namespace {

/// A log view: an area at (10, 10), a scroll view and one label per line, each as high as its text.
class GuiLogProbe : public Component {
    ENGINE_COMPONENT(GuiLogProbe, Component)
public:
    static void Reflect(TypeBuilder<GuiLogProbe>& t) { t.Handler("OnGUI", &GuiLogProbe::OnGUI); }
    std::vector<std::string> lines;
    Vector2 scroll{0, 0};
    float listHeight = 0;
    std::vector<EventType> passes;
    int clicks = 0;
    bool unbalanced = false;
    void OnGUI() {
        passes.push_back(Event::current().type);
        GUIStyle style = GUI::skin().label;
        style.fontSize = 20;
        style.padding = {0, 0, 0, 0};
        GUILayout::BeginArea(Rect(10, 10, 200, 100));
        scroll = GUILayout::BeginScrollView(scroll);
        GUILayout::BeginVertical();
        for (const std::string& l : lines) {
            style.normal.textColor = l.rfind("!", 0) == 0 ? Color::Red : Color::White;
            GUILayout::Label(l, style, {GUILayout::Height(style.CalcHeight(l, 200))});
        }
        GUILayout::EndVertical();
        listHeight = GUILayoutUtility::GetLastRect().height;
        GUILayout::EndScrollView();
        GUILayout::EndArea();
        if (GUI::Button(Rect(500, 500, 100, 40), "Close"))
            ++clicks;
        if (unbalanced)
            GUILayout::BeginArea(Rect(0, 0, 1, 1));
    }
};
ENGINE_REGISTER_COMPONENT(GuiLogProbe)

TEST(GuiStyleTest, TextHeightForAWidthComesFromFixedMetrics) {
    GUIStyle style;
    style.fontSize = 20; // characters 10 wide, lines 25 high
    style.padding = {2, 2, 3, 3};
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"", 100, 1},
        {"short", 100, 1},
        {"two words", 54, 2},             // 5 characters fit a line
        {"one\ntwo\nthree", 500, 3},      // explicit breaks
        {"abcdefghijklmnopqrst", 104, 2}, // a long word is cut
        {"aa bb cc dd", 54, 2},           // "aa bb" / "cc dd"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(style.LineCount(c.text, c.width), c.lines) << c.text;
        EXPECT_FLOAT_EQ(style.CalcHeight(c.text, c.width), c.lines * 25.0f + 6.0f) << c.text;
    }
    style.wordWrap = false;
    EXPECT_EQ(style.LineCount("two words", 54), 1);
    EXPECT_EQ(style.CalcSize("ab\nabcd"), Vector2(44, 56));
}

using GuiTest = EngineTest;

TEST_F(GuiTest, ALogLaysOutInAScrollViewThatClampsItsScroll) {
    auto* probe = GameObject::Create("Log")->AddComponent<GuiLogProbe>();
    probe->lines = {"first line", "! an error that wraps onto a second line", "third"};
    Frames(1);
    EXPECT_EQ(probe->passes, (std::vector<EventType>{EventType::Layout, EventType::Repaint}));
    const auto& records = GuiModule::Current().Records();
    std::vector<const GuiRecord*> labels;
    for (const GuiRecord& r : records)
        if (r.kind == GuiRecord::Kind::Label)
            labels.push_back(&r);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->rect, Rect(10, 10, 200, 25));
    EXPECT_EQ(labels[1]->rect, Rect(10, 35, 200, 75)) << "wrapped to three lines of 20 characters";
    EXPECT_EQ(labels[1]->color, Color::Red);
    EXPECT_EQ(labels[1]->fontSize, 20);
    EXPECT_EQ(labels[2]->rect, Rect(10, 110, 200, 25));
    EXPECT_FLOAT_EQ(probe->listHeight, 125.0f);

    // Jumping to the end: the scroll view clamps to content minus view height.
    probe->scroll = Vector2(0, probe->listHeight);
    Frames(1);
    EXPECT_EQ(probe->scroll, Vector2(0, 25));
    EXPECT_EQ(GuiModule::Current().Records()[1].kind, GuiRecord::Kind::Label);
    EXPECT_EQ(GuiModule::Current().Records()[1].rect.y, 10 - 25.0f) << "content moves up by the scroll";
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    // A log opened at its end, before any pass has measured it, shows its end in its first frame.
    std::vector<std::string> lines = probe->lines;
    MakeEngine({});
    auto* fresh = GameObject::Create("Log")->AddComponent<GuiLogProbe>();
    fresh->lines = lines;
    fresh->scroll = Vector2(0, 1e6f);
    Frames(1);
    EXPECT_EQ(fresh->scroll, Vector2(0, 25));
}

TEST_F(GuiTest, AButtonReportsAReleaseOverItAndUnbalancedCallsAreReportedOnce) {
    auto* probe = GameObject::Create("Log")->AddComponent<GuiLogProbe>();
    auto& in = InputModule::Current();
    in.SetMousePosition(Vector2(550, 1080 - 520)); // interface y runs down from the top
    in.PressMouseButton(0);
    Frames(1);
    EXPECT_EQ(probe->clicks, 0);
    in.ReleaseMouseButton(0);
    Frames(1);
    EXPECT_EQ(probe->clicks, 1) << "once per frame, in the repaint pass";

    probe->unbalanced = true;
    Frames(3);
    EXPECT_EQ(log_.Count(LogLevel::Error, "do not match"), 1);
    probe->SetEnabled(false);
    int passes = GuiModule::Current().passCount();
    Frames(1);
    EXPECT_EQ(GuiModule::Current().passCount(), passes) << "no OnGUI component, no pass";
}

} // namespace
} // namespace brisal::test
