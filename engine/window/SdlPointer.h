#pragma once
// The pointer's picture in the window: the cursor texture the game sets, made into an SDL colour
// cursor with its click point (the system arrow for none, or for a picture that cannot be read).

#include "engine/math/Types.h"

#include <memory>

struct SDL_Cursor;

namespace engine {

class Texture2D;

class SdlPointer {
public:
    SdlPointer() = default;
    ~SdlPointer();
    SdlPointer(const SdlPointer&) = delete;
    SdlPointer& operator=(const SdlPointer&) = delete;

    /// Shows `texture` as the pointer with its click point `hotspot` (pixels from the top-left).
    void Show(const std::shared_ptr<Texture2D>& texture, Vector2 hotspot);

private:
    SDL_Cursor* cursor_ = nullptr;
};

} // namespace engine
