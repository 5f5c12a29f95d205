/*
 * Collects life-cycle calls and test markers in one process-wide list of strings, so that a test
 * can compare the order of events with an expected list. CoreRecorder appends a line and then runs
 * its hook, while CoreReceiver keeps what it was sent in its own `got`. The Reflect functions tie
 * strings to members, which lets messages and data reach them by name. The journal, the hook,
 * recordTicks and CoreSingleton::Instance are static and outlive an engine; ResetProbes puts back
 * the first three, and the singleton pointer has to be cleared apart from it.
 */
#include "tests/engine/core/Probes.h"

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"

#include <fmt/format.h>

namespace coretest {

// Built on the first call, so it is ready whatever the order of static initialization; the
// reference lets callers append in place.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> TakeJournal() {
    std::vector<std::string> out = std::move(Journal());
    // A moved-from vector is valid but its contents are unspecified, so the clear is what
    // guarantees an empty journal.
    Journal().clear();
    return out;
}

void Mark(std::string_view marker) {
    Journal().push_back("|" + std::string(marker));
}

std::function<void(CoreRecorder&, std::string_view)> CoreRecorder::hook;
bool CoreRecorder::recordTicks = true;

ENGINE_REGISTER_COMPONENT(CoreRecorder)

void CoreRecorder::Record(std::string_view event) {
    // The line goes in before the hook runs, so whatever the hook causes is journaled after the
    // event that set it off.
    Journal().push_back(gameObject()->name() + ":" + std::string(event));
    if (hook) {
        auto copy = hook; // the hook may replace itself
        copy(*this, event);
    }
}

void CoreRecorder::Update() {
    // Counted ahead of the test, so `updates` goes on while ticks are not recorded. The hook stays
    // silent then too, since Record is what runs it.
    ++updates;
    if (recordTicks)
        Record("Update");
}
void CoreRecorder::LateUpdate() {
    if (recordTicks)
        Record("LateUpdate");
}
void CoreRecorder::FixedUpdate() {
    if (recordTicks)
        Record("FixedUpdate");
}

ENGINE_REGISTER_COMPONENT(CoreIdle)

ENGINE_REGISTER_COMPONENT(CoreReceiver)

void CoreReceiver::Reflect(engine::TypeBuilder<CoreReceiver>& t) {
    t.Handler("Ping", &CoreReceiver::Ping);
    t.Handler("Alpha", &CoreReceiver::Alpha);
    t.Handler("Beta", &CoreReceiver::Beta);
    t.Handler("CancelPing", &CoreReceiver::CancelPing);
    t.Handler("TakeInt", &CoreReceiver::TakeInt);
    t.Handler("TakeFloat", &CoreReceiver::TakeFloat);
    t.Handler("TakeBool", &CoreReceiver::TakeBool);
    t.Handler("TakeString", &CoreReceiver::TakeString);
    t.Handler("TakeVector", &CoreReceiver::TakeVector);
    t.Handler("TakeColor", &CoreReceiver::TakeColor);
    t.Handler("TakeMode", &CoreReceiver::TakeMode);
    t.Handler("TakeReceiver", &CoreReceiver::TakeReceiver);
    t.Handler("TakeObject", &CoreReceiver::TakeObject);
    t.Handler("TakePair", &CoreReceiver::TakePair);
    t.Handler("Vanish", &CoreReceiver::Vanish);
}

void CoreReceiver::TakeFloat(float v) {
    got.push_back(fmt::format("TakeFloat={}", v));
}
void CoreReceiver::TakeVector(engine::Vector3 v) {
    got.push_back(fmt::format("TakeVector={},{},{}", v.x, v.y, v.z));
}
void CoreReceiver::TakeColor(engine::Color c) {
    got.push_back(fmt::format("TakeColor={},{},{},{}", c.r, c.g, c.b, c.a));
}
void CoreReceiver::TakeMode(CoreMode m) {
    got.push_back("TakeMode=" + engine::EnumName(m));
}
void CoreReceiver::TakeReceiver(engine::Ref<CoreReceiver> r) {
    // The parentheses are needed because + binds tighter than ?:. An empty reference gives
    // "TakeReceiver=null".
    got.push_back("TakeReceiver=" + (r ? r->gameObject()->name() : std::string("null")));
}
void CoreReceiver::TakeObject(engine::GameObject* g) {
    got.push_back("TakeObject=" + (g ? g->name() : std::string("null")));
}
void CoreReceiver::TakePair(std::array<CoreMode, 2> p) {
    got.push_back("TakePair=" + engine::EnumName(p[0]) + "," + engine::EnumName(p[1]));
}
void CoreReceiver::Vanish() {
    got.push_back("Vanish");
    // Has to stay last: this component goes with its object, so `got` must not be touched after
    // the call.
    engine::DestroyImmediate(gameObject());
}

ENGINE_REGISTER_COMPONENT(CoreDerivedReceiver)

void CoreSlot::Reflect(engine::StructBuilder<CoreSlot>& s) {
    s.Field("label", &CoreSlot::label);
    s.Field("target", &CoreSlot::target);
}

ENGINE_REGISTER_COMPONENT(CoreFields)

void CoreFields::Reflect(engine::TypeBuilder<CoreFields>& t) {
    t.Field("Count", &CoreFields::Count);
    t.Field("Speed", &CoreFields::Speed);
    t.Field("Flag", &CoreFields::Flag);
    t.Field("Label", &CoreFields::Label);
    t.Field("Mode", &CoreFields::Mode);
    t.Field("Offset", &CoreFields::Offset);
    t.Field("Turn", &CoreFields::Turn);
    t.Field("Tint", &CoreFields::Tint);
    t.Field("Target", &CoreFields::Target);
    t.Field("Partner", &CoreFields::Partner);
    t.Field("Items", &CoreFields::Items);
    t.Field("Slots", &CoreFields::Slots);
    t.Field("Note", &CoreFields::Note);
}

CoreSingleton* CoreSingleton::Instance = nullptr;

ENGINE_REGISTER_COMPONENT(CoreSingleton)

void CoreSingleton::Awake() {
    // The first to awake keeps the place; a second one leaves Instance alone.
    if (!Instance)
        Instance = this;
}

void CoreSingleton::OnDestroy() {
    // A duplicate that is destroyed must not clear the pointer to the first.
    if (Instance == this)
        Instance = nullptr;
}

void ResetProbes() {
    Journal().clear();
    CoreRecorder::hook = nullptr;
    CoreRecorder::recordTicks = true;
}

} // namespace coretest
