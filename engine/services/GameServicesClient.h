#pragma once
// A stand-in for the platform's game-services client (log-in, achievements). It answers as
// configured, one frame later (at the input poll, as a real service answers asynchronously), and
// records every request so tests can read what the game asked.
//
// The achievements it knows come from `<data>/services/achievements.json` when that file exists:
//   {"achievements": ["First_Steps", ...], "loginResult": true}
// or from SetAchievements.

#include "engine/core/Engine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One achievement as the service knows it.
struct Achievement {
    /// The service's identifier; the same as its name in this stand-in.
    std::string id;
    /// The name the game looks it up by.
    std::string name;
    /// 0..100; 100 is unlocked.
    double percentCompleted = 0;
    bool completed() const { return percentCompleted >= 100.0; }
};

/// One progress report the game sent.
struct AchievementSubmission {
    /// The achievement reported.
    std::string id;
    /// The progress reported, 0..100.
    double progress = 0;
    /// The answer it was given.
    bool accepted = false;
    /// The frame it was reported in.
    int frame = 0;
};

class GameServicesClient : public EngineModule {
public:
    /// Answers to a log-in and to a report.
    using LoginCallback = std::function<void(bool success)>;
    using SubmitCallback = std::function<void(bool success, const std::string& message)>;

    /// Reads the achievement list from the data folder when it has one.
    explicit GameServicesClient(Engine& engine);

    /// The client of the current engine.
    static GameServicesClient& Current();

    /// Asks to log the player in; `done` gets the configured result at a later frame.
    void Authenticate(LoginCallback done);
    /// A log-in succeeded.
    bool isAuthenticated() const { return authenticated_; }
    /// The achievement of that name; null when the service has none.
    const Achievement* FindAchievement(std::string_view name) const;
    /// Reports progress (100 unlocks); `done` gets the result at a later frame. Unknown
    /// achievements and reports before log-in are refused.
    void ReportProgress(std::string_view id, double progress, SubmitCallback done);

    // Configuration.
    /// The answer to log-in requests (true by default).
    void SetLoginResult(bool success) { loginResult_ = success; }
    /// The answer to accepted-looking reports (true by default) and its message.
    void SetSubmitResult(bool success, std::string message = {});
    /// Replaces the known achievements.
    void SetAchievements(const std::vector<std::string>& names);
    /// Frames until an answer arrives (1 by default, at least 1).
    void SetResponseDelayFrames(int frames) { delayFrames_ = frames < 0 ? 0 : frames; }

    // Records.
    int loginRequests() const { return loginRequests_; }
    const std::vector<AchievementSubmission>& submissions() const { return submissions_; }
    const std::vector<Achievement>& achievements() const { return achievements_; }

    /// Delivers the answers that are due.
    void PollInput() override;

private:
    void Later(std::function<void()> answer);
    void LoadAchievementList();

    struct Pending {
        int dueFrame;
        std::function<void()> answer;
    };
    Engine& engine_;
    bool loginResult_ = true;
    bool submitResult_ = true;
    std::string submitMessage_;
    bool authenticated_ = false;
    int delayFrames_ = 1;
    int loginRequests_ = 0;
    std::vector<Achievement> achievements_;
    std::vector<AchievementSubmission> submissions_;
    std::vector<Pending> pending_;
};

} // namespace engine
