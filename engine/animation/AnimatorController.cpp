/*
 * Turns a parsed controller description into flat tables of parameters, clips and layers in which
 * names have become indices. The reader takes parameters first, then named clips, then layers,
 * since states look clips up by name and conditions look parameters up; inside a layer, states
 * come before transitions for the same reason. Faults go two ways: an unusable top level fills
 * `error` and yields no controller, while a bad entry is logged and dropped as the rest is read.
 * Each entry is built in a local value and appended after its checks, so indices count accepted
 * entries, not entries in the data.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/JsonFields.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace json = animation_json;

// A clip of length 0 also counts as 1 second, so the result stays above zero and callers may
// divide by it to get normalized time.
float AnimatorState::passLength() const {
    return clip && clip->length() > 0 ? clip->length() : 1.0f;
}

// Linear scan, first match. ReadState calls this before it appends a state, which keeps names
// unique within a layer.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name.Str() == stateName)
            return static_cast<int>(i);
    return -1;
}

// Works in two passes so that a refusal changes nothing: all clips are checked for a path before
// the first one is restored. In a single pass, a clip with a path found late would leave the
// earlier ones already restored.
bool AnimatorController::RestoreAsRead() {
    // A clip read from an asset file of its own has a path: the cache holds it apart.
    for (const auto& clip : clips_)
        if (clip && !clip->path().empty())
            return false;
    for (const auto& clip : clips_)
        if (clip)
            clip->RestoreAsRead();
    return true;
}

// Looks up by the name's id rather than its text; the stored value is the position in parameters_,
// so that vector must not be reordered without rebuilding the map.
int AnimatorController::FindParameter(Name parameterName) const {
    auto it = parameterIndex_.find(parameterName.Id());
    return it == parameterIndex_.end() ? -1 : it->second;
}

// Layer names are not checked for duplicates when read; with two alike, the first in data order is
// found.
int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name.Str() == layerName)
            return static_cast<int>(i);
    return -1;
}

/// Reads one controller; small faults are logged with the asset and field and left out. Each
/// object's keys are read in one walk over it (RecordMembers, a table of keys per kind of object),
/// and its fields are then checked in the order below, so the first fault named is as before.
class AnimatorController::Reader {
public:
    // Keeps a reference to `out`, which must outlive the reader, but its own copy of the source
    // name.
    Reader(AnimatorController& out, std::string_view source) : out_(out), source_(source) {}

    // Fails when the root is not an object, when "layers" is absent, or when one of the three
    // members is not an array. Whatever was already stored in out_ stays there, so the caller has
    // to discard the controller on false.
    bool Read(const DataValue& data, std::string& error) {
        if (!data.IsObject()) {
            error = "expected an object with \"layers\"";
            return false;
        }
        // members.Get(n) follows the order of this table, here and in the other readers: a key
        // inserted in the middle shifts the numbers used below it.
        static constexpr std::string_view kKeys[] = {"parameters", "clips", "layers"};
        const RecordMembers members(data, kKeys);
        // Parameters must be complete before layers are read, because ReadCondition turns their
        // names into indices.
        if (!ReadArray(members.Get(0), "parameters", error,
                       [&](const DataValue& p, const Where& where) { ReadParameter(p, where); }))
            return false;
        if (!ReadArray(members.Get(1), "clips", error,
                       [&](const DataValue& c, const Where& where) { ReadNamedClip(c, where); }))
            return false;
        // Needed ahead of ReadArray, which takes an absent member for an empty one and would let a
        // controller without "layers" through.
        if (!json::Required(members.Get(2), "layers", "", error))
            return false;
        return ReadArray(members.Get(2), "layers", error,
                         [&](const DataValue& l, const Where& where) { ReadLayer(l, where); });
    }

private:
    using Where = json::Where;

    // For messages that already carry their place, such as those the json helpers write into
    // `error`.
    void Fault(const std::string& message) { Log::Error("AnimatorController '{}', {}", source_, message); }
    /// "<where>: <message>", the place written out now that an error names it.
    void Fault(const Where& where, std::string_view message) { Fault(where.Text() + std::string(message)); }

    /// The array `items` of the member `field` (null: absent), each item with its place.
    template <class Fn>
    bool ReadArray(const DataValue* items, const char* field, std::string& error, Fn each,
                   const Where& where = {}) {
        // An absent array is no fault: `each` is not called and the result is true.
        if (!items)
            return true;
        const Where path(where, field);
        if (!items->IsArray()) {
            error = path.Text() + ": expected an array, got " + json::Dump(*items);
            return false;
        }
        // Counts rejected items too, so the place in a message is the item's position in the data
        // and may differ from its index in the finished table.
        size_t i = 0;
        items->ForEachItem([&](const DataValue& item) { each(item, Where(path, i++)); });
        return true;
    }

    // Nested arrays are logged and skipped rather than failing the controller.
    template <class Fn>
    void ReadInnerArray(const DataValue* items, const char* field, const Where& where, Fn each) {
        // The error stays local and ends in the log, so a malformed inner array costs its owner
        // that array and nothing more.
        std::string error;
        if (!ReadArray(items, field, error, each, where))
            Fault(error);
    }

    // Logs the fault itself; callers just return on false.
    bool ExpectObject(const DataValue& j, const Where& where) {
        if (j.IsObject())
            return true;
        Fault(where, ": expected an object, got " + json::Dump(j));
        return false;
    }

    // Fills a local parameter and stores it after the last check, so a faulty entry leaves neither
    // a table row nor an index behind.
    void ReadParameter(const DataValue& p, const Where& where) {
        if (!ExpectObject(p, where))
            return;
        static constexpr std::string_view kKeys[] = {"name", "type", "default"};
        const RecordMembers members(p, kKeys);
        std::string error;
        // "Float" stands when the entry gives no "type".
        std::string_view name, type = "Float";
        AnimatorControllerParameter param;
        if (!json::Required(members.Get(0), "name", where, error) ||
            !json::String(members.Get(0), "name", name, where, error) ||
            !json::String(members.Get(1), "type", type, where, error))
            return Fault(error);
        auto kind = EnumFromName<AnimatorControllerParameterType>(type);
        if (!kind)
            return Fault(where, ".type: unknown parameter type '" + std::string(type) +
                                    "' (Float, Int, Bool or Trigger)");
        param.name = Name(name);
        param.type = *kind;
        if (const DataValue* found = members.Get(2)) {
            const DataValue& d = *found;
            // A Trigger matches none of the three cases, so a trigger that gives a default is
            // reported and left out.
            bool ok = (param.type == AnimatorControllerParameterType::Float && json::IsNumber(d)) ||
                      (param.type == AnimatorControllerParameterType::Int && json::IsWhole(d)) ||
                      (param.type == AnimatorControllerParameterType::Bool && json::IsBool(d));
            if (!ok)
                return Fault(where, ".default: " + json::Dump(d) + " is not a value of a " +
                                        std::string(type) + " parameter");
            // The check above leaves Float, Int and Bool, so the last branch can only be Bool.
            if (param.type == AnimatorControllerParameterType::Float)
                param.defaultFloat = json::AsFloat(d);
            else if (param.type == AnimatorControllerParameterType::Int)
                param.defaultInt = json::AsInt(d);
            else
                param.defaultBool = d.AsBool();
        }
        // The first parameter of a name stays and later ones are dropped; overwriting the index
        // would leave a row that no name leads to.
        if (out_.FindParameter(param.name) >= 0)
            return Fault(where, ".name: a parameter named '" + std::string(name) + "' already exists");
        // The size before push_back is the new row's index: with two parameters accepted so far,
        // the third is stored as 2. Swapping the two lines would make each index one too high.
        out_.parameterIndex_[param.name.Id()] = static_cast<int>(out_.parameters_.size());
        out_.parameters_.push_back(param);
    }

    // Shared by "clips" entries and clips written inside a state. Null means the fault has been
    // logged already. A name is required because named_ is keyed by it.
    std::shared_ptr<AnimationClip> ReadInlineClip(const DataValue& c, const Where& where) {
        std::string error;
        auto clip = AnimationClip::FromJson(c, error);
        if (!clip) {
            Fault(where, ": " + error);
            return nullptr;
        }
        if (clip->name().empty()) {
            Fault(where, ".name: a clip described in place needs a name");
            return nullptr;
        }
        return clip;
    }

    // Makes the clip available by name only. It joins clips_ when a state uses it, so an entry
    // that no state names is released with the reader.
    void ReadNamedClip(const DataValue& c, const Where& where) {
        if (auto clip = ReadInlineClip(c, where)) {
            // try_emplace leaves an existing entry alone, so the first clip of a name wins.
            if (!named_.try_emplace(clip->name(), clip).second)
                return Fault(where, ".name: a clip named '" + clip->name() + "' already exists");
        }
    }

    // Gives the clip for any of the three forms, or null after logging. A null result does not
    // drop the state; it is kept and plays no clip.
    std::shared_ptr<AnimationClip> ResolveClip(const DataValue& c, const Where& where) {
        if (c.IsObject()) {
            auto clip = ReadInlineClip(c, where);
            // Lets later states refer to this clip by name. If the name is taken, the map keeps
            // its older clip, yet this state still gets the one described in it.
            if (clip)
                named_.try_emplace(clip->name(), clip);
            return clip;
        }
        if (!c.IsString()) {
            Fault(where, ": expected a clip name, an asset path or a clip object, got " + json::Dump(c));
            return nullptr;
        }
        const std::string_view name = c.AsString();
        // Names known to this controller come before asset paths, so a clip in "clips" hides an
        // asset whose path is the same text.
        if (auto it = named_.find(name); it != named_.end())
            return it->second;
        const std::string path(name);
        // A controller can be read without a running engine as long as its clips are described in
        // the data; the engine is needed just for asset paths.
        Engine* engine = Engine::TryCurrent();
        if (!engine) {
            Fault(where, ": clip '" + path + "' is not described in \"clips\" and no engine runs to load it");
            return nullptr;
        }
        std::shared_ptr<Asset> asset = engine->Assets().Load(path);
        // The cast gives null both for a failed load and for an asset of another kind, so one
        // message covers the two.
        auto clip = std::dynamic_pointer_cast<AnimationClip>(asset);
        if (!clip)
            Fault(where, ": '" + path + "' is neither a clip in \"clips\" nor an AnimationClip asset");
        return clip;
    }

    // Stores a type name and settings, not a behaviour object.
    void ReadBehaviour(const DataValue& b, const Where& where, AnimatorState& state) {
        StateBehaviourEntry entry;
        DataValue type;
        if (b.IsString()) {
            entry.type = b.AsString();
        } else if (b.IsObject() && b.Find("type", type) && type.IsString()) {
            entry.type = type.AsString();
            // A behaviour's settings are read again by each animator that runs it: kept as a value.
            entry.settings = std::make_shared<const nlohmann::json>(b.ToJson());
        } else {
            return Fault(where, ": expected a behaviour type name or {\"type\": ...}, got " + json::Dump(b));
        }
        // A throwaway instance proves at load time that the type exists and accepts its settings,
        // so faults are logged once with their place in the data. It is dropped on return.
        auto probe = StateMachineBehaviour::Create(entry.type);
        if (!probe)
            return Fault(where, ": unknown state behaviour type '" + entry.type + "'");
        std::string error;
        // The plain-name form has no settings, so Configure is skipped for it.
        if (entry.settings && !probe->Configure(*entry.settings, error))
            return Fault(where, " (" + entry.type + "): " + error);
        state.behaviours.push_back(std::move(entry));
    }

    // Name and speed faults drop the whole state. A bad clip or behaviour costs only that part,
    // since the state itself must remain for transitions to find it.
    void ReadState(const DataValue& s, const Where& where, AnimatorControllerLayer& layer) {
        if (!ExpectObject(s, where))
            return;
        static constexpr std::string_view kKeys[] = {"name", "speed", "clip", "behaviours"};
        const RecordMembers members(s, kKeys);
        std::string error;
        std::string_view name;
        AnimatorState state;
        if (!json::Required(members.Get(0), "name", where, error) ||
            !json::String(members.Get(0), "name", name, where, error) ||
            !json::Float(members.Get(1), "speed", state.speed, where, error))
            return Fault(error);
        if (name.empty())
            return Fault(where, ".name: a state needs a name");
        // Transitions and defaultState refer to states by name, so a second state of the same name
        // could not be reached.
        if (layer.FindState(name) >= 0)
            return Fault(where, ".name: the layer already has a state named '" + std::string(name) + "'");
        // Zero and negative speeds pass; infinity and NaN are refused because the speed feeds into
        // clock arithmetic.
        if (!std::isfinite(state.speed))
            return Fault(where, ".speed: expected a finite number");
        state.name = Name(name);
        // The full path is made in a text kept from state to state.
        fullPath_.assign(layer.name.Str());
        fullPath_ += '.';
        fullPath_ += name;
        // State "Closed" in layer "Base Layer" becomes "Base Layer.Closed".
        state.fullPath = Name(fullPath_);
        // An explicit null means the same as no "clip" at all and logs nothing.
        if (const DataValue* c = members.Get(2); c && !c->IsNull())
            state.clip = ResolveClip(*c, Where(where, "clip"));
        // Compares pointers, not names: two states sharing a clip add it once, while two separate
        // clips of one name are both listed.
        if (state.clip && std::find(out_.clips_.begin(), out_.clips_.end(), state.clip) == out_.clips_.end())
            out_.clips_.push_back(state.clip);
        // Has to run before the state is moved into the layer, as the callback writes to this
        // local.
        ReadInnerArray(members.Get(3), "behaviours", where,
                       [&](const DataValue& b, const Where& at) { ReadBehaviour(b, at, state); });
        layer.states.push_back(std::move(state));
    }

    // Checks one condition; false with `error` naming the field at fault.
    bool ReadCondition(const DataValue& c, const Where& where, AnimatorCondition& out, std::string& error) {
        // This reports through `error` instead of logging, because the caller must drop the whole
        // transition and adds that to the message.
        if (!c.IsObject()) {
            error = where.Text() + ": expected an object, got " + json::Dump(c);
            return false;
        }
        static constexpr std::string_view kKeys[] = {"parameter", "mode", "threshold"};
        const RecordMembers members(c, kKeys);
        // Without "mode" a condition tests If, which suits only bools and triggers; a number
        // parameter therefore has to name its mode.
        std::string_view parameter, mode = "If";
        if (!json::Required(members.Get(0), "parameter", where, error) ||
            !json::String(members.Get(0), "parameter", parameter, where, error) ||
            !json::String(members.Get(1), "mode", mode, where, error) ||
            !json::Float(members.Get(2), "threshold", out.threshold, where, error))
            return false;
        // Stored as an index, so playback needs no name lookup.
        out.parameter = out_.FindParameter(Name(parameter));
        if (out.parameter < 0) {
            error = where.Text() + ".parameter: unknown parameter '" + std::string(parameter) + "'";
            return false;
        }
        auto m = EnumFromName<AnimatorConditionMode>(mode);
        if (!m) {
            error = where.Text() + ".mode: unknown mode '" + std::string(mode) + "'";
            return false;
        }
        out.mode = *m;
        using T = AnimatorControllerParameterType;
        using M = AnimatorConditionMode;
        T type = out_.parameters_[static_cast<size_t>(out.parameter)].type;
        // If and IfNot take Bool or Trigger, Greater and Less take Float or Int, and the remaining
        // two, Equals and NotEqual, take Int alone. For example, Equals on a Float "Speed" falls
        // to the last case and is refused.
        bool fits = (out.mode == M::If || out.mode == M::IfNot) ? (type == T::Bool || type == T::Trigger)
                    : (out.mode == M::Greater || out.mode == M::Less) ? (type == T::Float || type == T::Int)
                                                                      : type == T::Int;
        if (!fits) {
            error = fmt::format("{}.mode: {} does not apply to the {} parameter '{}'", where.Text(), mode,
                                EnumName(type), parameter);
            return false;
        }
        return true;
    }

    // Needs the layer's states in place and stateTransitions sized to match, both of which
    // ReadLayer does first.
    void ReadTransition(const DataValue& t, const Where& where, AnimatorControllerLayer& layer) {
        if (!ExpectObject(t, where))
            return;
        static constexpr std::string_view kKeys[] = {
            "from",     "to",     "hasExitTime",         "exitTime",
            "duration", "offset", "canTransitionToSelf", "conditions"};
        const RecordMembers members(t, kKeys);
        std::string error;
        std::string_view from, to;
        AnimatorTransition tr;
        if (!json::Required(members.Get(0), "from", where, error) ||
            !json::String(members.Get(0), "from", from, where, error) ||
            !json::Required(members.Get(1), "to", where, error) ||
            !json::String(members.Get(1), "to", to, where, error) ||
            !json::Bool(members.Get(2), "hasExitTime", tr.hasExitTime, where, error) ||
            !json::Float(members.Get(3), "exitTime", tr.exitTime, where, error) ||
            !json::Float(members.Get(4), "duration", tr.duration, where, error) ||
            !json::Float(members.Get(5), "offset", tr.offset, where, error) ||
            !json::Bool(members.Get(6), "canTransitionToSelf", tr.canTransitionToSelf, where, error))
            return Fault(error);
        // "Any" skips the lookup and leaves tr.from at kAnyState. A failed lookup also gives -1,
        // the same value, so it must return here or a misspelt name would become an any-state
        // transition.
        if (from != "Any" && (tr.from = layer.FindState(from)) < 0)
            return Fault(where, ".from: no state named '" + std::string(from) + "' (or \"Any\")");
        // kExit is -1 too, so an unknown destination has to stop here rather than pass for an
        // exit.
        if (to != "Exit" && (tr.to = layer.FindState(to)) < 0)
            return Fault(where, ".to: no state named '" + std::string(to) + "' (or \"Exit\")");
        // A transition missing one of its conditions would fire when it should not: leave it all out.
        std::string conditionError;
        // (A "conditions" that is not an array sets conditionError too.)
        ReadArray(
            members.Get(7), "conditions", conditionError,
            [&](const DataValue& c, const Where& at) {
                AnimatorCondition condition;
                // After the first failure the remaining conditions are skipped, which keeps that
                // first message from being overwritten.
                if (conditionError.empty() && ReadCondition(c, at, condition, conditionError))
                    tr.conditions.push_back(condition);
            },
            where);
        if (!conditionError.empty())
            return Fault(conditionError + "; the transition is left out");
        // An empty "conditions" array counts as none. With no exit time either, nothing would hold
        // the transition back.
        if (tr.conditions.empty() && !tr.hasExitTime)
            return Fault(where, ": a transition needs conditions or an exit time");
        // The isfinite tests are needed beside the comparisons: NaN < 0 is false, so NaN would
        // otherwise pass.
        if (!std::isfinite(tr.exitTime) || tr.exitTime < 0 || !std::isfinite(tr.duration) || tr.duration < 0)
            return Fault(where, ": exitTime and duration must be 0 or more");
        // Taken before the push_back below, so it is the position this transition will have.
        int index = static_cast<int>(layer.transitions.size());
        // Each transition is filed in exactly one of the two lists, by index, and keeps data order
        // there; that order decides which wins when several are ready.
        if (tr.from == AnimatorTransition::kAnyState)
            layer.anyStateTransitions.push_back(index);
        else
            layer.stateTransitions[tr.from].push_back(index);
        layer.transitions.push_back(std::move(tr));
    }

    // Reads states, then sizes the per-state lists, then settles the default state, then reads
    // transitions. The layer is kept even if it ends up with no states.
    void ReadLayer(const DataValue& l, const Where& where) {
        if (!ExpectObject(l, where))
            return;
        static constexpr std::string_view kKeys[] = {"name", "defaultState", "states", "transitions"};
        const RecordMembers members(l, kKeys);
        AnimatorControllerLayer layer;
        // The fallback name counts layers accepted so far: if the first entry was dropped, an
        // unnamed second one is called "Layer 0".
        std::string error, name = "Layer " + std::to_string(out_.layers_.size()), defaultState;
        if (!json::String(members.Get(0), "name", name, where, error) ||
            !json::String(members.Get(1), "defaultState", defaultState, where, error))
            return Fault(error);
        layer.name = Name(name);
        // Sized once for the states and transitions the file gives (some may be left out).
        if (const DataValue* states = members.Get(2); states && states->IsArray())
            layer.states.reserve(states->size());
        if (const DataValue* transitions = members.Get(3); transitions && transitions->IsArray())
            layer.transitions.reserve(transitions->size());
        ReadInnerArray(members.Get(2), "states", where,
                       [&](const DataValue& s, const Where& at) { ReadState(s, at, layer); });
        // One empty list per accepted state. Transitions index into this by source state, so it
        // must happen after the last state and before the first transition.
        layer.stateTransitions.resize(layer.states.size());
        // With no states, defaultState stays -1, which the layer player takes as nothing to play.
        if (!layer.states.empty()) {
            layer.defaultState = defaultState.empty() ? 0 : layer.FindState(defaultState);
            if (layer.defaultState < 0) {
                Fault(where, ".defaultState: no state named '" + defaultState + "'; the first state is used");
                layer.defaultState = 0;
            }
        }
        ReadInnerArray(members.Get(3), "transitions", where,
                       [&](const DataValue& t, const Where& at) { ReadTransition(t, at, layer); });
        out_.layers_.push_back(std::move(layer));
    }

    AnimatorController& out_;
    std::string source_;
    // Clips by name while reading. The transparent std::less<> lets find take a string_view
    // without building a string.
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> named_;
    std::string fullPath_; // ReadState's full path of the state at hand
};

// The reader lives for this call alone. On failure the half-filled controller is released and the
// reason is left in `error`.
std::shared_ptr<AnimatorController>
AnimatorController::FromJson(const DataValue& data, std::string_view source, std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    Reader reader(*controller, source);
    if (!reader.Read(data, error))
        return nullptr;
    return controller;
}

void RegisterAnimatorControllerAssets() {
    // Passes the asset's path as the source, so logged faults name the asset they came from.
    AssetCache::RegisterDataKind(
        "AnimatorController",
        [](const DataValue& data, const AssetSource& source, std::string& error) -> std::shared_ptr<Asset> {
            return AnimatorController::FromJson(data, source.path, error);
        });
}

} // namespace engine
