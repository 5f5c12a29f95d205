/*
 * Signs in to the platform's game services and passes achievement unlocks on to them. Start
 * creates the back end and runs its Initialize; the login answer comes back through LoginComplete
 * to the callback given there, which sets IsReady on success. Until then UnlockAchievement logs an
 * error and drops the request.
 */
#include "core/platform/AchievementsAPI.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/GameServicesClient.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AchievementsAPI)

bool AchievementsAPI::IsReady = false;
std::shared_ptr<IPlatformAchievements> AchievementsAPI::platformAchievementManager;

engine::Routine AndroidIOSAchievements::Initialize(std::function<void(bool)> _onDone) {
    // Stored before authentication is requested, so LoginComplete has it whenever the answer
    // arrives.
    _actionOnDone = std::move(_onDone);
    // The client answers on a later frame; the back end may have been replaced by then.
    std::weak_ptr<AndroidIOSAchievements> self = weak_from_this();
    engine::GameServicesClient::Current().Authenticate([self](bool success) {
        if (auto backEnd = self.lock())
            backEnd->LoginComplete(success);
    });
    // Waits one frame, not for the login, so the end of this routine doesn't mean the service is
    // ready.
    co_await engine::NextFrame();
}

void AndroidIOSAchievements::LoginComplete(bool success) {
    if (_actionOnDone)
        _actionOnDone(success);
}

void AndroidIOSAchievements::UnlockAchievement(achievementIDs _achievementId) {
    auto& client = engine::GameServicesClient::Current();
    // The lookup uses the enumerator's name as text, so renaming an enumerator changes which
    // achievement is found.
    const engine::Achievement* achievement = client.FindAchievement(engine::EnumName(_achievementId));
    if (!achievement) {
        engine::Log::Error(AchievementsAPI::kSubmitFailed);
        return;
    }
    // Progress is a percentage, so 100.0 completes the achievement in one report.
    client.ReportProgress(achievement->id, 100.0, &AndroidIOSAchievements::SubmitComplete);
}

void AndroidIOSAchievements::SubmitComplete(bool success, const std::string& /*message*/) {
    if (success)
        engine::Log::Info(AchievementsAPI::kSubmitted);
    else
        engine::Log::Error(AchievementsAPI::kSubmitFailed);
}

void AchievementsAPI::Start() {
    // This build has one back end, the phone platform's client.
    auto backEnd = std::make_shared<AndroidIOSAchievements>();
    // This static pointer keeps the back end alive while the login is pending, since the client's
    // callback holds only a weak reference.
    platformAchievementManager = backEnd;
    StartCoroutine(backEnd->Initialize([](bool success) {
        if (success) {
            IsReady = true;
            engine::Log::Info(kInitialised);
        } else {
            engine::Log::Error(kInitFailed);
        }
    }));
}

void AchievementsAPI::OnDestroy() {
    // A back end whose login never succeeded isn't shut down.
    if (IsReady && platformAchievementManager)
        platformAchievementManager->Shutdown();
}

void AchievementsAPI::UnlockAchievement(achievementIDs _achievementId) {
    if (!IsReady || !platformAchievementManager) {
        engine::Log::Error(kNotInitialised);
        return;
    }
    platformAchievementManager->UnlockAchievement(_achievementId);
}

void AchievementsAPI::ResetForTests() {
    IsReady = false;
    platformAchievementManager.reset();
}

} // namespace brisal
