/*
 * Walks the canvases and turns images, texts and the immediate GUI's records into textured quads
 * in the renderer's batch. Draw sorts the root canvases, starts an overlay pass with the right
 * matrix, then descends each tree from parent to child, so later quads lie on top. CoversScreen
 * runs the same walk with probe_ set: nothing is drawn, and it only looks for an opaque image over
 * the whole screen. Quads keep one corner order throughout: bottom-left, top-left, top-right,
 * bottom-right.
 */
#include "engine/window/UiPainter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GuiModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

// The point at (u, v) in 0..1 across a rectangle's corners.
Vector3 At(const gl::QuadCorners& c, float u, float v) {
    // Walks u along the bottom and the top edge, then v between those two points. It works on the
    // corners themselves, so turned rectangles need no special case, and values outside 0..1 carry
    // on past the edges.
    return Lerp(Lerp(c[0], c[3], u), Lerp(c[1], c[2], u), v);
}

// Returns the corners in the same order as it takes them, so cuts can be chained, as DrawImage
// does for aspect and then fill.
gl::QuadCorners SubRect(const gl::QuadCorners& c, float u0, float v0, float u1, float v1) {
    return {At(c, u0, v0), At(c, u0, v1), At(c, u1, v1), At(c, u1, v0)};
}

} // namespace

// Drops known tags and keeps their content: "<b>Hi</b>" becomes "Hi". `out` must not be the
// storage behind `text`, as it is cleared first.
void UiPainter::StripRichText(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag.front() == '/')
                    tag.remove_prefix(1);
                // Names are matched by their beginning so that tags with a value, such as
                // "<size=20>", count too. A tag with a space in it stays as text, as does a '<'
                // with no '>' after it.
                const bool known = tag.starts_with("b") || tag.starts_with("i") || tag.starts_with("color") ||
                                   tag.starts_with("size") || tag.starts_with("material") ||
                                   tag.starts_with("quad");
                if (known && tag.find(' ') == std::string_view::npos) {
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
}

void UiPainter::CollectRoots(UiModule& ui) {
    roots_.clear();
    for (Canvas* canvas : ui.Canvases()) {
        // Nested canvases are left out because DrawTree reaches them through their root.
        if (!canvas->isRootCanvas() || !canvas->gameObject()->activeInHierarchy())
            continue;
        // Stable by order: world space first, then camera space, then overlay, each by sorting order.
        auto rank = [](const Canvas* c) {
            const int mode = c->renderMode == RenderMode::WorldSpace          ? 0
                             : c->renderMode == RenderMode::ScreenSpaceCamera ? 1
                                                                              : 2;
            // Pairs compare the mode first, so an overlay canvas of order -5 still comes after a
            // camera canvas of order 10.
            return std::pair(mode, c->sortingOrder);
        };
        auto at = roots_.end();
        // Moves back only past strictly greater ranks, so canvases of equal rank keep the order
        // the module lists them in.
        while (at != roots_.begin() && rank(*(at - 1)) > rank(canvas))
            --at;
        roots_.insert(at, canvas);
    }
}

bool UiPainter::CoversScreen(UiModule& ui, float width, float height) {
    CollectRoots(ui);
    CoverProbe probe{width, height, false};
    // probe_ points at a local, so it must be cleared before returning; while it is set, the
    // drawing methods add nothing to the batch. Covers reads it and may only run in between.
    probe_ = &probe;
    for (Canvas* canvas : roots_) {
        // A canvas in the world is seen through a camera, so its corners are not screen positions
        // and cannot be tested against the edges.
        if (canvas->renderMode == RenderMode::WorldSpace)
            continue;
        DrawCanvas(*canvas, true);
        if (probe.covered)
            break;
    }
    probe_ = nullptr;
    return probe.covered;
}

bool UiPainter::Covers(const Image& image, const Place& place, float alpha) const {
    // Only a plain colour counts: a sprite's picture may let the scene through its clear parts.
    if (!place.screen || (image.sprite && image.sprite->texture))
        return false;
    // A partly filled image leaves some of its rectangle open.
    if (image.type == ImageType::Filled && image.fillAmount() < 1.0f)
        return false;
    // Every factor counts: an opaque colour under a group alpha of 0.99 already lets the scene
    // through.
    if ((image.color * image.tint()).a * image.crossFadeAlpha() * alpha < 1.0f)
        return false;
    // Square to the screen and reaching past every edge (to half a pixel).
    const gl::QuadCorners& c = place.corners;
    // Takes the box around the four corners, then asks that each corner lie near one of its
    // vertical and one of its horizontal sides. A rectangle turned by 45 degrees has corners in
    // the middle of the sides and fails.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    constexpr float kSlack = 0.5f;
    for (const Vector3& p : c)
        if ((std::abs(p.x - minX) > kSlack && std::abs(p.x - maxX) > kSlack) ||
            (std::abs(p.y - minY) > kSlack && std::abs(p.y - maxY) > kSlack))
            return false;
    // For a width of 1920 the left edge may be at 0.5 and the right at 1919.5 at the least, which
    // allows for rounding in the layout.
    return minX <= kSlack && minY <= kSlack && maxX >= probe_->width - kSlack && maxY >= probe_->height - kSlack;
}

