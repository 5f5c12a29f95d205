#pragma once
// Components that scene data still names but that have no fields and do nothing: they keep old
// scenes loading without errors.

#include "engine/core/Component.h"

namespace brisal {

/// Formerly tuned water depth per platform.
class WaterDepthPlatformSpecifics : public engine::Behaviour {
    ENGINE_COMPONENT(WaterDepthPlatformSpecifics, engine::Behaviour)
};

/// Formerly stopped a mover after a time.
class DestroyMovementTimed : public engine::Behaviour {
    ENGINE_COMPONENT(DestroyMovementTimed, engine::Behaviour)
};

/// An authoring-only area outline.
class EditorAreaVisualisation : public engine::Behaviour {
    ENGINE_COMPONENT(EditorAreaVisualisation, engine::Behaviour)
};

/// A leaf prop without behaviour.
class LeafBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(LeafBehaviour, engine::Behaviour)
};

/// Cheat codes are not part of the shipped game.
class CheatCodeManager : public engine::Behaviour {
    ENGINE_COMPONENT(CheatCodeManager, engine::Behaviour)
};

/// A holder object for shared enumerations.
class Enums : public engine::Behaviour {
    ENGINE_COMPONENT(Enums, engine::Behaviour)
};

/// An authoring-time placement helper.
class EnvironmentPlacer : public engine::Behaviour {
    ENGINE_COMPONENT(EnvironmentPlacer, engine::Behaviour)
};

/// A leftover render-texture playback sample.
class ExampleRenderTexturePlayback : public engine::Behaviour {
    ENGINE_COMPONENT(ExampleRenderTexturePlayback, engine::Behaviour)
};

} // namespace brisal
