#pragma once
// The small set of programs everything is drawn with. The scene program covers the material
// looks (lit, unlit, transparent, fade), with the scene's directional light and its shadows, up
// to four point lights, ambient colour, emission and fog; each draw uses the variant built
// without what it does not need (`SceneSwitch`). The canvas program draws coloured,
// textured quads: UI, text, video frames, particles and trails.

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlProgramVariants.h"

#include <string>

namespace engine::gl {

/// What a scene draw's program does. A program that may discard loses the early depth test in
/// software drivers, so only cut-out materials are drawn with one that does.
enum SceneSwitch : unsigned {
    kSceneCutout = 1u << 0,
    kSceneTextured = 1u << 1,
    kSceneLit = 1u << 2,
    kSceneShadows = 1u << 3,
    kSceneSoftShadows = 1u << 4,
    kScenePointLights = 1u << 5,
    kSceneFogLinear = 1u << 6,
    kSceneFogExp = 1u << 7,
    kSceneFogExp2 = 1u << 8,
    kSceneFogs = kSceneFogLinear | kSceneFogExp | kSceneFogExp2,
};

class GlShaders {
public:
    /// Builds the programs; false with `error` set when the driver refuses one.
    bool Build(std::string& error);

    /// The scene program's variants, keyed by `SceneSwitch` bits.
    GlProgramVariants scene;
    GlProgram canvas;

    /// Point lights the scene program takes at most.
    static constexpr int kPointLights = 4;
};

} // namespace engine::gl
