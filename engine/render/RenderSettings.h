#pragma once
// Scene-wide look: fog, sky material and ambient light, kept per engine. A SceneLighting
// component in a scene sets them when it wakes; DynamicGI counts requests to refresh the
// environment lighting.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {

class Material;

ENGINE_ENUM(FogMode, Linear = 1, Exponential = 2, ExponentialSquared = 3)

/// The values one engine keeps.
struct RenderSettingsState {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
    float reflectionIntensity = 1.0f;
    int environmentUpdates = 0;
};

class RenderSettings {
public:
    /// Fog on or off, and its look.
    static bool fog();
    static void SetFog(bool value);
    /// Colour the fog fades to.
    static Color fogColor();
    static void SetFogColor(const Color& value);
    /// Density of the exponential modes.
    static float fogDensity();
    static void SetFogDensity(float value);
    /// How fog grows with distance.
    static FogMode fogMode();
    static void SetFogMode(FogMode value);
    /// Where linear fog starts and where it is full.
    static float fogStartDistance();
    static void SetFogStartDistance(float value);
    static float fogEndDistance();
    static void SetFogEndDistance(float value);
    /// The sky material; null for none.
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    /// Flat ambient colour and its strength.
    static Color ambientLight();
    static void SetAmbientLight(const Color& value);
    static float ambientIntensity();
    static void SetAmbientIntensity(float value);
    /// Strength of the sky's reflections.
    static float reflectionIntensity();
    static void SetReflectionIntensity(float value);
    /// Every value at once (tests and scene set-up).
    static RenderSettingsState& State();
};

class DynamicGI {
public:
    /// Asks for the environment lighting to be worked out again (only counted).
    static void UpdateEnvironment();
    /// How many times UpdateEnvironment was called.
    static int updateEnvironmentCount();
};

/// A scene's lighting values, given to RenderSettings when the object wakes.
class SceneLighting : public Component {
    ENGINE_COMPONENT(SceneLighting, Component)
public:
    static void Reflect(TypeBuilder<SceneLighting>& t);

    /// The values given to RenderSettings, named as there.
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
    float reflectionIntensity = 1.0f;

protected:
    void Awake() override;
};

} // namespace engine
