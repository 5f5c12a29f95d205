#pragma once
// Plays one layer of an animator controller: the current state and its clock, the blend into the
// next state, transitions on conditions and exit times, and Play requests. It calls nothing
// itself: state entries, exits and clip events are written as notes for the animator to pass on
// once the step is over, so scripts answering them cannot pull the layer out from under a step.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/animation/AnimatorStateInfo.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class AnimatorLayerPlayer {
public:
    /// Something that happened during a step.
    struct Note {
        enum class Kind { Enter, Exit, Event };
        /// What happened.
        Kind kind = Kind::Enter;
        /// The layer's index in its controller.
        int layer = 0;
        /// The state entered or left (the state whose clip fired the event).
        int state = -1;
        /// The state at that moment.
        AnimatorStateInfo info;
        /// The clip event, for Kind::Event.
        AnimationEvent event;
    };

    /// Transitions one layer may take in one step; the rest of a step's time is dropped after that, so a
    /// machine whose states lead round in a circle at a huge speed cannot stall the frame.
    static constexpr int kMaxTransitionsPerStep = 64;

    /// Starts `layer` (index `layerIndex`) over in its default state at time 0; its entry is reported by
    /// the next step. A null layer plays nothing.
    void Reset(const AnimatorControllerLayer* layer, int layerIndex);
    /// Jumps to `state` at the next step, at `normalizedTime` (not finite: from the start, or nothing
    /// when that state already plays).
    void RequestPlay(int state, float normalizedTime);
    /// Moves the layer on by `seconds` of animator time; false when the transition cap cut it short.
    bool Advance(double seconds, AnimatorParameters& parameters, std::vector<Note>& notes) {
        if (!Coasts(parameters))
            return Run(seconds, parameters, notes);
        Coast(seconds);
        return true;
    }

    /// True when a step can only run the current state's clock on: no Play or entry waits, no
    /// blend runs, no transition can be ready (Settled) and the state's clip fires no events.
    /// Most layers stand so most frames: an idle loop whose parameters nobody changes.
    bool Coasts(const AnimatorParameters& parameters) const {
        const AnimatorState* s = Standing(parameters);
        return s && (!s->clip || s->clip->events().empty());
    }
    /// Coasts, and the state's clip has no curves either: a step changes the clock alone.
    bool Idles(const AnimatorParameters& parameters) const {
        const AnimatorState* s = Standing(parameters);
        return s && (!s->clip || (s->clip->events().empty() && s->clip->curves().empty()));
    }
    /// The step of a layer that Coasts: what Run's Step of the current state does then, the
    /// same sum of the same numbers.
    void Coast(double seconds) { CoastIn(layer_->states[static_cast<size_t>(current_.state)], seconds); }
    /// Coast when the layer Idles, the state looked up once for both; false, and nothing
    /// changed, when it does not.
    bool CoastIfIdle(double seconds, const AnimatorParameters& parameters) {
        const AnimatorState* s = Standing(parameters);
        if (!s || (s->clip && (!s->clip->events().empty() || !s->clip->curves().empty())))
            return false;
        CoastIn(*s, seconds);
        return true;
    }
    /// The state that counts as current (the source while a blend runs); empty info when none.
    AnimatorStateInfo CurrentInfo() const { return Info(current_); }
    /// The state being blended into; empty info when no blend runs.
    AnimatorStateInfo NextInfo() const { return transitioning_ ? Info(next_) : AnimatorStateInfo{}; }
    /// The current state's data, or null.
    const AnimatorState* CurrentState() const { return StateOf(current_); }
    /// The data of the state being blended into, or null.
    const AnimatorState* NextState() const { return transitioning_ ? StateOf(next_) : nullptr; }
    /// True while a blend into the next state runs.
    bool InTransition() const { return transitioning_; }
    /// Seconds of clip time the current state has played (unwrapped: ClipPosition wraps it).
    double CurrentTime() const { return current_.time; }

private:
    struct Clock {
        int state = -1;
        double time = 0;   // seconds of clip time in the state
        bool fresh = true; // no time has passed since it was entered
    };

    static double Rate(const AnimatorState& s) { return s.speed > 0 ? s.speed : 0.0; }
    /// Coast's step in the current state `s`.
    void CoastIn(const AnimatorState& s, double seconds) {
        const double dt = std::max(0.0, seconds) * Rate(s);
        if (dt <= 0)
            return;
        current_.time += dt;
        current_.fresh = false;
    }
    const AnimatorState* StateOf(const Clock& c) const {
        return layer_ && c.state >= 0 ? &layer_->states[static_cast<size_t>(c.state)] : nullptr;
    }
    /// The current state while no Play or entry waits, no blend runs and no transition can be
    /// ready; null otherwise.
    const AnimatorState* Standing(const AnimatorParameters& parameters) const {
        if (play_ || entryPending_ || transitioning_ || !Settled(parameters))
            return nullptr;
        return &layer_->states[static_cast<size_t>(current_.state)];
    }
    /// Advance of a layer that may do more than run its clock on.
    bool Run(double seconds, AnimatorParameters& parameters, std::vector<Note>& notes);
    AnimatorStateInfo Info(const Clock& c) const;
    double Normalized(const Clock& c) const;
    void Step(Clock& c, double seconds, std::vector<Note>& notes);
    void Report(Note::Kind kind, const Clock& c, std::vector<Note>& notes) const;
    int Destination(const AnimatorTransition& t) const;
    bool Eligible(const AnimatorTransition& t, const AnimatorParameters& parameters) const;
    bool ExitReachedNow(const AnimatorTransition& t) const;
    /// The first transition ready now, or -1; notes when no transition's conditions held at all.
    int FindReady(const AnimatorParameters& parameters);
    /// True while no transition's conditions can hold: neither the parameters nor the state
    /// changed since FindReady found none did, so no transition is ready, now or at an exit time.
    bool Settled(const AnimatorParameters& parameters) const {
        return settled_.known && settled_.revision == parameters.revision() && settled_.state == current_.state;
    }
    /// The exit-time transition whose exit comes first, and the animator seconds until it; -1 if none.
    int NextExit(const AnimatorParameters& parameters, double& wait) const;
    void Begin(int transition, AnimatorParameters& parameters, std::vector<Note>& notes);
    void ApplyPlay(std::vector<Note>& notes);

    const AnimatorControllerLayer* layer_ = nullptr;
    int layerIndex_ = 0;
    Clock current_;
    Clock next_;
    bool transitioning_ = false;
    double blendElapsed_ = 0;
    double blendDuration_ = 0;
    bool entryPending_ = false;
    struct PlayRequest {
        int state;
        float normalizedTime;
    };
    std::optional<PlayRequest> play_;
    // What the finding that no conditions held was made with.
    struct SettledAt {
        std::uint64_t revision = 0;
        int state = -1;
        bool known = false;
    };
    SettledAt settled_;
};

} // namespace engine
