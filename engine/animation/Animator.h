#pragma once
// Plays an animator controller (AnimatorController.h) on an object: parameters set by scripts,
// the current state and clip of each layer, transitions, clip events and state behaviours.
//
// When it runs: every enabled animator on an active object advances once per frame in the render
// pass (frame step 7, after every LateUpdate; see Engine.h), by the frame's scaled time (unscaled
// with updateMode UnscaledTime) times `speed`. So a trigger, parameter or Play set anywhere earlier
// in a frame takes effect in that frame, and what scripts read is the state at the end of the last
// render pass. State entries, state exits and clip events are delivered right after the animator's
// step, in the order they happened.
//
// Within a step: the layer first takes any transition that is ready (any-state transitions before
// the current state's own, each list in data order): all its conditions hold and, with an exit time,
// the state's normalized time has reached it (a looping state offers an exit time below 1 once per
// pass). Otherwise time runs on to the next exit time and the transition is taken there, with the
// rest of the step carried into the next state. A transition consumes the triggers it tests. A very
// high speed (the 1000 or 10000 used to jump a machine to its end at load) so runs through a whole
// chain of states in one frame, entering each; at most 64 transitions per layer per frame.
// A blend ("duration") keeps the source state current until it ends; no transition interrupts it.
//
// Curves: after each step, the clip of every layer's current state (the source state while a blend
// runs) sets what its curves drive to their values at the state's clip time, wrapped when the clip
// loops and held at its end otherwise (ClipCurve.h). So `speed` moves a driven object faster or
// slower, 0 holds it where it is, and a state change moves it by the new clip from the next step.
//
// Unknown parameters, states and layers are warned about once per name and ignored.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/CurveBindings.h"
#include "engine/animation/AnimatorLayerPlayer.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class AnimationSystem;

/// What an animator does while its renderers are off screen (kept for the game to set and read; the
/// headless renderer never culls).
ENGINE_ENUM(AnimatorCullingMode, AlwaysAnimate, CullUpdateTransforms, CullCompletely)
/// Which clock an animator follows.
ENGINE_ENUM(AnimatorUpdateMode, Normal, AnimatePhysics, UnscaledTime)

class Animator : public Component {
    ENGINE_COMPONENT(Animator, Component)
public:
    /// Playback rate of every layer; 0 holds the animator, negative values count as 0.
    float speed = 1;
    /// See AnimatorCullingMode.
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    /// Scaled time (Normal, AnimatePhysics) or unscaled time.
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Keeps states and parameters while disabled; otherwise enabling starts over from the defaults.
    bool keepAnimatorStateOnDisable = false;

    /// Fields (controller, speed, cullingMode, updateMode, keepAnimatorStateOnDisable) and the handlers
    /// SetTrigger, ResetTrigger and Play taking a name.
    static void Reflect(TypeBuilder<Animator>& t);

    Animator();
    ~Animator() override;

    /// The controller played; null plays nothing.
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    /// Plays another controller from its default states and parameters.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    /// Starts every layer over in its default state with the parameters at their starting values.
    void Rebind();

    /// Sets a trigger; it stays set until a transition uses it or ResetTrigger.
    void SetTrigger(Name parameter);
    /// Clears a trigger.
    void ResetTrigger(Name parameter);
    /// Sets a bool parameter.
    void SetBool(Name parameter, bool value);
    /// A bool parameter (or whether a trigger is set); false when unknown.
    bool GetBool(Name parameter) const;
    /// Sets an int parameter.
    void SetInteger(Name parameter, int value);
    /// An int parameter; 0 when unknown.
    int GetInteger(Name parameter) const;
    /// Sets a float parameter.
    void SetFloat(Name parameter, float value);
    /// A float parameter; 0 when unknown.
    float GetFloat(Name parameter) const;
    /// True when the controller has a parameter of that name.
    bool HasParameter(Name parameter) const;

    /// Plays `state` at the next step from `normalizedTime` on `layer` (-1: the first layer that has
    /// it). Without a time it starts from the beginning, or changes nothing when the state already plays.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());

    /// The current state of `layer` (the source state while a blend runs); empty info when none.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state `layer` blends into; empty info when no blend runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    /// The clip of the current state of `layer`; empty when that state has no clip (or none plays).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    /// The clip of the state `layer` blends into; empty when no blend runs or that state has no clip.
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    /// True while `layer` blends into its next state.
    bool IsInTransition(int layer) const;
    /// True when `layer` has a state of that name.
    bool HasState(int layer, std::string_view state) const;

    /// Number of layers of the controller.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// The name of `layer`; "" when out of range.
    std::string GetLayerName(int layer) const;
    /// The index of the layer of that name, or -1.
    int GetLayerIndex(std::string_view layerName) const;

    /// Moves the animator on by `seconds` (times `speed`) now; the engine calls it once per frame.
    /// Inline: most animators, most frames, only run their clocks on (every layer Idles).
    void Advance(float seconds) {
        if (!advancing_ && bound_ == controller_ && bound_) {
            if (layers_.size() == 1) { // most animators: one look at the layer's state
                if (layers_.front().CoastIfIdle(StepOf(seconds), parameters_))
                    return;
            } else if (Idles()) {
                const double step = StepOf(seconds);
                for (AnimatorLayerPlayer& layer : layers_)
                    layer.Coast(step);
                return;
            }
        }
        Run(seconds);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Animator seconds in `seconds` of the animator's clock.
    double StepOf(float seconds) const { return static_cast<double>(seconds) * (speed > 0 ? speed : 0.0f); }
    /// True when every layer Idles: no notes, no curves to sample, no cap to reach.
    bool Idles() const {
        for (const AnimatorLayerPlayer& layer : layers_)
            if (!layer.Idles(parameters_))
                return false;
        return true;
    }
    /// Advance's step when some layer does more than run its clock on.
    void Run(float seconds);
    const AnimatorLayerPlayer* Layer(int layer) const;
    int Parameter(Name parameter, AnimatorControllerParameterType type, bool exactType) const;
    void Warn(const std::string& key, const std::string& message) const;
    void Deliver(const std::vector<AnimatorLayerPlayer::Note>& notes);
    void SampleCurves();
    void SetTriggerByName(std::string parameter) { SetTrigger(Name(parameter)); }
    void ResetTriggerByName(std::string parameter) { ResetTrigger(Name(parameter)); }
    void PlayByName(std::string state) { Play(state); }

    std::shared_ptr<AnimatorController> controller_;
    std::shared_ptr<AnimatorController> bound_; // the controller the layers and parameters were built for
    AnimatorParameters parameters_;
    std::vector<AnimatorLayerPlayer> layers_;
    /// curves_[layer]: the curves of the clip that layer plays, tied to their targets.
    std::vector<CurveBindings> curves_;
    /// behaviours_[layer][state]: this animator's instances.
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> behaviours_;
    bool advancing_ = false;
    bool rebindPending_ = false;
    bool capWarned_ = false;
    mutable std::unordered_set<std::string> warned_; // one warning per unknown name
    AnimationSystem* system_ = nullptr;
};

} // namespace engine
