#pragma once
// The full-screen black cover on the persistent root that every scene change fades through.
// The cover starts opaque and clears once Reduze is built after the first load.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FadeController : public engine::Behaviour {
    ENGINE_COMPONENT(FadeController, engine::Behaviour)
public:
    using Callback = std::function<void()>;

    /// The black full-screen cover.
    engine::Ref<engine::CanvasGroup> thisCanvasGroup;
    /// True: the cover fades to black; false: it fades out.
    bool isEnabled = true;
    /// Seconds of the current fade.
    float time = 2.0f;
    /// Run once when the current fade completes.
    Callback callBack;

    /// Field "thisCanvasGroup"; handlers "OnFadeToBlack" and "OnFadeToGame" (time argument).
    static void Reflect(engine::TypeBuilder<FadeController>& t);

    /// Fades the cover to black over `_time` seconds; blocks input to the interface beneath.
    void OnFadeToBlack(float _time);
    /// As above; `_callBack` runs once, at the first frame after the cover is black.
    void OnFadeToBlack(float _time, Callback _callBack);
    /// Fades the cover out over `_time` seconds; lets input through.
    void OnFadeToGame(float _time);
    /// As above; `_callBack` runs once, at the first frame after the cover is clear.
    void OnFadeToGame(float _time, Callback _callBack);
    /// True when the cover has reached the target of the current request.
    bool IsComplete() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Request(float _time, bool toBlack, Callback _callBack);
    void RunDueCallbacks();
    engine::Routine FirstClear();

    // A callback replaced by a later request before its fade completed. It still runs, so a caller
    // waiting for "black" is never stranded, but only once a fade in its own direction completes:
    // a scene change must not run on a clear screen.
    struct Replaced {
        Callback run;
        bool toBlack;
    };
    std::vector<Replaced> replaced_;
};

} // namespace brisal
