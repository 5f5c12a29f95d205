#pragma once
// Draws what the UI records over the 3D frame: world-space canvases in the world, then the
// camera-space and overlay canvases in the screen's pixels in their sorting order, each tree
// in sibling order (later siblings on top): images with their sprite, colour, fill and the
// canvas groups' alpha, raw images, text through the font cache, a frame around the event
// system's selected control (so keys and controllers show where they are), and last the immediate-mode
// pass's boxes, buttons and labels. The fade covers and cinematic bars are plain images there,
// so they are drawn as the game sets them.

#include "engine/math/Types.h"
#include "engine/render/gl/GlQuadBatch.h"

#include <string>
#include <vector>

namespace engine {

namespace gl {
class GlRenderer;
}
class Canvas;
class GameObject;
class GuiModule;
class Image;
class RawImage;
class RectTransform;
class Text;
class Transform;
class UiModule;

class UiPainter {
public:
    explicit UiPainter(gl::GlRenderer& renderer) : renderer_(renderer) {}

    /// Draws every enabled root canvas of `ui`, then the records of `gui` (may be null).
    void Draw(UiModule& ui, const GuiModule* gui);
    /// True when `ui` draws an opaque picture over the whole of a `width` x `height` screen (a
    /// menu's backdrop, a fade at its darkest): whatever the cameras draw there is hidden.
    bool CoversScreen(UiModule& ui, float width, float height);
    /// Markup tags ("<b>", "<color=#fff>", "</size>") taken out of a text.
    static void StripRichText(std::string_view text, std::string& out);

private:
    /// Where a rectangle is: its corners (bottom-left, top-left, top-right, bottom-right) in the
    /// canvas's space, and its size in its own units.
    struct Place {
        gl::QuadCorners corners;
        float width = 0.0f;
        float height = 0.0f;
        bool screen = true; // pixels of the screen (not world units)
    };
    /// The enabled root canvases of `ui` in drawing order.
    void CollectRoots(UiModule& ui);
    void DrawCanvas(Canvas& canvas, bool screen);
    void DrawTree(Transform& node, float alpha, bool screen);
    void DrawImage(const Image& image, const Place& place, float alpha);
    void DrawRawImage(const RawImage& image, const Place& place, float alpha);
    void DrawText(const Text& text, const Place& place, float alpha);
    /// The frame that marks the selected control.
    void DrawFocus(const Place& place, float alpha);
    void DrawGui(const GuiModule& gui);
    /// A text in a rectangle given by its corners; `anchor` 0..8 as TextAnchor.
    void PlaceText(std::string_view text, int fontSize, bool bold, bool italic, int anchor, const Place& place,
                   const Color& color);

    gl::GlRenderer& renderer_;
    std::vector<Canvas*> roots_;
    std::string plain_;
    const GameObject* selected_ = nullptr; // the event system's selected object, this frame
    /// Set while CoversScreen walks the trees: nothing is drawn, each image is only measured.
    struct CoverProbe {
        float width = 0.0f;
        float height = 0.0f;
        bool covered = false;
    };
    CoverProbe* probe_ = nullptr;
    /// Whether `image`, drawn at `place` with `alpha`, is opaque over the probe's whole screen.
    bool Covers(const Image& image, const Place& place, float alpha) const;
};

} // namespace engine
