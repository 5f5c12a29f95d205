#pragma once
// The snakes that block a path, one in each region. A camouflaged Reduze is let through: the snake
// turns aside (saved), its path is free and it counts as a found snake. Otherwise it closes the
// path and says he is wrong, or wrong but close when he wears its fabric somewhere; a failed snake
// tries again at his next entry. The snake wears the fabric it needs on its second material; the
// generic snake also shows it on a pattern object.

#include "core/common/E_AllFabrics.h"
#include "creature/fabrics/FabricInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class Puzzle_Snake : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Snake, engine::Behaviour)
public:
    static constexpr float kFailedShot = 7.0f;
    static constexpr float kGlossScale = 0.1f;

    E_AllFabrics FabricNeeded = E_AllFabrics::Simple1;
    engine::Ref<engine::GameObject> NavMeshObstacle;
    /// Triggers "Correct" and "Wrong".
    engine::Ref<engine::Animator> MyAnimator;
    engine::Ref<engine::Renderer> SnakeRender;
    std::shared_ptr<AudioFileObjectClass> SnakeCorrect;
    std::shared_ptr<AudioFileObjectClass> SnakeWrong;
    std::shared_ptr<AudioFileObjectClass> SnakeWrongButClose;
    engine::Ref<engine::GameObject> ReduzeEnterLocation;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> CameraStaticLocation_Failed;
    /// The looked-up fabric.
    FabricInfo fabric;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_Snake>& t);

    /// Reduze meets the snake.
    void TriggerEnter();
    /// The meeting's shot ends, or becomes the failed one.
    void StopCinematic();

protected:
    void Start() override;
    /// The fabric's textures on `material` of `renderer` (its second for the snake).
    void Dress(engine::Renderer* renderer, size_t material, const char* field) const;
};

class Puzzle_Snake_Generic : public Puzzle_Snake {
    ENGINE_COMPONENT(Puzzle_Snake_Generic, Puzzle_Snake)
public:
    static constexpr float kLateStartDelay = 0.5f;

    /// Shows the required fabric.
    engine::Ref<engine::Renderer> RequiredPatternScanObject;

    static void Reflect(engine::TypeBuilder<Puzzle_Snake_Generic>& t);

    /// Dresses the pattern object, half a second in.
    void LateStart();

protected:
    void Start() override;
};

} // namespace brisal
