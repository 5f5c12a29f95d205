/*
 * Runs an animator controller on one object. Rebind builds the layer players, parameters and
 * behaviour instances from the controller and remembers it in bound_, and the setters and getters
 * work on that built state. When the inline Advance finds more to do than move clocks, Run steps
 * each layer, samples the curves and then hands the collected notes to scripts through Deliver.
 * Those scripts may call back into the animator or destroy it, so advancing_ puts off a rebind and
 * blocks a nested step, and a Ref tells whether the animator still exists.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipPlayback.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator)

void Animator::Reflect(TypeBuilder<Animator>& t) {
    // Setting this field directly doesn't rebind, which is why OnEnable and Run compare
    // controller_ with bound_.
    t.Field("controller", &Animator::controller_);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(cullingMode);
    ENGINE_FIELD(updateMode);
    ENGINE_FIELD(keepAnimatorStateOnDisable);
    t.Handler("SetTrigger", &Animator::SetTriggerByName);
    t.Handler("ResetTrigger", &Animator::ResetTriggerByName);
    t.Handler("Play", &Animator::PlayByName);
}

Animator::Animator() = default;

// The system holds a plain pointer to this animator, so it must be signed out before the memory
// goes.
Animator::~Animator() {
    if (system_)
        system_->Remove(this);
}

void Animator::OnEnable() {
    // Enabling starts over unless asked to keep the state, or nothing was played yet.
    if (!keepAnimatorStateOnDisable || bound_ != controller_ || layers_.empty())
        Rebind();
    system_ = AnimationSystem::Current();
    if (system_)
        system_->Add(this);
}

// States and parameters are left alone here; OnEnable decides whether to keep them or start over.
void Animator::OnDisable() {
    if (system_)
        system_->Remove(this);
    system_ = nullptr;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    // Clearing layers_ and behaviours_ now would destroy the behaviour whose callback is running.
    // Run does the rebind once the notes are delivered.
    if (advancing_) {
        rebindPending_ = true; // a script answering this step's notes; the layers are still in use
        return;
    }
    rebindPending_ = false;
    // Shared ownership keeps the controller alive while the layers point into its data, even if
    // controller_ is replaced in the meantime.
    bound_ = controller_;
    parameters_.Reset(bound_.get());
    layers_.clear();
    behaviours_.clear();
    curves_.clear();
    if (!bound_)
        return;
    const auto& layers = bound_->layers();
    // These three lists are sized together, one entry per controller layer, so a layer index valid
    // for bound_ is valid for each of them.
    layers_.resize(layers.size());
    behaviours_.resize(layers.size());
    curves_.resize(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        layers_[i].Reset(&layers[i], static_cast<int>(i));
        behaviours_[i].resize(layers[i].states.size());
        for (size_t s = 0; s < layers[i].states.size(); ++s) {
            for (const StateBehaviourEntry& entry : layers[i].states[s].behaviours) {
                auto behaviour = StateMachineBehaviour::Create(entry.type);
                std::string error;
                // A behaviour is kept only if its type could be created and its settings, if there
                // are some, were accepted. The lists therefore hold no null pointers, and Deliver
                // calls their entries without a check.
                if (behaviour && (!entry.settings || behaviour->Configure(*entry.settings, error)))
                    behaviours_[i][s].push_back(std::move(behaviour));
            }
        }
    }
}

// insert reports true only for a new key, so each key logs once in the animator's life, across
// rebinds too. Callers put the kind in front, so a state and a parameter both called Run have
// separate keys.
void Animator::Warn(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second)
        LogWarning("{}", message);
}

// Turns a name into an index for parameters_, or warns and returns -1 when the name is unknown or
// the type doesn't fit. Without exactType a trigger also passes as a bool: GetBool can read a
// trigger, while SetBool on it is refused.
int Animator::Parameter(Name parameter, AnimatorControllerParameterType type, bool exactType) const {
    int index = bound_ ? bound_->FindParameter(parameter) : -1;
    if (index < 0) {
        Warn("parameter " + parameter.Str(),
             bound_ ? fmt::format("parameter '{}' does not exist", parameter.Str())
                    : fmt::format("parameter '{}' set with no controller", parameter.Str()));
        return -1;
    }
    AnimatorControllerParameterType actual = parameters_.TypeOf(index);
    bool fits = actual == type || (!exactType && actual == AnimatorControllerParameterType::Trigger &&
                                   type == AnimatorControllerParameterType::Bool);
    if (!fits) {
        // Shares its key with the missing-parameter warning above, so a name gets one warning in
        // all, whichever problem shows first.
        Warn("parameter " + parameter.Str(), fmt::format("parameter '{}' is a {}, not a {}", parameter.Str(),
                                                         EnumName(actual), EnumName(type)));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(Name parameter) {
    if (int i = Parameter(parameter, AnimatorControllerParameterType::Trigger, true); i >= 0)
        parameters_.SetBool(i, true);
}

void Animator::ResetTrigger(Name parameter) {
    if (int i = Parameter(parameter, AnimatorControllerParameterType::Trigger, true); i >= 0)
        parameters_.SetBool(i, false);
}

void Animator::SetBool(Name parameter, bool value) {
    if (int i = Parameter(parameter, AnimatorControllerParameterType::Bool, true); i >= 0)
        parameters_.SetBool(i, value);
}

bool Animator::GetBool(Name parameter) const {
    int i = Parameter(parameter, AnimatorControllerParameterType::Bool, false);
    return i >= 0 && parameters_.At(i).b;
}

void Animator::SetInteger(Name parameter, int value) {
    if (int i = Parameter(parameter, AnimatorControllerParameterType::Int, true); i >= 0)
        parameters_.SetInt(i, value);
}

int Animator::GetInteger(Name parameter) const {
    int i = Parameter(parameter, AnimatorControllerParameterType::Int, true);
    return i >= 0 ? parameters_.At(i).i : 0;
}

void Animator::SetFloat(Name parameter, float value) {
    if (int i = Parameter(parameter, AnimatorControllerParameterType::Float, true); i >= 0)
        parameters_.SetFloat(i, value);
}

float Animator::GetFloat(Name parameter) const {
    int i = Parameter(parameter, AnimatorControllerParameterType::Float, true);
    return i >= 0 ? parameters_.At(i).f : 0.0f;
}

bool Animator::HasParameter(Name parameter) const {
    return bound_ && bound_->FindParameter(parameter) >= 0;
}

// Only files a request with the layer; the state change comes with a later step. When several
// layers have the state and no layer was named, the lowest index gets it.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!bound_) {
        Warn("state " + std::string(state), fmt::format("Play('{}') with no controller", state));
        return;
    }
    const auto& layers = bound_->layers();
    if (layer >= static_cast<int>(layers.size())) {
        Warn("layer " + std::to_string(layer), fmt::format("layer {} does not exist", layer));
        return;
    }
    // A negative layer means search them all: with three layers, -1 gives 0 to 2, while layer 1
    // gives just 1 to 1.
    int first = layer < 0 ? 0 : layer;
    int last = layer < 0 ? static_cast<int>(layers.size()) - 1 : layer;
    for (int l = first; l <= last; ++l) {
        if (int s = layers[static_cast<size_t>(l)].FindState(state); s >= 0) {
            layers_[static_cast<size_t>(l)].RequestPlay(s, normalizedTime);
            return;
        }
    }
    Warn("state " + std::string(state), fmt::format("state '{}' does not exist", state));
}

// Gives the player of a layer or null, which the getters below turn into an empty result. A bad
// index is warned about only when a controller is bound, so asking an animator without one stays
// quiet.
const AnimatorLayerPlayer* Animator::Layer(int layer) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size()))
        return &layers_[static_cast<size_t>(layer)];
    if (bound_)
        Warn("layer " + std::to_string(layer), fmt::format("layer {} does not exist", layer));
    return nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const AnimatorLayerPlayer* l = Layer(layer);
    return l ? l->CurrentInfo() : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const AnimatorLayerPlayer* l = Layer(layer);
    return l ? l->NextInfo() : AnimatorStateInfo{};
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const AnimatorLayerPlayer* l = Layer(layer);
    const AnimatorState* s = l ? l->CurrentState() : nullptr;
    if (!s || !s->clip)
        return {};
    return {AnimatorClipInfo{s->clip, 1}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    const AnimatorLayerPlayer* l = Layer(layer);
    const AnimatorState* s = l ? l->NextState() : nullptr;
    if (!s || !s->clip)
        return {};
    return {AnimatorClipInfo{s->clip, 1}};
}

bool Animator::IsInTransition(int layer) const {
    const AnimatorLayerPlayer* l = Layer(layer);
    return l && l->InTransition();
}

// Answers from the controller's data and doesn't warn, so scripts can probe for states and layers
// freely.
bool Animator::HasState(int layer, std::string_view state) const {
    return bound_ && layer >= 0 && layer < static_cast<int>(bound_->layers().size()) &&
           bound_->layers()[static_cast<size_t>(layer)].FindState(state) >= 0;
}

std::string Animator::GetLayerName(int layer) const {
    if (!bound_ || layer < 0 || layer >= static_cast<int>(bound_->layers().size()))
        return {};
    return bound_->layers()[static_cast<size_t>(layer)].name.Str();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return bound_ ? bound_->FindLayer(layerName) : -1;
}

void Animator::Run(float seconds) {
    if (advancing_)
        return; // a script answering this animator's notes asked for another step; one at a time
    // Catches a controller_ that was changed without SetRuntimeAnimatorController, before a layer
    // of the old one is stepped.
    if (bound_ != controller_)
        Rebind();
    if (!bound_)
        return;
    // At speed 2 a frame of 0.02 seconds gives a step of 0.04; at speed -1 it gives 0.
    const double step = StepOf(seconds);
    std::vector<AnimatorLayerPlayer::Note> notes;
    bool capped = false;
    // Advance stands left of the || so that it runs for every layer; the other way round, one
    // capped layer would stop those after it from moving.
    for (AnimatorLayerPlayer& layer : layers_)
        capped = !layer.Advance(step, parameters_, notes) || capped;
    if (capped && !capWarned_) {
        capWarned_ = true;
        LogWarning("more than {} transitions in one frame; the rest of that frame's time was dropped",
                   AnimatorLayerPlayer::kMaxTransitionsPerStep);
    }
    // Comes before the notes, so the scripts they call find driven objects already at this step's
    // values.
    SampleCurves();
    if (notes.empty())
        return;
    Ref<Animator> self(this);
    advancing_ = true;
    Deliver(notes);
    // If a script destroyed the animator, its members are gone, so this test must come before
    // advancing_ is touched.
    if (!self)
        return; // destroyed at once by a script it called
    // Has to be cleared first, or the Rebind below would only put itself off again.
    advancing_ = false;
    if (rebindPending_)
        Rebind();
}

void Animator::SampleCurves() {
    GameObject* g = gameObject();
    if (!g)
        return;
    for (size_t i = 0; i < layers_.size() && i < curves_.size(); ++i) {
        const AnimatorState* state = layers_[i].CurrentState();
        const std::shared_ptr<AnimationClip>* clip = state ? &state->clip : nullptr;
        if (!clip || !*clip || (*clip)->curves().empty())
            continue;
        // Targets are looked up again only when the layer has moved on to a different clip;
        // otherwise the existing binding is reused each frame.
        if (!curves_[i].BoundTo(**clip))
            curves_[i].Bind(*g, *clip);
        curves_[i].Apply(ClipPosition(**clip, layers_[i].CurrentTime()));
    }
}

void Animator::Deliver(const std::vector<AnimatorLayerPlayer::Note>& notes) {
    Ref<Animator> self(this);
    // The behaviours are those of the controller the notes came from: a rebind asked for meanwhile waits.
    for (const AnimatorLayerPlayer::Note& note : notes) {
        if (!self)
            return;
        using Kind = AnimatorLayerPlayer::Note::Kind;
        if (note.kind == Kind::Event) {
            // Fetched anew for each event, since an earlier handler may have changed things.
            if (GameObject* g = gameObject())
                SendAnimationEvent(*g, note.event);
            continue;
        }
        auto& list = behaviours_[static_cast<size_t>(note.layer)][static_cast<size_t>(note.state)];
        // self is tested before list is touched, because list lives inside the animator and goes
        // with it if a callback destroys it.
        for (size_t i = 0; self && i < list.size(); ++i) {
            if (note.kind == Kind::Enter)
                list[i]->OnStateEnter(*this, note.info, note.layer);
            else
                list[i]->OnStateExit(*this, note.info, note.layer);
        }
    }
}

} // namespace engine
