// Delivery of messages while handlers change the object: an immediate destroy waits until the
// delivery ends, added components join the next delivery, and handler tables fold inherited
// entries with the subclass's own winning. Names written as text at a call site.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;

namespace coretest {

/// Answers "Hit" by journaling "name#id:Hit", then runs its action.
class DeliveryProbe : public engine::Behaviour {
    ENGINE_COMPONENT(DeliveryProbe, engine::Behaviour)
public:
    std::string id;
    // Runs inside Hit, while the delivery is still going on; this is how the tests change the
    // object halfway through. Left empty, Hit only marks the journal.
    std::function<void(DeliveryProbe&)> action;
    static void Reflect(engine::TypeBuilder<DeliveryProbe>& t) {
        t.Handler("Hit", &DeliveryProbe::Hit);
        t.Handler("Speak", &DeliveryProbe::Speak);
    }
    void Hit() {
        // Marked before the action runs, so the journal shows the call ahead of anything the
        // action causes.
        Mark(id + ":Hit");
        if (action)
            action(*this);
    }
    void Speak() { Mark(id + ":base"); }

protected:
    void OnDestroy() override { Mark(id + ":OnDestroy"); }
};
ENGINE_REGISTER_COMPONENT(DeliveryProbe)

/// Declares "Speak" again: its own entry replaces the inherited one; "Hit" stays inherited.
class LoudProbe : public DeliveryProbe {
    ENGINE_COMPONENT(LoudProbe, DeliveryProbe)
public:
    // The entry is matched by the text "Speak", not by C++ overriding: the base method is not
    // virtual and the new one has another name.
    static void Reflect(engine::TypeBuilder<LoudProbe>& t) { t.Handler("Speak", &LoudProbe::SpeakUp); }
    void SpeakUp() { Mark(id + ":loud"); }
};
ENGINE_REGISTER_COMPONENT(LoudProbe)

} // namespace coretest

namespace {

class DeliveryTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        object = GameObject::Create("Target");
        // The probes are added in the order a, b, c, and the expected journals rely on receivers
        // answering in that order.
        for (const char* id : {"a", "b", "c"}) {
            auto* p = object->AddComponent<DeliveryProbe>();
            p->id = id;
            probes.push_back(p);
        }
        // Taking the journal also empties it, so each test sees only its own marks.
        TakeJournal();
    }
    // A plain pointer cannot tell that its object is gone, so tests that destroy something watch
    // it through a Ref.
    GameObject* object = nullptr;
    std::vector<DeliveryProbe*> probes;
};

TEST_F(DeliveryTest, AHandlerDestroyingItsObjectWaitsForTheDeliveryToEnd) {
    // The Ref reads as false once the object is destroyed, which shows both that it outlives the
    // handler and that it is gone after the send.
    Ref<GameObject> alive(object);
    probes[0]->action = [&](DeliveryProbe& self) {
        DestroyImmediate(self.gameObject());
        Mark(alive ? "still there" : "gone");
    };
    object->SendMessage("Hit");
    // The rest of the receivers are passed by, then the object goes before SendMessage returns.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("|a:Hit", "|still there", "|a:OnDestroy", "|b:OnDestroy", "|c:OnDestroy"));
    EXPECT_FALSE(alive);
    // Putting the destroy off is ordinary behaviour and must not be logged as an error.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(DeliveryTest, AComponentAddedByAHandlerJoinsTheNextDelivery) {
    probes[1]->action = [&](DeliveryProbe& self) {
        // Cleared so that the second Hit does not add yet another probe.
        self.action = nullptr;
        auto* added = self.gameObject()->AddComponent<DeliveryProbe>();
        added->id = "d";
    };
    object->SendMessage("Hit");
    EXPECT_THAT(TakeJournal(), ElementsAre("|a:Hit", "|b:Hit", "|c:Hit"));
    object->SendMessage("Hit");
    EXPECT_THAT(TakeJournal(), ElementsAre("|a:Hit", "|b:Hit", "|c:Hit", "|d:Hit"));
}

TEST_F(DeliveryTest, AHandlerRemovingAnotherReceiverSkipsItAndRemovesItAfterwards) {
    Ref<DeliveryProbe> second(probes[1]);
    probes[0]->action = [&](DeliveryProbe& self) {
        self.action = nullptr;
        DestroyImmediate(second.Get());
        Mark(second ? "still there" : "gone");
    };
    object->SendMessage("Hit");
    // The mark of b's OnDestroy comes after c's Hit: the removal waits for the whole delivery, not
    // just for b's turn to pass.
    EXPECT_THAT(TakeJournal(), ElementsAre("|a:Hit", "|still there", "|c:Hit", "|b:OnDestroy"));
    EXPECT_FALSE(second);
    EXPECT_EQ(object->GetComponents<DeliveryProbe>().size(), 2u);
    object->SendMessage("Hit");
    EXPECT_THAT(TakeJournal(), ElementsAre("|a:Hit", "|c:Hit"));
}

