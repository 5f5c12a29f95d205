#pragma once
// Runs the immediate-mode passes at the render step and keeps their layout state and the record
// of the last repaint pass.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Gui.h"

#include <string>
#include <vector>

namespace engine {

/// One thing the repaint pass laid out.
struct GuiRecord {
    /// What was laid out.
    enum class Kind { Label, Button, Box, Area, ScrollView };
    /// What it is.
    Kind kind = Kind::Label;
    /// Where it is on the screen (top-left origin), after scrolling.
    Rect rect;
    /// Its text (empty for groups).
    std::string text;
    /// The text colour as drawn (style colour x content colour x colour).
    Color color = Color::White;
    /// The font size it was measured with.
    int fontSize = 14;
    /// For scroll views: the clamped scroll position and the content height.
    Vector2 scroll{0, 0};
    float contentHeight = 0.0f;
};

class GuiModule : public EngineModule {
public:
    /// Created by the engine with its other services.
    explicit GuiModule(Engine& engine);

    /// The immediate-mode service of the current engine.
    static GuiModule& Current();

    /// What the last repaint pass laid out, in order.
    const std::vector<GuiRecord>& Records() const { return records_; }
    /// Frames in which passes ran.
    int passCount() const { return passes_; }

    /// Step 7: a layout and a repaint pass over every enabled component with an "OnGUI" handler.
    void Render() override;

    // Used by GUI / GUILayout.
    const Event& CurrentEvent() const { return event_; }
    GUISkin& Skin() { return skin_; }
    /// GUI::color and GUI::contentColor.
    Color color = Color::White;
    Color contentColor = Color::White;
    /// Keeps what the repaint pass lays out.
    void Record(GuiRecord r);
    /// The layout stack behind GUILayout.
    void BeginArea(const Rect& rect);
    void EndArea();
    Vector2 BeginScrollView(Vector2 scroll, GUILayoutOptions options);
    void EndScrollView();
    /// Takes room for one element in the current group: its height from the options, else the
    /// style's height for the text at the element's width. Returns its screen rectangle.
    Rect Place(std::string_view text, const GUIStyle& style, GUILayoutOptions options);
    /// Takes fixed vertical room.
    void Skip(float height);
    Rect LastRect() const { return lastRect_; }
    void BeginVertical();
    void EndVertical();

private:
    struct Group {
        Rect rect;        // on screen
        float cursor = 0; // next free y inside the content, from the content's top
        bool scrollView = false;
        Vector2 scroll{0, 0};
        bool vertical = false;
        float start = 0; // vertical groups: where the group began in its parent
        int index = 0;   // scroll views: order in the pass, to remember content heights
    };
    void RunPass(EventType type, const std::vector<Ref<Component>>& targets);
    Group& Top() { return stack_.back(); }
    bool Pop(const char* what, bool (*matches)(const Group&));
    /// Where the current group's cursor is on the screen.
    Vector2 CursorOnScreen();

    Engine& engine_;
    Event event_;
    GUISkin skin_ = DefaultSkin();
    std::vector<Group> stack_;
    std::vector<GuiRecord> records_;
    std::vector<float> contentHeights_; // per scroll view of the last pass
    int scrollIndex_ = 0;
    Rect lastRect_{0, 0, 1, 1};
    int passes_ = 0;
    bool reportedUnbalanced_ = false;
    static GUISkin DefaultSkin();
};

} // namespace engine
