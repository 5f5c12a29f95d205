#pragma once
// The scenery's rotators: props that spin about the world's up axis or their own axes, steadily or
// with a speed and direction drawn anew each interval, and props that twitch to random poses.
// The light and escape-room puzzles read RotateMe's speeds to drive their gears.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// Turns about the world's up axis at a steady speed.
class RotateMeBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(RotateMeBehaviour, engine::Behaviour)
public:
    /// Degrees per second.
    float RotationSpeed = 0.0f;

    static void Reflect(engine::TypeBuilder<RotateMeBehaviour>& t);

protected:
    void Update() override;
};

/// Turns about any of its own axes at a steady speed each.
class RotateMe_Intro : public engine::Behaviour {
    ENGINE_COMPONENT(RotateMe_Intro, engine::Behaviour)
public:
    /// Degrees per second about the local x, y and z axes.
    float rotationSpeedX = 25.0f;
    float rotationSpeedY = 25.0f;
    float rotationSpeedZ = 25.0f;
    /// The axes it turns about.
    bool AxisX = false;
    bool AxisY = true;
    bool AxisZ = false;

    static void Reflect(engine::TypeBuilder<RotateMe_Intro>& t);

protected:
    void Update() override;
};

/// Turns about any of its own axes; by default each interval draws a new speed and direction per
/// axis, between 0 and the axis' speed either way.
class RotateMe : public engine::Behaviour {
    ENGINE_COMPONENT(RotateMe, engine::Behaviour)
public:
    bool AxisX = false;
    /// Degrees per second about the local x axis (the bound of the random speeds).
    float rotationSpeedX = 25.0f;
    bool AxisY = true;
    /// Degrees per second about the local y axis; puzzles set it to drive a gear.
    float rotationSpeedY = 25.0f;
    bool AxisZ = false;
    float rotationSpeedZ = 25.0f;
    /// Draw new speeds each interval; off: turn at the speeds above.
    bool ChangeRandomRotation = true;
    /// Seconds between two draws.
    float ChangeSpeedFreq = 1.0f;
    /// The speeds in use.
    float currentRotationSpeedX = 25.0f;
    float currentRotationSpeedY = 25.0f;
    float currentRotationSpeedZ = 25.0f;
    /// Seconds since the last draw.
    float currentChangeSpeedFreq = 1.0f;

    static void Reflect(engine::TypeBuilder<RotateMe>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void DrawSpeeds();
};

/// Turns by given degrees per second about its own axes or the world's.
class INF_ContinuousRotation : public engine::Behaviour {
    ENGINE_COMPONENT(INF_ContinuousRotation, engine::Behaviour)
public:
    /// Degrees per second about x, y and z.
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    /// About its own axes (else the world's).
    bool local = false;

    static void Reflect(engine::TypeBuilder<INF_ContinuousRotation>& t);

protected:
    void Update() override;
};

/// Twitches: every MovementTimer seconds it jumps to a random offset from its starting place, every
/// RotationTimer seconds to a random turn from its starting rotation; no easing between jumps.
class WiggleBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(WiggleBehaviour, engine::Behaviour)
public:
    /// Largest offset along each local axis.
    float MovementOffset = 2.0f;
    /// Largest turn about each axis, degrees.
    float RotationOffset = 15.0f;
    float MovementTimer = 3.0f;
    float movementtimer = 0.0f;
    float RotationTimer = 1.0f;
    float rotationtimer = 0.0f;
    /// Local position and rotation at the first frame.
    engine::Vector3 startPos{0.0f, 0.0f, 0.0f};
    engine::Quaternion startRot{1.0f, 0.0f, 0.0f, 0.0f};

    static void Reflect(engine::TypeBuilder<WiggleBehaviour>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
