#pragma once
// The credits' cover: lifts off the credits while their music rises, and when the roll has ended
// comes back, silences the music and ends the game through the game flow.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GameManager;

class CreditsFader : public engine::Behaviour {
    ENGINE_COMPONENT(CreditsFader, engine::Behaviour)
public:
    /// Opacity per second while the cover lifts (2 s).
    static constexpr float kLiftSpeed = 0.5f;
    /// Opacity per second while it returns (0.5 s).
    static constexpr float kReturnSpeed = 2.0f;

    /// The cover over the credits.
    engine::Ref<engine::CanvasGroup> thisGroup;
    /// The credits music.
    engine::Ref<engine::AudioSource> thisSource;
    /// The cover has been lifted.
    bool isFadedOut = false;
    /// The roll has ended; the cover is coming back.
    bool isFinish = false;

    /// Fields "thisGroup", "thisSource"; handler "OnFinishCredits".
    static void Reflect(engine::TypeBuilder<CreditsFader>& t);

    /// The roll has ended: the cover starts to return.
    void OnFinishCredits();

    /// Ends the game once per game flow: the end of the roll and the credits' buttons all come
    /// here, and a second request for the same root is ignored. False when it did nothing.
    static bool EndGameOnce();

protected:
    void Update() override;

private:
    void SetMusicVolume(float opacity) const;
};

} // namespace brisal
