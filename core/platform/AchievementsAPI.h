#pragma once
// The link to the phone platform's game services: logs the player in when the game starts and
// submits the collection achievements. The state is class-level, so any part of the game can
// submit through AchievementsAPI::UnlockAchievement once a component has logged in.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace brisal {

/// The achievements; the game-services client knows each by the same name ("Hills" is Pink Hills).
ENGINE_ENUM(achievementIDs, Meadows_Fabrics, Hills_Fabrics, Beach_Fabrics, Jungle_Fabrics, Desert_Fabrics,
            Meadows_Animals, Hills_Animals, Beach_Animals, Jungle_Animals, Desert_Animals, Meadows_Memories,
            Hills_Memories, Beach_Memories, Jungle_Memories, Desert_Memories, Meadows_Caves, Hills_Caves,
            Beach_Caves, Jungle_Caves, Desert_Caves, All_Fabrics, All_Animals, All_Memories, All_Caves,
            All_Snakes)

/// An achievements back end.
class IPlatformAchievements {
public:
    virtual ~IPlatformAchievements() = default;
    /// Logs in; `_onDone` learns whether it worked.
    virtual engine::Routine Initialize(std::function<void(bool)> _onDone) = 0;
    /// Submits one achievement.
    virtual void UnlockAchievement(achievementIDs _achievementId) = 0;
    /// Ends the session.
    virtual void Shutdown() = 0;
};

/// The phone platform's back end over the game-services client.
class AndroidIOSAchievements : public IPlatformAchievements,
                               public std::enable_shared_from_this<AndroidIOSAchievements> {
public:
    /// The completion given to Initialize.
    std::function<void(bool)> _actionOnDone;

    /// Asks the client to log in with LoginComplete as completion, then yields one frame.
    engine::Routine Initialize(std::function<void(bool)> _onDone) override;
    /// Looks the achievement up by name and submits it with SubmitComplete as completion.
    void UnlockAchievement(achievementIDs _achievementId) override;
    /// Nothing to end on this platform.
    void Shutdown() override {}

    /// The client's answer to the log-in.
    void LoginComplete(bool success);
    /// The client's answer to a submission; the message is not used.
    static void SubmitComplete(bool success, const std::string& message);
};

class AchievementsAPI : public engine::Behaviour {
    ENGINE_COMPONENT(AchievementsAPI, engine::Behaviour)
public:
    /// The enumeration of the achievements, as the collection feedback names it.
    using achievementIDs = ::brisal::achievementIDs;

    static constexpr const char* kInitialised =
        "[AchievementsAPI] Succesfully initialized the AchievementsAPI.";
    static constexpr const char* kInitFailed =
        "[AchievementsAPI] ERROR: Could not initialize the AchievementsAPI. Achievements not available!";
    static constexpr const char* kNotInitialised =
        "[AchievementAPI] ERROR: Cannot unlock achievements when the achievement API has not yet been "
        "initialized!";
    static constexpr const char* kSubmitted = "Mobile achievement Succesfully submited!";
    static constexpr const char* kSubmitFailed = "Mobile achievement faild to submit!";

    /// The back end has logged in.
    static bool IsReady;
    /// The back end in use.
    static std::shared_ptr<IPlatformAchievements> platformAchievementManager;

    /// Passes the achievement to the back end once logged in; before that it is logged and dropped.
    static void UnlockAchievement(achievementIDs _achievementId);
    /// Forgets the back end and the log-in (tests start from a fresh state).
    static void ResetForTests();

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace brisal
