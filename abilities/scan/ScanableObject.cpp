/*
 * A scan target that prepares itself once in Start and records when it has been scanned. Start
 * reads the saved result first, then sets up the colliders and dresses the renderer in the look
 * that the fabric catalogue holds for FabricReward. OnScanningComplete writes under the same key
 * that Start read, and both switch off the look-at marker once the object is complete.
 */
#include "abilities/scan/ScanableObject.h"

#include "characters/look/ReduzeLookAtComponent.h"
#include "core/fronts/FabricLooks.h"
#include "core/fronts/Front.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(ScanableObject)

void ScanableObject::Reflect(engine::TypeBuilder<ScanableObject>& t) {
    ENGINE_FIELD(thisRenderer);
    ENGINE_FIELD(ObjectSize);
    ENGINE_FIELD(Scanable);
    ENGINE_FIELD(FabricReward);
}

const std::string& ScanableObject::SaveKey() {
    // Start makes the first call in the normal order, and later calls reuse that key even if the
    // object has moved since.
    if (saveKey_.empty())
        saveKey_ = UniqueID::GetUniqueString(this);
    return saveKey_;
}

void ScanableObject::Start() {
    isComplete = Serializer::OnLoadBool(SaveKey());
    if (isComplete)
        RemoveLookat();
    MakeCollidersTriggers();
    DressInFabric();
}

void ScanableObject::MakeCollidersTriggers() {
    const std::vector<engine::Collider*> colliders = gameObject()->GetComponents<engine::Collider>();
    // The list is filled before the mesh test, so it also holds the colliders of an object that
    // stays solid.
    allColliders.assign(colliders.begin(), colliders.end());
    // A mesh collider is the object's real shape: the object stays solid.
    const bool hasMesh = std::any_of(colliders.begin(), colliders.end(), [](engine::Collider* c) {
        // One mesh collider decides for the whole object: a box beside a mesh stays solid, while a
        // box beside a sphere both become triggers. Colliders on child objects are not looked at.
        return c->TypeOf().IsA(engine::MeshCollider::StaticType());
    });
    if (hasMesh)
        return;
    for (engine::Collider* collider : colliders)
        collider->SetIsTrigger(true);
}

void ScanableObject::DressInFabric() {
    engine::Renderer* renderer = thisRenderer ? thisRenderer.Get() : GetComponent<engine::Renderer>();
    if (!renderer)
        return;

    // The catalogue is searched by the enum value's name, so its ids must match those names;
    // renaming an enum value without its entry leaves the object undressed.
    const std::string id = engine::EnumName(FabricReward);
    const FabricLooks* looks = Front<FabricLooks>::Get();
    // A missing catalogue gives the same empty result, and the same warning, as an unknown id.
    const std::optional<FabricLook> fabric = looks ? looks->LookOf(id) : std::nullopt;
    if (!fabric) {
        // Dressing with nothing would blank the object's textures; it keeps the look it has.
        LogWarning("FabricReward '{}' is not in the fabric catalogue; the object keeps its look", id);
        return;
    }
    const std::shared_ptr<engine::Material> material = renderer->material();
    if (!material) {
        LogWarning("renderer '{}' has no material to dress in fabric '{}'", renderer->gameObject()->name(),
                   id);
        return;
    }
    // White tints nothing, so the fabric's own colours show whatever tint the material had before.
    material->SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    material->SetTexture("_MainTex", fabric->Albedo);
    material->SetTexture("_BumpMap", fabric->Normal);
    material->SetTexture("_MetallicGlossMap", fabric->Smoothness);
    material->SetFloat("_GlossMapScale", 0.1f);
    // The keywords select the shader variants that read the normal and gloss maps set above.
    material->EnableKeyword("_NORMALMAP");
    material->EnableKeyword("_METALLICGLOSSMAP");
}

void ScanableObject::OnScanningComplete() {
    isComplete = true;
    Serializer::OnSave(SaveKey(), true);
    RemoveLookat();
}

void ScanableObject::RemoveLookat() {
    if (auto* lookAt = GetComponentInChildren<ReduzeLookAtComponent>())
        lookAt->SetEnabled(false);
}

} // namespace brisal