void UiPainter::Draw(UiModule& ui, const GuiModule* gui) {
    CollectRoots(ui);
    // Tells whether the plain screen pass is the current one, so neighbouring screen canvases
    // share it. A world canvas sets its own matrix and so ends it.
    bool overlay = false;
    for (Canvas* canvas : roots_) {
        if (canvas->renderMode == RenderMode::WorldSpace) {
            // A world canvas without a camera of its own uses the main one; with neither, it is
            // skipped.
            const Camera* camera = canvas->worldCamera ? canvas->worldCamera.Get() : Camera::main();
            if (!camera)
                continue;
            renderer_.BeginOverlay(camera->projectionMatrix() * camera->worldToCameraMatrix());
            overlay = false;
            DrawCanvas(*canvas, false);
        } else {
            if (!overlay)
                renderer_.BeginOverlay();
            overlay = true;
            DrawCanvas(*canvas, true);
        }
    }
    // The GUI's records come after all canvases and so lie over them. The screen pass is started
    // only if the last canvas did not leave it running.
    if (gui && !gui->Records().empty()) {
        if (!overlay)
            renderer_.BeginOverlay();
        DrawGui(*gui);
    }
}

void UiPainter::DrawCanvas(Canvas& canvas, bool screen) {
    const EventSystem* events = EventSystem::current();
    // Looked up again for each canvas; null when there is no event system, and then no frame is
    // drawn.
    selected_ = events ? events->currentSelectedGameObject() : nullptr;
    DrawTree(*canvas.transform(), 1.0f, screen);
}

void UiPainter::DrawFocus(const Place& place, float alpha) {
    if (probe_)
        return;
    // A frame 3 pixels wide around the selected control, so a keyboard or a controller shows
    // where it is.
    const gl::QuadCorners& c = place.corners;
    const float across = glm::length(c[3] - c[0]), up = glm::length(c[1] - c[0]);
    if (across < 1.0f || up < 1.0f)
        return;
    // Turns 3 pixels into a fraction of each side: 0.01 for a width of 300. At a width of 4 it
    // would be 0.75, so it stops at 0.5, where the two sides meet.
    const float u = std::min(0.5f, 3.0f / across), v = std::min(0.5f, 3.0f / up);
    const Color colour(1.0f, 0.82f, 0.35f, alpha);
    const GLuint white = renderer_.Textures().White();
    const Vector4 uv(0, 0, 1, 1);
    auto& batch = renderer_.Batch();
    // The bottom and top strips take the full width, the side strips only the height between them.
    // The corners are thus painted once and do not look denser when the frame is half clear.
    batch.Add(SubRect(c, 0, 0, 1, v), uv, colour, white);
    batch.Add(SubRect(c, 0, 1 - v, 1, 1), uv, colour, white);
    batch.Add(SubRect(c, 0, v, u, 1 - v), uv, colour, white);
    batch.Add(SubRect(c, 1 - u, v, 1, 1 - v), uv, colour, white);
}

void UiPainter::DrawTree(Transform& node, float alpha, bool screen) {
    // Once a cover is found the rest of the tree cannot change the answer.
    if (probe_ && probe_->covered)
        return;
    GameObject& object = *node.gameObject();
    if (!object.activeInHierarchy())
        return;
    // A disabled nested canvas hides its whole subtree, not just itself.
    if (auto* nested = object.GetComponent<Canvas>(); nested && !nested->enabled())
        return;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
        // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
        // parents starts again from its own value.
        alpha = group->ignoreParentGroups ? group->alpha() : alpha * group->alpha();
        if (alpha <= 0.0f)
            return; // nothing below can show
    }
    if (auto* rect = object.GetComponent<RectTransform>()) {
        const Rect r = rect->rect();
        Place place;
        place.screen = screen;
        const auto& corners = rect->Placed().corners;
        place.corners = {corners[0], corners[1], corners[2], corners[3]};
        place.width = r.width;
        place.height = r.height;
        // One object may carry several of these; the picture goes first so that text on the same
        // object stays readable over it.
        if (auto* image = object.GetComponent<Image>(); image && image->enabled())
            DrawImage(*image, place, alpha);
        if (auto* raw = object.GetComponent<RawImage>(); raw && raw->enabled())
            DrawRawImage(*raw, place, alpha);
        if (auto* text = object.GetComponent<Text>(); text && text->enabled())
            DrawText(*text, place, alpha);
        for (Transform* child : node.Children())
            DrawTree(*child, alpha, screen);
        // Drawn after the children so they cannot hide the frame, and only on screen canvases,
        // where its width in pixels has a meaning.
        if (&object == selected_ && screen)
            DrawFocus(place, alpha);
        return;
    }
    // An object without a rectangle draws nothing itself but passes its alpha on to its children.
    for (Transform* child : node.Children())
        DrawTree(*child, alpha, screen);
}

