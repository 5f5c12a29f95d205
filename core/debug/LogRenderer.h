#pragma once
// An on-screen log for the save tester scene: every entry logged through this class is kept in
// order and drawn in a scroll view by the immediate-mode interface, coloured by severity. The view
// jumps to the end when new entries have arrived.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// How serious an entry is.
ENGINE_ENUM(LogSeverity, LOG = 0, WARNING = 1, ERROR = 2)

class LogRenderer : public engine::Behaviour {
    ENGINE_COMPONENT(LogRenderer, engine::Behaviour)
public:
    /// The severities, as the class names them.
    using LogSeverity = ::brisal::LogSeverity;
    using Entry = std::pair<std::string, LogSeverity>;

    /// Label font size.
    static constexpr int kFontSize = 24;
    /// Scroll pixels per second at full axis.
    static constexpr float kScrollSpeed = 180.0f;

    /// Every entry logged through the class, in order; lives for the whole run.
    static std::vector<Entry> logs;
    /// The snapshot the current pass draws; none before the first layout pass.
    static std::optional<std::vector<Entry>> logsToRender;

    /// Text colour per severity.
    std::map<LogSeverity, engine::Color> logSeverityColorMap{{LogSeverity::LOG, engine::Color::White},
                                                             {LogSeverity::WARNING, engine::Color::Yellow},
                                                             {LogSeverity::ERROR, engine::Color::Red}};
    /// The drawing area, set at the first frame.
    engine::Rect guiLogRect;
    /// The scroll offset.
    engine::Vector2 scrollPosition{0.0f, 0.0f};
    /// Height of the drawn list in the last pass.
    float scrollViewHeight = 0.0f;

    /// Handler "OnGUI".
    static void Reflect(engine::TypeBuilder<LogRenderer>& t);

    /// Adds an entry of severity LOG and passes it to the engine log.
    static void Log(std::string_view text);
    /// Adds an entry of severity WARNING and passes it to the engine log as a warning.
    static void LogWarning(std::string_view text);
    /// Adds an entry of severity ERROR and passes it to the engine log as an error.
    static void LogError(std::string_view text);
    /// Empties the list and the snapshot (tests start from a fresh run).
    static void ResetForTests();

    /// One immediate-mode pass: snapshot on layout passes, then the list in a scroll view.
    void OnGUI();

protected:
    void Start() override;
};

} // namespace brisal
