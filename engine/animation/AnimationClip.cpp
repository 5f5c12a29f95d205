/*
 * Builds animation clips, in code or from parsed data, and keeps their events sorted by time. The
 * registered loader calls FromJson, which checks the plain fields, makes the clip through Create
 * and then adds events and curves one by one; a malformed entry ends the load with null and a
 * message. The clip is marked as read only after that, so the first AddEvent that follows sets the
 * read events aside for RestoreAsRead to bring back.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/JsonFields.h"
#include "engine/assets/Assets.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace json = animation_json;

namespace {

bool ReadEvent(const DataValue& data, const std::string& where, AnimationEvent& out, std::string& error) {
    if (!data.IsObject()) {
        error = where + ": expected an object {\"time\", \"function\", ...}, got " + json::Dump(data);
        return false;
    }
    // Every key in one walk over the event.
    static constexpr std::string_view kKeys[] = {"time", "function", "stringParameter", "floatParameter",
                                                 "intParameter"};
    // Get(i) follows the order of kKeys, so moving a key there means changing the numbers used
    // below.
    const RecordMembers members(data, kKeys);
    std::string function;
    if (!json::Required(members.Get(0), "time", where, error) ||
        !json::Required(members.Get(1), "function", where, error) ||
        !json::Float(members.Get(0), "time", out.time, where, error) ||
        !json::String(members.Get(1), "function", function, where, error) ||
        !json::String(members.Get(2), "stringParameter", out.stringParameter, where, error) ||
        !json::Float(members.Get(3), "floatParameter", out.floatParameter, where, error) ||
        !json::Int(members.Get(4), "intParameter", out.intParameter, where, error))
        return false;
    // The name is read into a local string so that an empty one is refused before it becomes a
    // Name.
    if (function.empty()) {
        error = json::FieldPath(where, "function") + ": empty method name";
        return false;
    }
    // NaN compares false with 0, so the range test alone would let it through; isfinite stops it,
    // and infinity too.
    if (!std::isfinite(out.time) || out.time < 0) {
        error = json::FieldPath(where, "time") + ": expected a time of 0 or more";
        return false;
    }
    out.functionName = Name(function);
    return true;
}

} // namespace

void RegisterAnimationClipAssets() {
    AssetCache::RegisterDataKind(
        "AnimationClip",
        [](const DataValue& data, const AssetSource&, std::string& error) -> std::shared_ptr<Asset> {
            return AnimationClip::FromJson(data, error);
        });
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetName(std::move(name));
    clip->SetLength(length);
    clip->SetLooping(loop);
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const DataValue& data, std::string& error) {
    if (!data.IsObject()) {
        error = "expected an object with \"length\"";
        return nullptr;
    }
    // Every key in one walk over the clip.
    static constexpr std::string_view kKeys[] = {"length", "loop", "name", "events", "curves"};
    const RecordMembers members(data, kKeys);
    float length = 0;
    bool loop = false;
    std::string name;
    if (!json::Required(members.Get(0), "length", "", error) ||
        !json::Float(members.Get(0), "length", length, "", error) ||
        !json::Bool(members.Get(1), "loop", loop, "", error) ||
        !json::String(members.Get(2), "name", name, "", error))
        return nullptr;
    if (!std::isfinite(length) || length < 0) {
        error = "length: expected seconds, 0 or more";
        return nullptr;
    }
    auto clip = Create(std::move(name), length, loop);
    if (const DataValue* found = members.Get(3)) {
        const DataValue& events = *found;
        if (!events.IsArray()) {
            error = "events: expected an array, got " + json::Dump(events);
            return nullptr;
        }
        size_t i = 0;
        bool ok = true;
        // The callback can't end the walk, so ok makes the items after a failure do nothing, which
        // keeps the first error. With three events and a bad second one, the error names events[1]
        // and the third is not read.
        events.ForEachItem([&](const DataValue& item) {
            AnimationEvent event;
            if (ok && (ok = ReadEvent(item, "events[" + std::to_string(i) + "]", event, error)))
                clip->AddEvent(std::move(event));
            ++i;
        });
        if (!ok)
            return nullptr;
    }
    if (const DataValue* found = members.Get(4)) {
        const DataValue& curves = *found;
        if (!curves.IsArray()) {
            error = "curves: expected an array, got " + json::Dump(curves);
            return nullptr;
        }
        size_t i = 0;
        bool ok = true;
        curves.ForEachItem([&](const DataValue& item) {
            ClipCurve curve;
            if (ok && (ok = ClipCurve::FromJson(item, "curves[" + std::to_string(i) + "]", curve, error)))
                clip->AddCurve(std::move(curve));
            ++i;
        });
        if (!ok)
            return nullptr;
    }
    // Set last, so that the AddEvent calls above count as part of the read and copy nothing.
    clip->read_ = true;
    return clip;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // The copy has to come before the insert and happen once; a later copy would take added events
    // for read ones.
    if (read_ && !eventsAdded_) {
        readEvents_ = events_;
        eventsAdded_ = true;
    }
    // upper_bound finds the first event later than the new one, so equal times keep the order of
    // adding: with events at 0.1, 0.5 and 0.9, another at 0.5 goes in at index 2.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

bool AnimationClip::RestoreAsRead() {
    if (!eventsAdded_)
        return true;
    events_ = std::move(readEvents_);
    // A moved-from vector has unspecified contents, hence the clear. With eventsAdded_ false
    // again, the next AddEvent takes a fresh copy.
    readEvents_.clear();
    eventsAdded_ = false;
    return true;
}

// Compares floats exactly, so a time that differs only by rounding is not found.
bool AnimationClip::HasEventAt(float time) const {
    return std::any_of(events_.begin(), events_.end(),
                       [time](const AnimationEvent& e) { return e.time == time; });
}

} // namespace engine
