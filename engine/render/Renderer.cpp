/*
 * Holds a renderer's materials and enters or removes it in the render world's lists as it is
 * enabled or disabled. Shared setters store the given material as it is, while material() and
 * materials() replace it with a private copy on first access. The owned_ flags run parallel to
 * materials_ and tell which slots already hold such a copy.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Renderer)

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("materials", &Renderer::materials_);
    ENGINE_FIELD(shadowCastingMode);
    ENGINE_FIELD(receiveShadows);
    ENGINE_FIELD(sortingOrder);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.resize(1);
    owned_.resize(materials_.size(), false);
    materials_[0] = std::move(material);
    // The new material is shared again, so the next material() call copies it afresh.
    owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // Resets every flag, where a resize would keep old ones set and let shared materials pass for
    // private copies.
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::Instance(size_t slot) {
    // Scene loading and Instantiate write the list directly, so the flags may lag behind it.
    owned_.resize(materials_.size(), false);
    // Without the flag test each call would copy the copy: "Stone" becomes "Stone (Instance)" once
    // and is then returned as it stands.
    if (!materials_[slot] || owned_[slot])
        return materials_[slot];
    auto copy = std::make_shared<Material>(*materials_[slot]);
    copy->SetName(materials_[slot]->name() + " (Instance)");
    copy->SetPath("");
    materials_[slot] = copy;
    owned_[slot] = true;
    return copy;
}

std::shared_ptr<Material> Renderer::material() {
    return materials_.empty() ? nullptr : Instance(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        Instance(i);
    return materials_;
}

Bounds Renderer::bounds() const {
    return Bounds(transform()->position(), Vector3(0.0f));
}

const Bounds* Renderer::DrawnBounds() const {
    if (!HasGeometry())
        return nullptr;
    // The pointer leads to this member, so the next call overwrites the box it shows.
    drawn_ = bounds();
    return &drawn_;
}

void Renderer::OnEnable() {
    RenderWorld::Get().renderers.Add(this);
}

void Renderer::OnDisable() {
    RenderWorld& world = RenderWorld::Get();
    world.renderers.Remove(this);
    // The still set and its watches hold plain pointers to renderers, so they must drop this one
    // too.
    world.RendererLeft(*this);
    visible_ = false;
    seen_.views = 0; // enabled again, it is looked at afresh
}

} // namespace engine