void UiPainter::DrawImage(const Image& image, const Place& place, float alpha) {
    // In the probing walk an image is only tested; a cover found earlier is kept.
    if (probe_) {
        probe_->covered = probe_->covered || Covers(image, place, alpha);
        return;
    }
    Color colour = image.color * image.tint();
    colour.a *= image.crossFadeAlpha() * alpha;
    if (colour.a <= 0.0f)
        return;
    // Without a sprite the image is the white texture times its colour, so plain and pictured
    // images share one path.
    GLuint texture = renderer_.Textures().White();
    Vector4 uv(0, 0, 1, 1);
    gl::QuadCorners corners = place.corners;
    if (const Sprite* sprite = image.sprite.get(); sprite && sprite->texture) {
        texture = renderer_.Textures().Get(sprite->texture);
        const float tw = static_cast<float>(sprite->texture->width());
        const float th = static_cast<float>(sprite->texture->height());
        // The sprite's pixel rectangle becomes a share of the texture: x 64 and width 64 in a
        // 256-pixel texture give u from 0.25 to 0.5. An empty rectangle means the whole texture.
        if (sprite->rect.width > 0 && sprite->rect.height > 0)
            uv = Vector4(sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.xMax() / tw, sprite->rect.yMax() / th);
        if (image.preserveAspect && place.width > 0 && place.height > 0) {
            // Compares shapes in pixels. A 100x50 sprite (2) in a square (1) is too wide, so h is
            // 0.5 and the picture fills v from 0.25 to 0.75. A sprite that is too tall is narrowed
            // the same way in the other branch.
            const float spriteAspect = (uv.z - uv.x) * tw / std::max((uv.w - uv.y) * th, 1e-6f);
            const float rectAspect = place.width / place.height;
            if (spriteAspect > rectAspect) {
                const float h = rectAspect / spriteAspect;
                corners = SubRect(corners, 0, 0.5f - h * 0.5f, 1, 0.5f + h * 0.5f);
            } else {
                const float w = spriteAspect / rectAspect;
                corners = SubRect(corners, 0.5f - w * 0.5f, 0, 0.5f + w * 0.5f, 1);
            }
        }
    }
    if (image.type == ImageType::Filled && image.fillAmount() < 1.0f) {
        const float f = image.fillAmount();
        if (f <= 0.0f)
            return;
        // Straight fills cut from their origin side; the radial ones are shown as a vertical fill.
        const bool horizontal = image.fillMethod == FillMethod::Horizontal;
        // Origin 1 is the right or top side; any other value fills from the left or bottom.
        const bool fromFar = image.fillOrigin == 1;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        // With a fill of 0.25, the near side keeps 0 to 0.25 and the far side 0.75 to 1. The
        // fraction is taken of the quad after the aspect fit.
        if (horizontal)
            (fromFar ? u0 : u1) = fromFar ? 1 - f : f;
        else
            (fromFar ? v0 : v1) = fromFar ? 1 - f : f;
        corners = SubRect(corners, u0, v0, u1, v1);
        // The texture range is cut by the same fractions, so the picture is cropped rather than
        // squeezed: u from 0.25 to 0.5 cut at half ends at 0.375.
        uv = Vector4(uv.x + (uv.z - uv.x) * u0, uv.y + (uv.w - uv.y) * v0, uv.x + (uv.z - uv.x) * u1,
                     uv.y + (uv.w - uv.y) * v1);
    }
    renderer_.Batch().Add(corners, uv, colour, texture);
}

void UiPainter::DrawRawImage(const RawImage& image, const Place& place, float alpha) {
    // Raw images never count as a cover, since their picture may have clear parts.
    if (probe_)
        return;
    Color colour = image.color * image.tint();
    colour.a *= image.crossFadeAlpha() * alpha;
    if (colour.a <= 0.0f)
        return;
    const Rect& r = image.uvRect;
    renderer_.Batch().Add(place.corners, Vector4(r.x, r.y, r.xMax(), r.yMax()), colour,
                          renderer_.Textures().Get(image.texture));
}

