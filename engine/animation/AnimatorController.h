#pragma once
// An animator controller as data: parameters, and layers of states joined by transitions. The
// Animator component plays it (see Animator.h for how states, transitions and time behave).
//
// {"kind": "AnimatorController",
//  "parameters": [{"name": "Open", "type": "Trigger"},
//                 {"name": "Speed", "type": "Float", "default": 0},
//                 {"name": "AnimationID", "type": "Int", "default": 0},
//                 {"name": "BigLight", "type": "Bool", "default": false}],
//  "clips": [{"name": "Idle", "length": 2, "loop": true, "events": [...]}],
//  "layers": [{"name": "Base Layer", "defaultState": "Closed",
//    "states": [{"name": "Closed", "clip": "Idle"},
//               {"name": "Opening", "clip": "Props/Gate/Opening", "speed": 2},
//               {"name": "Opened", "clip": {"name": "OpenedIdle", "length": 1, "loop": true}},
//               {"name": "Gone", "behaviours": ["HideWhenLeft", {"type": "PlayOnEnter", "volume": 1}]}],
//    "transitions": [
//      {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]},
//      {"from": "Opening", "to": "Opened", "hasExitTime": true, "exitTime": 1, "duration": 0.25},
//      {"from": "Any", "to": "Closed",
//       "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
//      {"from": "Opened", "to": "Exit", "conditions": [{"parameter": "BigLight", "mode": "If"}]}]}]}
//
// - A state's "clip" is the name of a clip in "clips", an AnimationClip asset path, or a clip described
//   in place (AnimationClip.h format plus "name"); a state without one plays no clip. "speed" scales it.
// - "defaultState" defaults to the first state. Transitions need "from" and "to"; "from": "Any" makes
//   an any-state transition (it does not lead back into the state already playing unless
//   "canTransitionToSelf" is true); "to": "Exit" returns to the default state.
// - Condition modes: If, IfNot (bool or trigger), Greater, Less (float or int), Equals, NotEqual (int).
// - "hasExitTime" (false), "exitTime" (1, in passes of the state), "duration" (0, seconds of blend),
//   "offset" (0, normalized time the next state starts at).
// - "behaviours" name StateMachineBehaviour types; the object form is handed to the type's Configure.
// A transition with neither conditions nor exit time, an unknown state, parameter, mode or behaviour
// is logged with the asset and the field and left out; the rest of the controller still loads.

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Name.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

ENGINE_ENUM(AnimatorControllerParameterType, Float = 1, Int = 3, Bool = 4, Trigger = 9)
ENGINE_ENUM(AnimatorConditionMode, If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7)

/// One parameter and its starting value.
struct AnimatorControllerParameter {
    /// The name scripts set it by.
    Name name;
    /// Float, Int, Bool or Trigger.
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    /// Starting value of a float.
    float defaultFloat = 0;
    /// Starting value of an int.
    int defaultInt = 0;
    /// Starting value of a bool (triggers start unset).
    bool defaultBool = false;
};

/// One test a transition makes of a parameter.
struct AnimatorCondition {
    /// Index into the controller's parameters.
    int parameter = 0;
    /// The comparison.
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    /// What Greater, Less, Equals and NotEqual compare with.
    float threshold = 0;
};

/// A way from one state (or any state) to another (or back to the default state).
struct AnimatorTransition {
    /// `from` of an any-state transition.
    static constexpr int kAnyState = -1;
    /// `to` of a transition to the exit (which leads back to the default state).
    static constexpr int kExit = -1;
    /// Index of the source state, or kAnyState.
    int from = kAnyState;
    /// Index of the destination state, or kExit.
    int to = kExit;
    /// Every condition must hold.
    std::vector<AnimatorCondition> conditions;
    /// Waits for the source state's normalized time to reach exitTime.
    bool hasExitTime = false;
    /// In passes of the source state.
    float exitTime = 1;
    /// Seconds of blend during which the source state still counts as current.
    float duration = 0;
    /// Normalized time the destination starts at.
    float offset = 0;
    /// For any-state transitions: may restart the state already playing.
    bool canTransitionToSelf = false;
};

/// A StateMachineBehaviour named by a state, with its settings.
struct StateBehaviourEntry {
    /// The registered type name.
    std::string type;
    /// The entry's JSON object (or null for the plain-name form).
    std::shared_ptr<const nlohmann::json> settings;
};

/// One state of a layer.
struct AnimatorState {
    /// Its name within the layer.
    Name name;
    /// "Layer.State".
    Name fullPath;
    /// The clip it plays; null for a state without a clip.
    std::shared_ptr<AnimationClip> clip;
    /// Playback rate of the clip.
    float speed = 1;
    /// Behaviours each animator creates for this state.
    std::vector<StateBehaviourEntry> behaviours;

    /// Seconds of one pass at speed 1: the clip's length, or 1 without a clip (for exit times).
    float passLength() const;
    /// True when a pass starts over at its end.
    bool loops() const { return clip && clip->isLooping(); }
};

/// One layer: its states and the transitions between them.
struct AnimatorControllerLayer {
    /// The layer's name.
    Name name;
    /// The states in data order.
    std::vector<AnimatorState> states;
    /// Index of the state the layer starts in; -1 when it has no states.
    int defaultState = -1;
    /// Every transition in data order.
    std::vector<AnimatorTransition> transitions;
    /// Indices of the any-state transitions, checked before a state's own.
    std::vector<int> anyStateTransitions;
    /// Per state, the indices of the transitions leaving it.
    std::vector<std::vector<int>> stateTransitions;

    /// Index of the state with that name, or -1.
    int FindState(std::string_view stateName) const;
};

class AnimatorController : public Asset {
public:
    /// "AnimatorController".
    const char* Kind() const override { return "AnimatorController"; }

    /// Reads the format above; `source` names the asset in error lines. Null with `error` only when the
    /// whole controller is unusable; smaller faults are logged and left out.
    static std::shared_ptr<AnimatorController> FromJson(const DataValue& data, std::string_view source,
                                                        std::string& error);

    /// The parameters in data order.
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    /// The layers in data order.
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    /// Every clip its states play, each once, in the order the states name them.
    const std::vector<std::shared_ptr<AnimationClip>>& animationClips() const { return clips_; }

    /// Puts back the events of the clips described in place (see AnimationClip); false when a
    /// state plays a clip asset of its own, which other controllers may share.
    bool RestoreAsRead() override;

    /// Index of the parameter with that name, or -1.
    int FindParameter(Name parameterName) const;
    /// Index of the layer with that name, or -1.
    int FindLayer(std::string_view layerName) const;

private:
    class Reader;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::unordered_map<uint32_t, int> parameterIndex_;
};

/// Makes "AnimatorController" records loadable; from RegisterEngineTypes.
void RegisterAnimatorControllerAssets();

} // namespace engine
