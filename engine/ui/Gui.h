#pragma once
// The immediate-mode interface (debug screens, on-screen logs): components with an "OnGUI"
// handler are called at the render step, twice a frame: a layout pass, then a repaint pass
// (Event::current().type tells which). Coordinates are pixels from the screen's top-left, y down.
// What the repaint pass lays out is recorded (GuiModule::Records) so tests can read it.
//
//   GUILayout::BeginArea(Rect(10, 10, 400, 300));
//   scroll = GUILayout::BeginScrollView(scroll);
//   GUILayout::Label("text", style, {GUILayout::Height(style.CalcHeight("text", 400))});
//   GUILayout::EndScrollView();
//   GUILayout::EndArea();

#include "engine/math/Types.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

enum class EventType { Layout, Repaint };

/// The event of the pass being run.
class Event {
public:
    /// The event of the pass being run.
    static const Event& current();
    /// Layout or repaint.
    EventType type = EventType::Layout;
    /// The pointer in interface coordinates (top-left origin).
    Vector2 mousePosition{0, 0};
};

/// A size request of a layout element.
struct GUILayoutOption {
    /// What the option sets.
    enum class Kind { Width, Height, MinHeight, ExpandWidth, ExpandHeight };
    /// The option.
    Kind kind;
    /// Its size in pixels (1 or 0 for the expand options).
    float value;
};
using GUILayoutOptions = std::initializer_list<GUILayoutOption>;

/// Calls at explicit rectangles.
class GUI {
public:
    /// Tint of everything drawn.
    static Color color();
    /// Sets the tint of everything drawn.
    static void SetColor(const Color& c);
    /// Tint of text.
    static Color contentColor();
    /// Sets the tint of text.
    static void SetContentColor(const Color& c);
    /// The default styles (changes last for the engine's lifetime).
    static GUISkin& skin();

    /// Text at a rectangle in the skin's label style.
    static void Label(const Rect& position, std::string_view text);
    /// Text at a rectangle in a style.
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
    /// A framed box with a title.
    static void Box(const Rect& position, std::string_view text);
    /// True in the repaint pass of a frame in which the left button was released over it.
    static bool Button(const Rect& position, std::string_view text);
};

/// Calls placed one below the other inside areas, scroll views and vertical groups.
class GUILayout {
public:
    /// Starts laying out inside a rectangle of the screen.
    static void BeginArea(const Rect& screenRect);
    /// Ends the area.
    static void EndArea();
    /// Starts a scroll view filling the rest of the area; returns the scroll position, clamped
    /// to what the content allowed in the previous pass.
    static Vector2 BeginScrollView(Vector2 scrollPosition, GUILayoutOptions options = {});
    /// Ends the scroll view; its content height is kept for the next pass.
    static void EndScrollView();
    /// Starts a group whose elements stack downward (GetLastRect gives its extent once ended).
    static void BeginVertical(GUILayoutOptions options = {});
    /// Ends the group.
    static void EndVertical();
    /// Text in the skin's label style, as high as it needs at the group's width.
    static void Label(std::string_view text, GUILayoutOptions options = {});
    /// Text in a style.
    static void Label(std::string_view text, const GUIStyle& style, GUILayoutOptions options = {});
    /// A button; true in the repaint pass of a frame it was clicked in.
    static bool Button(std::string_view text, GUILayoutOptions options = {});
    /// A button in a style.
    static bool Button(std::string_view text, const GUIStyle& style, GUILayoutOptions options = {});
    /// Empty space of that height.
    static void Space(float pixels);

    static GUILayoutOption Width(float w) { return {GUILayoutOption::Kind::Width, w}; }
    static GUILayoutOption Height(float h) { return {GUILayoutOption::Kind::Height, h}; }
    static GUILayoutOption MinHeight(float h) { return {GUILayoutOption::Kind::MinHeight, h}; }
    static GUILayoutOption ExpandWidth(bool e) {
        return {GUILayoutOption::Kind::ExpandWidth, e ? 1.0f : 0.0f};
    }
    static GUILayoutOption ExpandHeight(bool e) {
        return {GUILayoutOption::Kind::ExpandHeight, e ? 1.0f : 0.0f};
    }
};

class GUILayoutUtility {
public:
    /// The rectangle of the last element or group laid out (a closed group's whole extent).
    static Rect GetLastRect();
};

} // namespace engine
