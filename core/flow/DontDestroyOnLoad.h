#pragma once
// The persistent root and its helpers: DontDestroyOnLoad marks the root (a second root removes
// itself), DontDestroyOnLoadScript carries a sound across a scene change and fades it out, and
// InstantiateDontDestroyOnLoad places the ambience object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class DontDestroyOnLoad : public engine::Behaviour {
    ENGINE_COMPONENT(DontDestroyOnLoad, engine::Behaviour)
public:
    /// A root exists.
    static bool created;

    /// Handlers "OnFix", "OnDestroyThis".
    static void Reflect(engine::TypeBuilder<DontDestroyOnLoad>& t);

    /// Marks the root again to survive scene loads (after the character holder came back under it).
    void OnFix();
    /// Removes the root (at the end of this frame, before any scene load of the frame) and clears
    /// `created` at once.
    void OnDestroyThis();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool owner_ = false; // this one set `created`
};

class DontDestroyOnLoadScript : public engine::Behaviour {
    ENGINE_COMPONENT(DontDestroyOnLoadScript, engine::Behaviour)
public:
    /// Volume lost per second by each source while fading out.
    static constexpr float kFadeRate = 0.5f;

    /// Set once the object has faded out.
    bool OnComplete = false;
    /// Set by scene data or an animation to start the fade.
    bool FadeOut = false;
    /// The audio sources of the object and its children, collected at its first frame.
    std::vector<engine::Ref<engine::AudioSource>> audioSources;

    /// Fields "FadeOut", "OnComplete".
    static void Reflect(engine::TypeBuilder<DontDestroyOnLoadScript>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

class InstantiateDontDestroyOnLoad : public engine::Behaviour {
    ENGINE_COMPONENT(InstantiateDontDestroyOnLoad, engine::Behaviour)
public:
    /// The asset copied at creation.
    static constexpr const char* kAssetPath = "AmbianceSFX";

protected:
    void Awake() override;
};

} // namespace brisal
