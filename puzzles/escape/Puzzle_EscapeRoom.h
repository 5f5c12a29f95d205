#pragma once
// The escape room: the hidden jail the captures send Reduze to. A capture picks the hatch nearest
// the place of capture (the earlier of two as near) and saves its index; the exit volume runs the
// escape: black, Reduze at the hatch, the hatches open under a shot, back to the game, the hatches
// close, the location saved; 7.5 s in all, once at a time. The presence volume shows the room
// while Reduze is inside and deepens the scene's main shadows meanwhile.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class Light;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class Puzzle_EscapeRoom : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EscapeRoom, engine::Behaviour)
public:
    /// Where a captured Reduze is put.
    engine::Ref<engine::GameObject> ReduzeCapturedLocation;
    /// The hatches in scene order; each one's first child is the escape shot's camera mark.
    std::vector<engine::Ref<engine::GameObject>> ReduzeEscapeLocation;
    /// The hatch of the next escape.
    engine::Ref<engine::GameObject> ReduzeCurrentEscapeLocation;
    /// Open and close together: triggers "Open" and "Close".
    std::vector<engine::Ref<engine::Animator>> EscapeHatchAnimation;
    std::shared_ptr<engine::AudioClip> CloseHatchAudio;
    /// Narrated when the escape ends; optional.
    std::shared_ptr<AudioFileObjectClass> ThisAudio;
    /// An escape is running.
    bool isLock = false;

    static void Reflect(engine::TypeBuilder<Puzzle_EscapeRoom>& t);

    /// A capture at `_location`: picks and saves the hatch, puts Reduze in the room and saves his
    /// location there.
    void OnCaptured(engine::Vector3 _location);
    /// The escape; its caller runs it. A second start while one runs ends at once.
    engine::Routine OnEscaped();

protected:
    void Start() override;

private:
    static engine::Routine Escape(engine::Ref<Puzzle_EscapeRoom> self);
    /// The key is taken once, so the saved index is found again at the next load.
    const std::string& Key();

    std::string key_;
};

class Puzzle_EscapeRoomExit : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EscapeRoomExit, engine::Behaviour)
public:
    engine::Ref<Puzzle_EscapeRoom> ThisEscapeRoom;

    static void Reflect(engine::TypeBuilder<Puzzle_EscapeRoomExit>& t);
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;
};

class Puzzle_EscapeRoomLighting : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EscapeRoomLighting, engine::Behaviour)
public:
    /// The room's contents, hidden while Reduze is away.
    engine::Ref<engine::GameObject> ThisEscapeRoom;
    std::vector<engine::Ref<engine::GameObject>> LightsInEscapeRoom;
    /// Change per second of the main light's shadow strength.
    float ChargeSpeed = 0.5f;
    /// The light of the scene object "Directional Light".
    engine::Ref<engine::Light> mainLight;
    /// Its shadow strength at the first frame.
    float mainLightShadowStrength = 0.0f;
    /// Reduze is inside.
    bool isEnabled = false;

    static void Reflect(engine::TypeBuilder<Puzzle_EscapeRoomLighting>& t);
    bool OnInEscapeRoom() const { return isEnabled; }
    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit(engine::GameObject* _other);

protected:
    void Start() override;
    void Update() override;

private:
    void Show(bool inside);
};

} // namespace brisal
