#pragma once
// A full-screen pass on the image of the camera on its own object. While it is enabled on an
// active object, each render step hands it that camera's image (source) and where the result goes
// (destination); several effects on one camera run in their component order, each one's
// destination being the next one's source.

#include "engine/core/Component.h"

namespace engine {

class RenderTexture;

class ImageEffect : public Behaviour {
    ENGINE_COMPONENT(ImageEffect, Behaviour)
public:
    /// Draws `source` into `destination`; a null destination is the screen. Called once per
    /// rendered image of the camera, after the camera has drawn the scene.
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;

protected:
    /// Derived effects that override these call them first: they join and leave the render step.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