// Two deliveries are open when the parent is destroyed: the outer one on the parent, still inside
// a's handler, and the inner one on the child. The end of the inner one must not free the parent,
// since the outer one still has to return through it.
TEST_F(DeliveryTest, DestroyingAnAncestorFromANestedDeliveryWaitsForBoth) {
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(object->transform());
    auto* inner = child->AddComponent<DeliveryProbe>();
    inner->id = "inner";
    Ref<GameObject> alive(object);
    // a sends to the child; the child's handler destroys the parent at once.
    probes[0]->action = [&](DeliveryProbe&) { child->SendMessage("Hit"); };
    inner->action = [&](DeliveryProbe&) { DestroyImmediate(alive.Get()); };
    object->SendMessage("Hit");
    std::vector<std::string> journal = TakeJournal();
    // The first two entries are read by index below. The rest is not compared as a whole, so the
    // order in which parent and child mark OnDestroy stays open.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "|a:Hit");
    EXPECT_EQ(journal[1], "|inner:Hit");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "|b:Hit"), 0) << "the doomed tree hears no more";
    EXPECT_FALSE(alive);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(DeliveryTest, AnimationStyleCallsAndUpwardsDeliveryUseTheSameReceivers) {
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(object->transform());
    child->AddComponent<DeliveryProbe>()->id = "child";
    // The send starts with the child itself and then climbs, and on each object the receivers
    // answer in the order they were added.
    child->SendMessageUpwards("Hit");
    EXPECT_THAT(TakeJournal(), ElementsAre("|child:Hit", "|a:Hit", "|b:Hit", "|c:Hit"));

    int calls = 0;
    // The result tells whether there was any receiver. The callback gets each component with its
    // handler, and Hit takes no parameter, so TakesArgument is false for all three.
    EXPECT_TRUE(object->ForEachReceiver("Hit", [&](Component&, const Handler& h) {
        EXPECT_FALSE(h.TakesArgument());
        ++calls;
    }));
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(object->ForEachReceiver("NobodyHasThis", [&](Component&, const Handler&) { ++calls; }));
}

TEST_F(DeliveryTest, ASubclassOwnHandlerReplacesTheInheritedOne) {
    auto* loud = GameObject::Create("Loud")->AddComponent<LoudProbe>();
    loud->id = "l";
    loud->gameObject()->SendMessage("Speak");
    loud->gameObject()->SendMessage("Hit");
    object->SendMessage("Speak");
    // There is one mark for l's Speak and no "l:base", so the subclass entry replaces the
    // inherited one instead of joining it. Plain probes keep the base handler.
    EXPECT_THAT(TakeJournal(), ElementsAre("|l:loud", "|l:Hit", "|a:base", "|b:base", "|c:base"));
}

TEST(NameTest, TextAtTheSameAddressIsReadAgainWhenItChanges) {
    char buffer[16];
    std::strcpy(buffer, "FirstName");
    // The cast hands Name a plain pointer; TextInArraysIsReadAgainWhenItChanges passes the array
    // itself.
    Name first(static_cast<const char*>(buffer));
    EXPECT_EQ(Name(static_cast<const char*>(buffer)), first);
    // Both texts have nine characters, so neither the address nor the length tells them apart;
    // only the characters do.
    std::strcpy(buffer, "OtherName");
    Name other(static_cast<const char*>(buffer));
    EXPECT_NE(other, first);
    EXPECT_EQ(other.Str(), "OtherName");
    // The same text from another address gives an equal Name.
    EXPECT_EQ(Name(std::string("FirstName")), first);
}

} // namespace

namespace {

TEST_F(DeliveryTest, ManyMessageNamesOnOneObjectEachFindTheirOwnReceivers) {
    // Answers "Ping", which the probes do not, so the two answered names have different receivers
    // on one object.
    auto* single = object->AddComponent<CoreReceiver>();
    TakeJournal();
    // Enough names, most answered by nobody, that their runs share home slots and the table grows
    // while the answered ones are kept.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 40; ++i) {
            object->SendMessage(Name("Unheard" + std::to_string(i)));
            // True for i = 0, 13, 26 and 39, so four times a round and eight in all: eight Pings,
            // and 8 * 3 = 24 marks from Hit. The second round sends names that have all been sent
            // before.
            if (i % 13 == 0) {
                object->SendMessage("Hit");
                object->SendMessage("Ping");
            }
        }
    EXPECT_EQ(single->got, std::vector<std::string>(8, "Ping"));
    EXPECT_EQ(TakeJournal().size(), 8u * 3u) << "each Hit reached all three probes";
}

