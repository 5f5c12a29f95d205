#pragma once
// The turnable power tiles of a power chain. Each tile's connector ends (OctoConnectionPart, two
// levels below the tile: tile, turning part, connector end) pass power to the tiles whose ends
// touch theirs. Stamping a tile cuts the chain's power, turns the tile a quarter turn in 1 s with
// Reduze riding on it, and gives the power back 1 s after the stamp; a powered tile lights up over
// 1 s, and a lit end tile completes the chain's puzzle.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Material;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class OctoConnectionPart;

class OctoStampObject : public engine::Behaviour {
    ENGINE_COMPONENT(OctoStampObject, engine::Behaviour)
public:
    /// Seconds from a stamp until the chain gets its power back.
    static constexpr float kPowerBackDelay = 1.0f;

    /// The part that turns (the connector ends sit below it).
    engine::Ref<engine::GameObject> RotatingPart;
    /// Reduze rides on it during a turn; it turns with the tile.
    engine::Ref<engine::GameObject> ReduzeHolder;
    /// Its renderer's second material glows with the charge.
    engine::Ref<engine::GameObject> EmissionPart;
    /// The tile's connector ends.
    std::vector<engine::Ref<OctoConnectionPart>> connections;
    bool Powered = false;
    engine::Color EmissionColor{1, 1, 1, 1};
    /// Where the power enters; scrambled by a quarter turn at load.
    bool BeginPart = false;
    /// Where the power must arrive; never scrambled, and its full charge completes the puzzle.
    bool EndPart = false;
    /// Played at Reduze as the tile turns; may be empty.
    std::shared_ptr<engine::AudioClip> RotateAudio;

    engine::Ref<engine::Renderer> thisRenderer;
    std::shared_ptr<engine::Material> thisMat;
    /// The charge is moving towards full (powered) or empty.
    bool isEnabled = false;
    /// The glow, 0 to 1.
    float charge = 0.0f;
    /// The puzzle over the chain (set by it).
    engine::Ref<PowerChain> MainScript;
    engine::Quaternion oldRotation{1, 0, 0, 0};
    engine::Quaternion newRotation{1, 0, 0, 0};
    /// The running turn's progress, 0 to 1.
    float rotateSpeed = 0.1f;
    bool rotating = false;

    static void Reflect(engine::TypeBuilder<OctoStampObject>& t);

    void OnGetMainScript(PowerChain* _mainScript);
    /// Scrambles the tile at load: an end part stays, a begin part turns a quarter, any other part
    /// turns by a random number of quarters (1 to 4).
    void OnSetRotation();
    void OnRandomStartRotation();
    /// Passes power on through its connector ends without powering itself.
    void OnGivePower();
    /// Goes dark (over 1 s) when powered.
    void OnLosePower();
    /// Takes the power and passes it on; a tile already powered stops the spreading.
    void OnGetPower();
    /// Stamped: the chain loses power and the tile turns with Reduze on it.
    void OnActivateAbility();
    /// 1 s after a stamp: the chain gets its power back.
    void CheckForPower();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowCharge();
};

/// A connector end of a power tile.
class OctoConnectionPart : public engine::Behaviour {
    ENGINE_COMPONENT(OctoConnectionPart, engine::Behaviour)
public:
    /// Connector ends closer than this touch.
    static constexpr float kTouchRadius = 0.2f;

    static void Reflect(engine::TypeBuilder<OctoConnectionPart>& t);

    /// Powers the tile of every other connector end touching this one.
    void OnGetPower();
};

} // namespace brisal
