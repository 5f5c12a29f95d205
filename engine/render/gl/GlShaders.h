#pragma once
// The small set of programs everything is drawn with. The scene program covers the material
// looks (lit, unlit, transparent, fade: uniforms choose), with the scene's directional light, up
// to four point lights, ambient colour, emission and fog. The canvas program draws coloured,
// textured quads: UI, text, video frames, particles and trails.

#include "engine/render/gl/GlProgram.h"

#include <string>

namespace engine::gl {

class GlShaders {
public:
    /// Builds the programs; false with `error` set when the driver refuses one.
    bool Build(std::string& error);

    GlProgram scene;
    /// The scene program that discards what is below a material's alpha cut-off.
    GlProgram sceneCutout;
    GlProgram canvas;

    /// Point lights the scene program takes at most.
    static constexpr int kPointLights = 4;
};

} // namespace engine::gl
