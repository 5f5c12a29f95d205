/*
 * Varies the look of props through their materials. The random components do all their work in
 * Start: they check their lists and the renderer first, and change nothing when something needed
 * is missing. PutRandomTexture holds the shared steps for a single texture, while
 * RandomTextureNormal picks an index itself because two lists must agree on it. ColorLerp works
 * over time instead: Start records the starting colour and schedules LateStart, which sets the
 * flag that lets Update begin blending.
 */
#include "abilities/props/RandomTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ColorLerp)
ENGINE_REGISTER_COMPONENT(RandomColor)
ENGINE_REGISTER_COMPONENT(RandomTexture)
ENGINE_REGISTER_COMPONENT(RandomTextureNormal)

using engine::Color;
using engine::Random;

namespace {
/// The change's length in seconds, and the wait before it.
constexpr float kChangeSeconds = 3.0f;
constexpr float kChangeDelay = 5.0f;
} // namespace

void PutRandomTexture(const engine::Component& self, engine::Renderer* renderer,
                      const std::vector<std::shared_ptr<engine::Texture>>& textures, const char* field) {
    // Points into the caller's list, or is null when that list is empty, so the list must not
    // change before the texture is set.
    const std::shared_ptr<engine::Texture>* chosen = Random::Global().PickOrNull(textures);
    if (!chosen) {
        self.LogWarning("'{}' is empty; the prop keeps its texture", field);
        return;
    }
    // Reached only once a texture has been picked, so an empty list leaves the renderer's material
    // untouched.
    std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
    if (!material) {
        self.LogError("no renderer with a material to put a texture of '{}' on", field);
        return;
    }
    material->SetTexture("_MainTex", *chosen);
}

// --- ColorLerp -----------------------------------------------------------------------------------

void ColorLerp::Reflect(engine::TypeBuilder<ColorLerp>& t) {
    ENGINE_FIELD(Material).Required();
    ENGINE_FIELD(ToLerpTo);
    ENGINE_FIELD(toLerpFrom);
    ENGINE_FIELD(thisColor);
    ENGINE_FIELD(thisLight);
    ENGINE_FIELD(isTriggered);
    ENGINE_FIELD(t);
    // Start passes this name to Invoke as a string, so renaming the method means changing both
    // places.
    ENGINE_HANDLER(LateStart);
}

void ColorLerp::Start() {
    if (!Material)
        LogError("'Material' is not set; only the light changes colour");
    // The starting colour comes from the material, else from the light, else it is white. It is
    // read before the delay, so a colour change made during the wait is not picked up as the start
    // of the blend.
    toLerpFrom = thisColor = Material ? Material->color() : (thisLight ? thisLight->color : Color::White);
    Invoke("LateStart", kChangeDelay);
}

void ColorLerp::LateStart() {
    isTriggered = true;
}

void ColorLerp::Update() {
    if (!isTriggered)
        return;
    // 1.5 s after the trigger t is 0.5 and the colour is halfway. It keeps growing past 1; the
    // clamp below then holds the end colour.
    t += engine::Time::deltaTime() / kChangeSeconds;
    thisColor = Color::Lerp(toLerpFrom, ToLerpTo, engine::Mathf::Clamp01(t));
    // This runs on every frame after the trigger, even when the blend is complete, so a colour set
    // on the light elsewhere is overwritten.
    if (thisLight)
        thisLight->color = thisColor;
    if (Material) {
        Material->SetColor("_MainTex", thisColor);
        Material->SetColor("_EmissionColor", thisColor);
    }
}

// --- RandomColor ---------------------------------------------------------------------------------

void RandomColor::Start() {
    auto* renderer = GetComponent<engine::Renderer>();
    std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
    if (!material) {
        LogError("the object has no renderer with a material to colour");
        return;
    }
    Random& random = Random::Global();
    // Separate statements fix which draw goes to which channel; as arguments of a single call,
    // their order would be left to the compiler.
    const float r = random.Range(0.0f, 1.0f);
    const float g = random.Range(0.0f, 1.0f);
    const float b = random.Range(0.0f, 1.0f);
    material->SetColor(Color(r, g, b, 1.0f));
}

// --- RandomTexture -------------------------------------------------------------------------------

void RandomTexture::Reflect(engine::TypeBuilder<RandomTexture>& t) {
    ENGINE_FIELD(ThisRenderer).Required();
    ENGINE_FIELD(Textures);
}

void RandomTexture::Start() {
    PutRandomTexture(*this, ThisRenderer.Get(), Textures, "Textures");
}

// --- RandomTextureNormal -------------------------------------------------------------------------

void RandomTextureNormal::Reflect(engine::TypeBuilder<RandomTextureNormal>& t) {
    ENGINE_FIELD(ThisRenderer).Required();
    ENGINE_FIELD(Textures);
    ENGINE_FIELD(Normal);
}

void RandomTextureNormal::Start() {
    if (Textures.empty()) {
        LogWarning("'Textures' is empty; the prop keeps its texture");
        return;
    }
    // A texture without its normal map would be lit wrongly: the pair is chosen whole or not at all.
    if (Normal.size() < Textures.size()) {
        LogWarning("'Normal' has {} maps for {} textures; the prop keeps its texture", Normal.size(),
                   Textures.size());
        return;
    }
    std::shared_ptr<engine::Material> material = ThisRenderer ? ThisRenderer->material() : nullptr;
    if (!material) {
        LogError("'ThisRenderer' is not set or has no material; the prop keeps its texture");
        return;
    }
    // The upper bound is left out: with four textures i runs from 0 to 3, valid in both lists
    // after the checks above.
    const int i = Random::Global().Range(0, static_cast<int>(Textures.size()));
    material->SetTexture("_MainTex", Textures[i]);
    material->SetTexture("_BumpMap", Normal[i]);
    // The shader reads the normal map only with this keyword on, so a material set up without one
    // would otherwise show no change in its relief.
    material->EnableKeyword("_NORMALMAP");
}

} // namespace brisal
