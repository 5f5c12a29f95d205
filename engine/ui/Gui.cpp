/*
 * Immediate-mode widgets: each call records what it shows with the current GuiModule, and a button
 * answers in the same call whether it was clicked. GUI widgets use the caller's rectangle, while
 * GUILayout ones first have the module place one; both then share the same drawing and click
 * helpers. Colours, skin and layout live in the module, so a call that sets them affects the
 * widgets after it.
 */
#include "engine/ui/Gui.h"

#include "engine/input/Input.h"
#include "engine/ui/GuiModule.h"

namespace engine {

namespace {
GuiModule& Module() {
    return GuiModule::Current();
}

// Worked out when the widget is called, so a later SetColor leaves earlier records alone. A style
// channel of 1 with both module colours at 0.5 gives 0.25.
Color TextColor(const GUIStyle& style) {
    GuiModule& m = Module();
    return style.normal.textColor * m.contentColor * m.color;
}

// The record gets its own copy of the text, since the view may point at a temporary that is gone
// after the call.
void Draw(GuiRecord::Kind kind, const Rect& r, std::string_view text, const GUIStyle& style) {
    Module().Record({kind, r, std::string(text), TextColor(style), style.EffectiveFontSize(), {}, 0});
}

// Under an event type other than Repaint this is false, so code run for several events in a frame
// does not count one release in each.
bool Clicked(const Rect& r) {
    const Event& e = Event::current();
    return e.type == EventType::Repaint && Input::GetMouseButtonUp(0) && r.Contains(e.mousePosition);
}
} // namespace

const Event& Event::current() {
    return Module().CurrentEvent();
}

Color GUI::color() {
    return Module().color;
}
void GUI::SetColor(const Color& c) {
    Module().color = c;
}
Color GUI::contentColor() {
    return Module().contentColor;
}
void GUI::SetContentColor(const Color& c) {
    Module().contentColor = c;
}
GUISkin& GUI::skin() {
    return Module().Skin();
}

void GUI::Label(const Rect& position, std::string_view text) {
    Label(position, text, skin().label);
}
void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    Draw(GuiRecord::Kind::Label, position, text, style);
}
void GUI::Box(const Rect& position, std::string_view text) {
    Draw(GuiRecord::Kind::Box, position, text, skin().box);
}
bool GUI::Button(const Rect& position, std::string_view text) {
    Draw(GuiRecord::Kind::Button, position, text, skin().button);
    return Clicked(position);
}

void GUILayout::BeginArea(const Rect& screenRect) {
    Module().BeginArea(screenRect);
}
void GUILayout::EndArea() {
    Module().EndArea();
}
// The position comes in by value, so the caller must keep the returned one to see any change.
Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, GUILayoutOptions options) {
    return Module().BeginScrollView(scrollPosition, options);
}
void GUILayout::EndScrollView() {
    Module().EndScrollView();
}
void GUILayout::BeginVertical(GUILayoutOptions) {
    Module().BeginVertical();
}
void GUILayout::EndVertical() {
    Module().EndVertical();
}
void GUILayout::Label(std::string_view text, GUILayoutOptions options) {
    Label(text, GUI::skin().label, options);
}
void GUILayout::Label(std::string_view text, const GUIStyle& style, GUILayoutOptions options) {
    Rect r = Module().Place(text, style, options);
    Draw(GuiRecord::Kind::Label, r, text, style);
}
bool GUILayout::Button(std::string_view text, GUILayoutOptions options) {
    return Button(text, GUI::skin().button, options);
}
bool GUILayout::Button(std::string_view text, const GUIStyle& style, GUILayoutOptions options) {
    // Placed once, with the same rectangle drawn and tested, so the click area matches the
    // recorded button.
    Rect r = Module().Place(text, style, options);
    Draw(GuiRecord::Kind::Button, r, text, style);
    return Clicked(r);
}
void GUILayout::Space(float pixels) {
    Module().Skip(pixels);
}

Rect GUILayoutUtility::GetLastRect() {
    return Module().LastRect();
}

} // namespace engine
