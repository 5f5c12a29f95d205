#pragma once
// The story volume before a region's end, with a second act: the template's entry (spiders and the
// action music first), and after its narration and one second of real time a second narration on a
// second shot, more spiders, and a door that slides shut behind Reduze; 12 s later the shot ends.
// Its done flag keeps the door shut on every later load. Without its first narration there is no
// second act (reported at load).

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTriggerJustBeforeEnd : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTriggerJustBeforeEnd, CinematicVolume)
public:
    /// Without its narration it goes on to the walk and the shot; without a mark Reduze walks on.
    CinematicTriggerJustBeforeEnd() : CinematicVolume(Rules{.stopsWithoutMark = false, .silentEndAtEntry = false}) {}

    /// The second act: its narration and viewpoint, the spiders of each act, the door that slides
    /// shut onto DoorEnd, the obstacle switched on once it is shut, and the door's sound.
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    engine::Ref<engine::GameObject> FixedCameraPosition2;
    engine::Ref<engine::GameObject> Spiders1;
    engine::Ref<engine::GameObject> Spiders2;
    engine::Ref<engine::GameObject> Door;
    engine::Ref<engine::GameObject> DoorEnd;
    engine::Ref<engine::GameObject> NavMeshObstacleDoor;
    std::shared_ptr<engine::AudioClip> DoorSFX;
    /// Seconds (scaled) from the second act to the door, and the door shut to the end of the shot.
    static constexpr float kDoorDelay = 4.0f;
    static constexpr float kHold = 12.0f;
    /// The door's blend per second towards its closed place.
    static constexpr float kDoorSpeed = 0.5f;

    static void Reflect(engine::TypeBuilder<CinematicTriggerJustBeforeEnd>& t);

    void TriggerEnter(engine::GameObject* other) override;
    /// Waits `t` seconds of real time, then the second act: narration, shot, spiders, the door, the end.
    engine::Routine WaitForEnd(float t) override;

protected:
    void Start() override;
};

} // namespace brisal
