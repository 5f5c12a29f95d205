#pragma once
// The camouflage badge on the HUD: the fabric that camouflages Reduze, popped in when he becomes
// camouflaged and out when he no longer is. Puzzles and engagements ask it whether Reduze blends
// into their surroundings' fabric.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class GameObject;
class RawImage;
class Texture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CamouflageUIController : public engine::Behaviour {
    ENGINE_COMPONENT(CamouflageUIController, engine::Behaviour)
public:
    /// Shows the fabric.
    engine::Ref<engine::RawImage> ThisRawImage;
    /// The fabric's display name and its id (an E_AllFabrics name).
    std::string fabricName;
    std::string realFabricName;
    /// The texture shown.
    std::shared_ptr<engine::Texture> currentRawImage;
    /// The part of the badge that pops in and out.
    engine::Ref<engine::GameObject> Visual;
    /// The pop runs; Reduze is camouflaged.
    bool animating = false;
    bool isCamouflaged = false;
    /// Seconds of the pop, and its progress from 0 to 1.
    float AnimateTime = 2.0f;
    float currentAnimationTween = 0.0f;
    /// Scale of the badge over the pop, in and out.
    engine::AnimationCurve AppearCurve;
    engine::AnimationCurve DisappearCurve;
    /// Played when the camouflage comes or goes in the knitting machine.
    std::shared_ptr<engine::AudioClip> CamouflagedFX;
    std::shared_ptr<engine::AudioClip> UnCamouflagedFX;

    static void Reflect(engine::TypeBuilder<CamouflageUIController>& t);

    /// True when Reduze is camouflaged in the fabric with id `_realFabricName`.
    bool OnGetCamouflage(const std::string& _realFabricName) const;
    /// Reduze is camouflaged in this fabric: the badge shows it (nothing more when it already does).
    void OnShowCamouflage(std::shared_ptr<engine::Texture> _texture, std::string _fabricname,
                          std::string _realFabricName);
    /// Reduze is no longer camouflaged: the badge goes.
    void OnHideCamouflage();

protected:
    void Start() override;
    void Update() override;

private:
    /// The change sound, only while Reduze stands in the knitting machine.
    void PlayInKnittingMachine(const std::shared_ptr<engine::AudioClip>& clip) const;
};

} // namespace brisal
