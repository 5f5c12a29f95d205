// The Desert's power chain and the moon: a chain feeding the moon sends it into its socket when it
// connects, and again at a load after it was connected; a beach gate chain leaves the moon alone.

#include "creature/moon/MoonPositioner_Manager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>

namespace brisal::test {
namespace {

class Puzzle_PowerConnectTest : public EngineTest {
protected:
    /// Each chain under its own name, so that one case's saved completion is not the next one's.
    Puzzle_PowerConnect* Chain(const std::string& name, bool beachGate, bool saved) {
        engine::GameObject* object = engine::GameObject::Create(name);
        if (saved)
            Serializer::OnSave(UniqueID::GetUniqueString(object), true);
        auto* chain = object->AddComponent<Puzzle_PowerConnect>();
        chain->PuzzelBeachGate = beachGate;
        return chain;
    }
    bool Descending() const { return moon_->IsInvoking(engine::Name("DelayAnimation")); }

    void SetUp() override {
        EngineTest::SetUp();
        moon_ = engine::GameObject::Create("MoonManager")->AddComponent<MoonPositioner_Manager>();
    }

    MoonPositioner_Manager* moon_ = nullptr;
};

TEST_F(Puzzle_PowerConnectTest, TheDesertChainSendsTheMoonDownLiveAndAtALoadAfterConnecting) {
    struct Case {
        bool beachGate, saved, live, descends;
    };
    const Case cases[] = {{false, true, false, true}, {false, false, true, true}, {false, false, false, false},
                          {true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.beachGate ? "gate" : "desert") << (c.saved ? " saved" : "")
                                        << (c.live ? " live" : ""));
        moon_->CancelInvoke();
        Puzzle_PowerConnect* chain = Chain("Chain" + std::to_string(&c - cases), c.beachGate, c.saved);
        Frames(1);
        if (c.live)
            chain->OnCompleted();
        EXPECT_EQ(Descending(), c.descends);
        EXPECT_EQ(chain->isComplete, c.saved || c.live);
        engine::DestroyImmediate(chain->gameObject());
    }
}

} // namespace
} // namespace brisal::test
