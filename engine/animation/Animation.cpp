/*
 * Plays clips by name and keeps a list of the running ones, each with its own time, weight and
 * fade rate. Play and CrossFade only edit that list; Advance moves it on, drops what has ended and
 * then sends the clip events. Enabling registers the player with the current AnimationSystem and
 * disabling removes it.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipPlayback.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation)

void Animation::Reflect(TypeBuilder<Animation>& t) {
    ENGINE_FIELD(clip);
    ENGINE_FIELD(clips);
    ENGINE_FIELD(playAutomatically);
    t.Handler("Play", &Animation::PlayByName);
    t.Handler("CrossFade", &Animation::CrossFadeByName);
    t.Handler("Stop", &Animation::StopAll);
}

Animation::~Animation() {
    // Null after OnDisable, so this removes only a player that is still registered.
    if (system_)
        system_->Remove(this);
}

void Animation::OnEnable() {
    system_ = AnimationSystem::Current();
    if (system_)
        system_->Add(this);
    if (playAutomatically && clip)
        Play();
}

void Animation::OnDisable() {
    if (system_)
        system_->Remove(this);
    system_ = nullptr;
}

std::vector<Animation::Named> Animation::Playable() const {
    // The order decides between equal names, since GetClip takes the first match: added clips hide
    // those in clips, which hide the default clip.
    std::vector<Named> out = added_;
    for (const auto& c : clips)
        if (c)
            out.push_back({c->name(), c});
    if (clip)
        out.push_back({clip->name(), clip});
    return out;
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view clipName) const {
    for (const Named& n : Playable())
        if (n.name == clipName)
            return n.clip;
    return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added, std::string newName) {
    if (!added)
        return;
    // Replaces an earlier addition of the same name. A clip already playing holds its own pointer
    // and is not affected.
    std::erase_if(added_, [&](const Named& n) { return n.name == newName; });
    added_.push_back({std::move(newName), std::move(added)});
}

int Animation::GetClipCount() const {
    std::vector<std::string> names;
    // A default clip that is also listed in clips appears twice in Playable, so names are counted
    // once.
    for (const Named& n : Playable())
        if (std::find(names.begin(), names.end(), n.name) == names.end())
            names.push_back(n.name);
    return static_cast<int>(names.size());
}

Animation::Playing* Animation::Find(std::string_view clipName) {
    for (Playing& p : playing_)
        if (p.name == clipName)
            return &p;
    return nullptr;
}

const Animation::Playing* Animation::Find(std::string_view clipName) const {
    return const_cast<Animation*>(this)->Find(clipName);
}

void Animation::Warn(std::string_view clipName) {
    if (warned_.insert(std::string(clipName)).second)
        LogWarning("no clip named '{}'", clipName);
}

bool Animation::Play() {
    return clip && Play(clip->name());
}

bool Animation::Play(std::string_view clipName) {
    auto found = GetClip(clipName);
    if (!found) {
        Warn(clipName);
        return false;
    }
    std::erase_if(playing_, [&](const Playing& p) { return p.name != clipName; });
    if (Playing* p = Find(clipName)) {
        // Full weight and no fade also rescue a clip that was fading out; its time runs on.
        p->weight = 1;
        p->fade = 0;
    } else {
        playing_.push_back(Playing{std::string(clipName), found});
    }
    return true;
}

void Animation::CrossFade(std::string_view clipName, float fadeLength) {
    auto found = GetClip(clipName);
    if (!found) {
        Warn(clipName);
        return;
    }
    if (fadeLength <= 0) {
        Play(clipName);
        return;
    }
    // Weight change per second: a fadeLength of 0.5 gives 2, so a clip at weight 0.4 needs 0.3 s
    // to reach 1.
    float rate = 1.0f / fadeLength;
    for (Playing& p : playing_)
        if (p.name != clipName)
            p.fade = -rate;
    // A clip still fading out turns round from its present weight and does not start again from 0.
    if (Playing* p = Find(clipName)) {
        p->fade = rate;
    } else {
        Playing fresh{std::string(clipName), found};
        fresh.weight = 0;
        fresh.fade = rate;
        playing_.push_back(std::move(fresh));
    }
}

void Animation::Stop() {
    playing_.clear();
}

void Animation::Stop(std::string_view clipName) {
    std::erase_if(playing_, [&](const Playing& p) { return p.name == clipName; });
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return Find(clipName) != nullptr;
}

float Animation::GetTime(std::string_view clipName) const {
    const Playing* p = Find(clipName);
    return p ? static_cast<float>(p->time) : 0.0f;
}

void Animation::Advance(float seconds) {
    if (seconds <= 0 || playing_.empty())
        return;
    std::vector<AnimationEvent> fired;
    for (Playing& p : playing_) {
        double from = p.time;
        // Never wrapped, not even for a looping clip: after 2.5 s of a 1 s loop the time is 2.5.
        p.time += seconds;
        CollectClipEvents(*p.clip, from, p.time, p.fresh, fired);
        p.fresh = false;
        p.weight = std::clamp(p.weight + p.fade * seconds, 0.0f, 1.0f);
        if (p.fade > 0 && p.weight >= 1)
            p.fade = 0;
    }
    // Runs after the events are collected, so those of a clip's last stretch still fire. A weight
    // of 0 ends a clip only while it fades out; one just starting to fade in is kept.
    std::erase_if(playing_, [](const Playing& p) {
        bool ended = !p.clip->isLooping() && p.time >= p.clip->length();
        bool faded = p.fade < 0 && p.weight <= 0;
        return ended || faded;
    });
    // Handlers may start or stop clips, so events are sent once the loop over playing_ is
    // finished. They may also destroy this player, which the reference shows before the next
    // event.
    Ref<Animation> self(this);
    for (const AnimationEvent& e : fired) {
        if (!self)
            return;
        if (GameObject* g = gameObject())
            SendAnimationEvent(*g, e);
    }
}

} // namespace engine
