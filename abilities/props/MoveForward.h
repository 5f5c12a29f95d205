#pragma once
// The scenery's movers: props that drift forward or down, take off, glide towards another object
// or along a curve, follow a narration's length, or bob up and down. Each moves only its own
// object (MoveToObject the object it is given) and keeps no state across loads.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

/// Moves along its own forward axis at a steady speed.
class MoveForward : public engine::Behaviour {
    ENGINE_COMPONENT(MoveForward, engine::Behaviour)
public:
    /// Units per second.
    float speed = 0.5f;

    static void Reflect(engine::TypeBuilder<MoveForward>& t);

protected:
    void Update() override;
};

/// Sinks along the world's down axis at a steady speed.
class MoveDown : public engine::Behaviour {
    ENGINE_COMPONENT(MoveDown, engine::Behaviour)
public:
    /// Units per second.
    float speed = 5.0f;

    static void Reflect(engine::TypeBuilder<MoveDown>& t);

protected:
    void Update() override;
};

/// A take-off that keeps accelerating: forward, and slowly upward, faster every second. Starts
/// switched off in the scene; the set piece that owns the flyer switches it on.
class TranslateForward : public engine::Behaviour {
    ENGINE_COMPONENT(TranslateForward, engine::Behaviour)
public:
    /// Units per second along the forward axis; grows by 6 each second.
    float speed = 1.0f;

    static void Reflect(engine::TypeBuilder<TranslateForward>& t);

protected:
    void Update() override;
};

/// Pulls one object towards another a little each frame (a soft follow).
class MoveToObject : public engine::Behaviour {
    ENGINE_COMPONENT(MoveToObject, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> ObjectToMove;
    engine::Ref<engine::GameObject> ObjectToMoveTo;
    /// Share of the remaining way covered per second.
    float smoothPos = 0.1f;

    static void Reflect(engine::TypeBuilder<MoveToObject>& t);

protected:
    void Start() override;
    void Update() override;
};

/// Glides to EndPosition along `curve` over `duration` seconds, then stays there.
class TransformPos : public engine::Behaviour {
    ENGINE_COMPONENT(TransformPos, engine::Behaviour)
public:
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::GameObject> EndPosition;
    float duration = 1.0f;
    /// Seconds since the first frame.
    float t = 0.0f;

    static void Reflect(engine::TypeBuilder<TransformPos>& t);

protected:
    void Start() override;
    void Update() override;
};

/// A stand-in Rovuza that travels from where it stands to EndLocation during its narration.
class SimpleLerpFakeRovuza : public engine::Behaviour {
    ENGINE_COMPONENT(SimpleLerpFakeRovuza, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> EndLocation;
    /// The narration whose clip length sets the travel time.
    std::shared_ptr<AudioFileObjectClass> ThisAudio;
    engine::Vector3 startLocation{0.0f, 0.0f, 0.0f};
    engine::Vector3 endLocation{0.0f, 0.0f, 0.0f};
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    /// Share of the clip played, 0 to 1 (and on).
    float t = 0.0f;

    static void Reflect(engine::TypeBuilder<SimpleLerpFakeRovuza>& t);

protected:
    void Start() override;
    void Update() override;

private:
    /// The narration clip's length; 0 when the asset or its clip is missing.
    float ClipLength() const;
    bool warned_ = false; // the arrive-at-once warning is given once
};

/// Bobs up and down from its starting height: 0 up to posY and back, one unit per second.
class Bobbing : public engine::Behaviour {
    ENGINE_COMPONENT(Bobbing, engine::Behaviour)
public:
    /// Height of the bob.
    float posY = 0.0f;
    /// The starting height.
    float yPos = 0.0f;

    static void Reflect(engine::TypeBuilder<Bobbing>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
