#pragma once
// Components the core tests share: a recorder of life-cycle calls (with a hook that lets a test act
// at a given call), a receiver of messages of every argument kind, a component with fields of every
// kind, and a singleton.

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestPaths.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TextAsset;
}

namespace coretest {

/// Lines "object:Event" in call order; tests add "|marker" lines of their own.
std::vector<std::string>& Journal();
/// The journal so far, cleared.
std::vector<std::string> TakeJournal();
void Mark(std::string_view marker);

/// Records every life-cycle call as "object:Event".
class CoreRecorder : public engine::Behaviour {
    ENGINE_COMPONENT(CoreRecorder, engine::Behaviour)
public:
    /// Runs after each recorded call (tests set it to act at, say, Awake); cleared by ResetProbes.
    static std::function<void(CoreRecorder&, std::string_view event)> hook;
    /// When false, Update/LateUpdate/FixedUpdate are not journaled (they still run).
    static bool recordTicks;
    int updates = 0;

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(std::string_view event);
};

/// A component with no per-frame calls.
class CoreIdle : public engine::Behaviour {
    ENGINE_COMPONENT(CoreIdle, engine::Behaviour)
};

ENGINE_ENUM(CoreMode, A, B, C = 5)

/// Answers messages of every argument kind; `got` lists "Handler=value" in call order.
class CoreReceiver : public engine::Behaviour {
    ENGINE_COMPONENT(CoreReceiver, engine::Behaviour)
public:
    std::vector<std::string> got;
    static void Reflect(engine::TypeBuilder<CoreReceiver>& t);

    void Ping() { got.push_back("Ping"); }
    void Alpha() { got.push_back("Alpha"); }
    void Beta() { got.push_back("Beta"); }
    /// Cancels the pending "Ping" calls from inside a call.
    void CancelPing() {
        got.push_back("CancelPing");
        CancelInvoke("Ping");
    }
    void TakeInt(int v) { got.push_back("TakeInt=" + std::to_string(v)); }
    void TakeFloat(float v);
    void TakeBool(bool v) { got.push_back(std::string("TakeBool=") + (v ? "true" : "false")); }
    void TakeString(const std::string& v) { got.push_back("TakeString=" + v); }
    void TakeVector(engine::Vector3 v);
    void TakeColor(engine::Color c);
    void TakeMode(CoreMode m);
    void TakeReceiver(engine::Ref<CoreReceiver> r);
    void TakeObject(engine::GameObject* g);
    void TakePair(std::array<CoreMode, 2> p);
    /// Destroys its own object at once, mid-delivery.
    void Vanish();
};

/// Inherits its parent's handlers without declaring any.
class CoreDerivedReceiver : public CoreReceiver {
    ENGINE_COMPONENT(CoreDerivedReceiver, CoreReceiver)
};

struct CoreSlot {
    std::string label;
    engine::Ref<engine::GameObject> target;
    static void Reflect(engine::StructBuilder<CoreSlot>& s);
};

/// Editor-set fields of every kind the scene data and Instantiate tests need.
class CoreFields : public engine::Behaviour {
    ENGINE_COMPONENT(CoreFields, engine::Behaviour)
public:
    int Count = 1;
    float Speed = 0.5f;
    bool Flag = false;
    std::string Label = "default";
    CoreMode Mode = CoreMode::A;
    engine::Vector3 Offset{0, 0, 0};
    engine::Quaternion Turn{1, 0, 0, 0};
    engine::Color Tint{1, 1, 1, 1};
    engine::Ref<engine::GameObject> Target;
    engine::Ref<CoreFields> Partner;
    std::vector<int> Items;
    std::vector<CoreSlot> Slots;
    std::shared_ptr<engine::TextAsset> Note;
    /// Not an editor field: Instantiate does not copy it.
    int runtimeOnly = 0;
    static void Reflect(engine::TypeBuilder<CoreFields>& t);
};

/// The game's singleton pattern: Instance set in Awake when none, cleared in OnDestroy when it is this.
class CoreSingleton : public engine::Behaviour {
    ENGINE_COMPONENT(CoreSingleton, engine::Behaviour)
public:
    static CoreSingleton* Instance;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Clears the journal and the recorder's hook and flags.
void ResetProbes();

/// A fresh engine per test with the probes reset; `DataEngine` swaps in the core test data folder.
class CoreTest : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        // The probes scene data names, as a folder's registration function lists its types.
        engine::RegisterTypes<CoreRecorder, CoreIdle, CoreReceiver, CoreDerivedReceiver, CoreFields,
                              CoreSingleton>();
        ResetProbes();
        CoreSingleton::Instance = nullptr;
        EngineTest::SetUp();
    }
    void TearDown() override {
        ResetProbes(); // hooks may capture the test's locals, gone by now
        EngineTest::TearDown();
        ResetProbes();
    }
    /// An engine on tests/fixtures/core (build list, scenes, assets of these tests).
    void DataEngine() { MakeEngine({.dataPath = brisal::test::FixtureFolder("core")}); }
};

} // namespace coretest
