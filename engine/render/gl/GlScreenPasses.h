#pragma once
// The full-screen quads image effects draw (Graphics::DrawScreenQuad) over their camera's picture,
// each with the program of its material's shader: the scanner's wave ("Hidden/ScannerEffect"),
// the expanding shell of light around the scan's origin, placed in the world through the camera's
// depth and the quad's view rays and added to the picture. A shader with no program here leaves
// the picture as it is, told once. It also stretches a picture over a whole target, filtered (the
// 3D picture drawn below the screen's size into the frame).

#include "engine/render/Graphics.h"
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <set>
#include <string>

namespace engine {
class Camera;
}

namespace engine::gl {

class GlScreenPasses {
public:
    GlScreenPasses() = default;
    ~GlScreenPasses();
    GlScreenPasses(const GlScreenPasses&) = delete;
    GlScreenPasses& operator=(const GlScreenPasses&) = delete;

    /// Builds the programs; false with `error` set when the driver refuses one.
    bool Init(std::string& error);
    /// True when `quad` has a program here (a camera with one is drawn through an image whose
    /// depth the pass reads).
    bool Draws(const ScreenQuadRecord& quad) const;
    /// Draws `quad` over the bound framebuffer's viewport (x, y, w, h), which holds `camera`'s
    /// picture; `depth` is the depth texture the camera drew, of the viewport's size.
    void Draw(const ScreenQuadRecord& quad, const Camera& camera, GLuint depth, int x, int y, int w, int h);

    /// Draws `colour` over the whole of the bound framebuffer, `width` x `height` pixels, filtered.
    void Stretch(GLuint colour, int width, int height);

private:
    GlProgram scanner_;
    GlProgram stretch_;
    GLuint vao_ = 0;
    std::set<std::string> untold_; // shaders without a program, told once each
};

} // namespace engine::gl