void UiPainter::DrawText(const Text& text, const Place& place, float alpha) {
    if (probe_)
        return;
    Color colour = text.color * text.tint();
    colour.a *= text.crossFadeAlpha() * alpha;
    if (colour.a <= 0.0f || text.text.empty())
        return;
    std::string_view shown = text.text;
    if (text.supportRichText && shown.find('<') != std::string_view::npos) {
        // `shown` then looks into plain_, so the buffer must not change until PlaceText is done.
        // It is a member, which lets texts reuse its memory.
        StripRichText(shown, plain_);
        shown = plain_;
    }
    const bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    const bool italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    // The alignment's number is used as the anchor, so its values must run row by row from the
    // top-left, three to a row.
    PlaceText(shown, text.fontSize, bold, italic, static_cast<int>(text.alignment), place, colour);
}

void UiPainter::PlaceText(std::string_view text, int fontSize, bool bold, bool italic, int anchor,
                          const Place& place, const Color& color) {
    if (place.width <= 0 || place.height <= 0)
        return;
    const gl::QuadCorners& c = place.corners;
    // Canvas-space units per unit of the rectangle (the canvas scale on screen canvases).
    const float scale = glm::length(c[3] - c[0]) / place.width;
    // Glyphs are rasterised at the pixels they cover on screen, and at twice their size in the world.
    const float raster = place.screen ? scale : 2.0f;
    // Anchor 4 gives column 1 and row 1, the centre; anchor 7 gives column 1 and row 2, the middle
    // of the bottom.
    const int column = anchor % 3, row = anchor / 3;
    // A font size of 14 at a scale of 1.5 is rasterised at 21 pixels. The wrap width grows by the
    // same factor, so lines break in the same proportion.
    const int pixels = static_cast<int>(std::lround(static_cast<float>(fontSize) * raster));
    const int wrap = static_cast<int>(place.width * raster);
    const gl::GlTextImage* image = renderer_.Text().Get(text, pixels, bold, italic, wrap, column);
    if (!image)
        return;
    // The block's size in the rectangle's units, placed by the anchor.
    const float w = static_cast<float>(image->width) / raster;
    const float h = static_cast<float>(image->height) / raster;
    // A block 100 wide in a rectangle of 300, centred, starts at 100 and covers u from 1/3 to 2/3.
    // y grows upward, so the top row starts at the height less the block's. A block taller than
    // the rectangle gets a negative v there and runs on below it.
    const float x = column == 0 ? 0.0f : column == 1 ? (place.width - w) * 0.5f : place.width - w;
    const float y = row == 0 ? place.height - h : row == 1 ? (place.height - h) * 0.5f : 0.0f;
    const float u0 = x / place.width, u1 = (x + w) / place.width;
    const float v0 = y / place.height, v1 = (y + h) / place.height;
    // Rows of the text image run from the top.
    renderer_.Batch().Add(SubRect(c, u0, v0, u1, v1), Vector4(0, 1, 1, 0), color, image->texture);
}

void UiPainter::DrawGui(const GuiModule& gui) {
    const float screenHeight = static_cast<float>(renderer_.frameHeight());
    for (const GuiRecord& record : gui.Records()) {
        // Areas and scroll views have no look of their own here, so neither frame nor text is
        // drawn.
        if (record.kind == GuiRecord::Kind::Area || record.kind == GuiRecord::Kind::ScrollView)
            continue;
        // Records are kept from the top-left, y down.
        const Rect& r = record.rect;
        // Turns the rectangle over to y up: at a frame height of 1080, a record at y 20 with
        // height 30 has its bottom at 1030.
        const float bottom = screenHeight - r.y - r.height;
        Place place;
        place.corners = {Vector3(r.x, bottom, 0), Vector3(r.x, bottom + r.height, 0),
                         Vector3(r.x + r.width, bottom + r.height, 0), Vector3(r.x + r.width, bottom, 0)};
        place.width = r.width;
        place.height = r.height;
        const bool framed = record.kind != GuiRecord::Kind::Label;
        // The dark backing goes into the batch before the text, so the text lies over it; labels
        // go without.
        if (framed)
            renderer_.Batch().Add(place.corners, Vector4(0, 0, 1, 1), Color(0.1f, 0.1f, 0.1f, 0.7f),
                                  renderer_.Textures().White());
        // Buttons centre their text, boxes put it at the top centre as a title, and the rest start
        // at the top-left.
        const int anchor = record.kind == GuiRecord::Kind::Button ? 4 : record.kind == GuiRecord::Kind::Box ? 1 : 0;
        PlaceText(record.text, record.fontSize, false, false, anchor, place, record.color);
    }
}

} // namespace engine
