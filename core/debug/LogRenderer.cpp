/*
 * Collects log entries in a static list and draws them on screen through immediate-mode passes.
 * The static log calls work without an instance: they append to `logs` and forward the text to the
 * engine log. OnGUI copies that list into `logsToRender` on layout passes and draws from the copy,
 * so entries logged between two passes do not change what is drawn until the next layout.
 */
#include "core/debug/LogRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LogRenderer)

std::vector<LogRenderer::Entry> LogRenderer::logs;
std::optional<std::vector<LogRenderer::Entry>> LogRenderer::logsToRender;

void LogRenderer::Reflect(engine::TypeBuilder<LogRenderer>& t) {
    ENGINE_HANDLER(OnGUI);
}

void LogRenderer::Log(std::string_view text) {
    logs.emplace_back(std::string(text), LogSeverity::LOG);
    engine::Log::Info(text);
}

void LogRenderer::LogWarning(std::string_view text) {
    logs.emplace_back(std::string(text), LogSeverity::WARNING);
    engine::Log::Warning(text);
}

void LogRenderer::LogError(std::string_view text) {
    logs.emplace_back(std::string(text), LogSeverity::ERROR);
    engine::Log::Error(text);
}

void LogRenderer::ResetForTests() {
    logs.clear();
    logsToRender.reset();
}

void LogRenderer::Start() {
    guiLogRect = engine::Rect(10.0f, 10.0f, static_cast<float>(engine::Screen::width()) - 20.0f,
                              static_cast<float>(engine::Screen::height()) - 20.0f);
}

void LogRenderer::OnGUI() {
    engine::GUIStyle& style = engine::GUI::skin().label;
    style.fontSize = kFontSize;
    style.padding.top /= 3;
    style.padding.bottom /= 3;

    scrollPosition.y += engine::Input::GetAxis("Vertical") * engine::Time::deltaTime() * kScrollSpeed;

    // Copy only on layout passes, so the list is not copied twice a frame.
    if (engine::Event::current().type == engine::EventType::Layout) {
        // A grown list means new entries, so with 3 in the snapshot and 5 in `logs` the view jumps
        // down by the height measured in the last pass. The first snapshot causes no jump, as
        // there is none to compare with.
        if (logsToRender && logsToRender->size() < logs.size())
            scrollPosition.y = scrollViewHeight;
        logsToRender = logs;
    }
    if (!logsToRender)
        return;

    const engine::Color previous = style.normal.textColor;
    engine::GUILayout::BeginArea(guiLogRect);
    scrollPosition = engine::GUILayout::BeginScrollView(scrollPosition);
    engine::GUILayout::BeginVertical();
    for (const auto& [text, severity] : *logsToRender) {
        // A severity missing from the map is drawn white.
        auto colour = logSeverityColorMap.find(severity);
        style.normal.textColor = colour != logSeverityColorMap.end() ? colour->second : engine::Color::White;
        engine::GUILayout::Label(text, style,
                                 {engine::GUILayout::Height(style.CalcHeight(text, guiLogRect.width))});
    }
    engine::GUILayout::EndVertical();
    // Must follow EndVertical directly: the last rectangle is then that of the whole list, not of
    // a single label.
    scrollViewHeight = engine::GUILayoutUtility::GetLastRect().height;
    engine::GUILayout::EndScrollView();
    engine::GUILayout::EndArea();
    // `style` refers to the skin's own label style, so the colour is put back for other users.
    style.normal.textColor = previous;
}

} // namespace brisal
