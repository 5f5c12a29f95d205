#pragma once
// The rendering asset kinds written as JSON under data/assets (materials, textures, texture arrays,
// render textures, meshes); RenderAssets.cpp describes their fields.

namespace engine {

/// Makes "Material", "Texture2D", "Texture2DArray", "RenderTexture" and "Mesh" records loadable;
/// from RegisterEngineTypes.
void RegisterRenderAssets();

} // namespace engine