TEST_F(DeliveryTest, ASingleReceiverMarkedForDestroyIsPassedBy) {
    auto* single = object->AddComponent<CoreReceiver>();
    object->SendMessage("Ping");
    // Destroy only marks the component, so its list can still be read below, but the mark alone
    // must already keep messages away.
    Destroy(single);
    // RequireReceiver turns a send that nobody answers into a logged error, which shows that the
    // marked receiver does not count as one.
    object->SendMessage("Ping", {}, SendMessageOptions::RequireReceiver);
    EXPECT_EQ(single->got, std::vector<std::string>{"Ping"});
    EXPECT_EQ(log_.Count(LogLevel::Error, "SendMessage Ping has no receiver! (object Target)"), 1);
}

} // namespace

namespace {

// An object with one receiver takes the short way once its run is known: the same guards hold.
class SingleReceiverTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        object = GameObject::Create("Single");
        probe = object->AddComponent<DeliveryProbe>();
        probe->id = "only";
        object->SendMessage("Hit"); // the run is built; later sends find it at once
        TakeJournal();
    }
    GameObject* object = nullptr;
    DeliveryProbe* probe = nullptr;
};

TEST_F(SingleReceiverTest, DestroyingItsObjectWaitsForTheDeliveryAndNestedSendsStillArrive) {
    Ref<GameObject> alive(object);
    probe->action = [&](DeliveryProbe& self) {
        self.action = nullptr;
        DestroyImmediate(self.gameObject());
        Mark(alive ? "still there" : "gone");
        self.gameObject()->SendMessage("Speak"); // marked: passed by
    };
    object->SendMessage("Hit");
    EXPECT_THAT(TakeJournal(), ElementsAre("|only:Hit", "|still there", "|only:OnDestroy"));
    EXPECT_FALSE(alive);
    // Both the outer and the nested send have ended, so no delivery may still count as running.
    EXPECT_FALSE(GameObject::AnyDelivery());
}

TEST_F(SingleReceiverTest, AComponentAddedByTheHandlerJoinsTheNextDelivery) {
    probe->action = [&](DeliveryProbe& self) {
        self.action = nullptr;
        self.gameObject()->AddComponent<DeliveryProbe>()->id = "added";
        // This send starts after the new component was added and reaches both, while the Hit
        // around it keeps to the receiver it began with. The new one therefore hears Speak before
        // its first Hit.
        self.gameObject()->SendMessage("Speak"); // from inside: both answer already
    };
    object->SendMessage("Hit");
    object->SendMessage("Hit");
    EXPECT_THAT(TakeJournal(), ElementsAre("|only:Hit", "|only:base", "|added:base", "|only:Hit", "|added:Hit"));
}

TEST_F(SingleReceiverTest, AnArgumentOfTheWrongKindIsReportedOnTheShortWay) {
    auto* receiver = GameObject::Create("Receiver")->AddComponent<CoreReceiver>();
    // The object is new, so this first send builds its run. The second takes the short way with a
    // fitting argument, and the third takes it with a string, which must be reported and not
    // delivered.
    receiver->gameObject()->SendMessage("TakeInt", 1);
    receiver->gameObject()->SendMessage("TakeInt", 2);
    receiver->gameObject()->SendMessage("TakeInt", "three");
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"TakeInt=1", "TakeInt=2"}));
    EXPECT_EQ(log_.Count(LogLevel::Error,
                         "Message TakeInt to Receiver (CoreReceiver): cannot pass a string to a parameter of type int"),
              1);
}

TEST(NameTest, TextInArraysIsReadAgainWhenItChanges) {
    char buffer[16] = "FirstName";
    const Name first(buffer);
    EXPECT_EQ(first.Str(), "FirstName");
    // The shorter text leaves "ame" of the old one behind its terminating zero. The name must end
    // at that zero, not at the end of the array.
    std::strcpy(buffer, "Other");
    EXPECT_EQ(Name(buffer).Str(), "Other");
    // Constant arrays of the same length at one address (a reused stack slot) with other text.
    auto nameOf = [](int which) {
        // Both arrays are gone when the call returns, yet Str() is asked afterwards, so the Name
        // cannot depend on their storage.
        const char a[] = "AlphaName";
        const char b[] = "BravoName";
        return which == 0 ? Name(a) : Name(b);
    };
    // The second round asks for each text again after the other has been read.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(nameOf(0).Str(), "AlphaName");
        EXPECT_EQ(nameOf(1).Str(), "BravoName");
    }
    EXPECT_EQ(Name("Literal"), Name(std::string("Literal")));
    EXPECT_TRUE(Name("").Empty());
}

} // namespace
