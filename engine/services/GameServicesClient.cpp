/*
 * Each request settles its answer at once from the configured results and queues it as a closure
 * with a due frame; PollInput later runs the closures whose frame has come. A setting changed in
 * between therefore affects new requests only. The log-in state is different: it turns true when
 * the log-in answer is delivered, not when it is asked for, so a report sent before that delivery
 * is refused. Progress of an accepted report is stored at the time of the report, ahead of its
 * callback.
 */
#include "engine/services/GameServicesClient.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace engine {

GameServicesClient::GameServicesClient(Engine& engine) : engine_(engine) {
    LoadAchievementList();
}

GameServicesClient& GameServicesClient::Current() {
    auto* m = Engine::Current().GetModule<GameServicesClient>();
    if (!m)
        throw std::logic_error("the engine has no game-services client");
    return *m;
}

// Faults are handled one by one: a missing or unreadable file leaves the defaults, a loginResult
// of the wrong type is logged without stopping the achievements from loading, and a bad list entry
// is skipped while the others are kept.
void GameServicesClient::LoadAchievementList() {
    std::string file = engine_.Config().dataPath + "/services/achievements.json";
    if (!Files::Exists(file))
        return;
    auto text = Files::ReadRegularFile(file, AssetCache::kMaxFileBytes);
    if (!text.ok()) {
        Log::Error("Game services '{}': {}", file, text.error().message);
        return;
    }
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object, so the check below catches syntax errors as well.
    nlohmann::json data = nlohmann::json::parse(text.value(), nullptr, false);
    if (!data.is_object()) {
        Log::Error("Game services '{}': not a JSON object", file);
        return;
    }
    if (data.contains("loginResult")) {
        if (data["loginResult"].is_boolean())
            loginResult_ = data["loginResult"].get<bool>();
        else
            Log::Error("Game services '{}', field 'loginResult': expected bool", file);
    }
    if (!data.contains("achievements"))
        return;
    if (!data["achievements"].is_array()) {
        Log::Error("Game services '{}', field 'achievements': expected an array of names", file);
        return;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < data["achievements"].size(); ++i) {
        const auto& entry = data["achievements"][i];
        if (entry.is_string())
            names.push_back(entry.get<std::string>());
        else
            Log::Error("Game services '{}', field 'achievements[{}]': expected a name", file, i);
    }
    SetAchievements(names);
}

void GameServicesClient::Later(std::function<void()> answer) {
    // The lower bound of 1 keeps an answer out of the frame that asked for it: a request in frame
    // 10 is due in frame 11 with a delay of 0 or 1, and in frame 13 with a delay of 3.
    pending_.push_back({engine_.Clock().frameCount + std::max(delayFrames_, 1), std::move(answer)});
}

void GameServicesClient::Authenticate(LoginCallback done) {
    ++loginRequests_;
    bool result = loginResult_;
    Later([this, result, done = std::move(done)] {
        // A later refused log-in does not undo an earlier successful one. The flag is set before
        // the callback runs, so the callback can already report progress.
        authenticated_ = authenticated_ || result;
        if (done)
            done(result);
    });
}

const Achievement* GameServicesClient::FindAchievement(std::string_view name) const {
    auto it = std::find_if(achievements_.begin(), achievements_.end(),
                           [&](const Achievement& a) { return a.name == name; });
    return it == achievements_.end() ? nullptr : &*it;
}

void GameServicesClient::ReportProgress(std::string_view id, double progress, SubmitCallback done) {
    AchievementSubmission record{std::string(id), progress, false, engine_.Clock().frameCount};
    std::string message;
    auto it = std::find_if(achievements_.begin(), achievements_.end(),
                           [&](const Achievement& a) { return a.id == id; });
    // Log-in is tested first, so an unknown id reported before log-in is answered with "not logged
    // in".
    if (!authenticated_)
        message = "not logged in";
    else if (it == achievements_.end())
        message = "unknown achievement '" + std::string(id) + "'";
    else {
        record.accepted = submitResult_;
        message = submitMessage_;
        // Stored progress never falls: a report of 40 after one of 70 leaves 70, though the
        // submission still records 40.
        if (submitResult_)
            it->percentCompleted = std::max(it->percentCompleted, progress);
    }
    // Refused reports are recorded too, with accepted left false.
    submissions_.push_back(record);
    bool accepted = record.accepted;
    Later([accepted, message, done = std::move(done)] {
        if (done)
            done(accepted, message);
    });
}

void GameServicesClient::SetSubmitResult(bool success, std::string message) {
    submitResult_ = success;
    submitMessage_ = std::move(message);
}

void GameServicesClient::SetAchievements(const std::vector<std::string>& names) {
    // Progress starts again from 0, and pointers obtained from FindAchievement refer into this
    // vector, so they must not be used after this call.
    achievements_.clear();
    for (const std::string& n : names)
        achievements_.push_back({n, n, 0});
}

void GameServicesClient::PollInput() {
    int now = engine_.Clock().frameCount;
    // An answer may ask again; those wait for their own frame.
    std::vector<Pending> due;
    // Stable, so answers run in the order they were asked for, not by due frame: in frame 11,
    // entries due at 11, 13 and 10 leave 13 waiting and run 11, then 10.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.dueFrame > now; });
    // Due entries are moved out before any runs, because an answer that calls Later appends to
    // pending_ and would disturb a loop over it.
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (Pending& p : due)
        p.answer();
}

} // namespace engine
