// Messages by name: SendMessage and BroadcastMessage, required receivers, argument conversions.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class MessagesTest : public CoreTest {
protected:
    // parent (receiver) -> child (receiver) -> grandchild (receiver); parent also has a second receiver.
    void SetUp() override {
        CoreTest::SetUp();
        parent = GameObject::Create("Parent");
        parentA = parent->AddComponent<CoreReceiver>();
        // A second component of the same type on one object, so a delivery that stops at the first
        // match shows up as an empty parentB.
        parentB = parent->AddComponent<CoreReceiver>();
        child = GameObject::Create("Child");
        child->transform()->SetParent(parent->transform());
        childR = child->AddComponent<CoreReceiver>();
        grandchild = GameObject::Create("Grandchild");
        grandchild->transform()->SetParent(child->transform());
        grandchildR = grandchild->AddComponent<CoreReceiver>();
    }
    // Plain pointers that don't keep their objects alive. A test whose message destroys an object
    // must not read them afterwards; it looks the object up by name instead.
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* grandchild = nullptr;
    CoreReceiver* parentA = nullptr;
    CoreReceiver* parentB = nullptr;
    CoreReceiver* childR = nullptr;
    CoreReceiver* grandchildR = nullptr;
};

TEST_F(MessagesTest, SendReachesEveryComponentOfOneObject) {
    parent->SendMessage("Ping");
    EXPECT_THAT(parentA->got, ElementsAre("Ping"));
    EXPECT_THAT(parentB->got, ElementsAre("Ping"));
    // The child is active and has a handler for the message, so its empty list shows that
    // SendMessage doesn't go down the hierarchy.
    EXPECT_THAT(childR->got, IsEmpty());
}

TEST_F(MessagesTest, BroadcastReachesActiveDescendants) {
    parent->BroadcastMessage("Ping");
    EXPECT_THAT(parentA->got, ElementsAre("Ping"));
    EXPECT_THAT(childR->got, ElementsAre("Ping"));
    EXPECT_THAT(grandchildR->got, ElementsAre("Ping"));

    // Only the child is switched off. The grandchild is left out because of its parent, so both
    // stay at one message while the parent goes to two.
    child->SetActive(false);
    parent->BroadcastMessage("Ping");
    EXPECT_EQ(childR->got.size(), 1u) << "inactive objects and their children are skipped";
    EXPECT_EQ(grandchildR->got.size(), 1u);
    EXPECT_EQ(parentA->got.size(), 2u);
}

/// Answers "Outer" by broadcasting "Inner" from its own object, inside the outer broadcast.
class CoreRelay : public Component {
    ENGINE_COMPONENT(CoreRelay, Component)
public:
    static void Reflect(TypeBuilder<CoreRelay>& t) {
        // Ties the message name to the method; the string here is what SendMessage and
        // BroadcastMessage are given.
        t.Handler("Outer", &CoreRelay::Outer);
        t.Handler("Inner", &CoreRelay::Inner);
    }
    // One list shared by all relays, because the test checks the order of calls across objects.
    // Being static, it outlives each test and has to be cleared before use.
    static inline std::vector<std::string> heard;
    void Outer() {
        // Written before the inner broadcast starts, so an object's "Outer" entry comes ahead of
        // the "Inner" entries it causes.
        heard.push_back("Outer@" + gameObject()->name());
        if (relays)
            gameObject()->BroadcastMessage("Inner");
    }
    void Inner() { heard.push_back("Inner@" + gameObject()->name()); }
    // Set before the broadcast on the objects that should answer; a relay left at false only
    // records what it hears.
    bool relays = false;
};
ENGINE_REGISTER_COMPONENT(CoreRelay)

TEST_F(MessagesTest, ABroadcastInsideABroadcastKeepsBothTargetLists) {
    // The outer targets are Parent, Child and Grandchild. Parent only records. Child records, then
    // its inner broadcast reaches Child and Grandchild. The outer one must then resume at
    // Grandchild, whose own inner broadcast reaches just itself: three outer and three inner
    // entries. If the inner broadcast overwrote the outer target list, the last two entries would
    // go wrong.
    parent->AddComponent<CoreRelay>();
    child->AddComponent<CoreRelay>()->relays = true;
    grandchild->AddComponent<CoreRelay>()->relays = true;
    CoreRelay::heard.clear();
    parent->BroadcastMessage("Outer");
    EXPECT_THAT(CoreRelay::heard, ElementsAre("Outer@Parent", "Outer@Child", "Inner@Child", "Inner@Grandchild",
                                              "Outer@Grandchild", "Inner@Grandchild"));
    CoreRelay::heard.clear();
    parent->BroadcastMessage("Outer"); // the kept lists start empty again
    // Targets left over from the first round would push this above six.
    EXPECT_EQ(CoreRelay::heard.size(), 6u);
}

TEST_F(MessagesTest, InactiveObjectsGetNoMessages) {
    parent->SetActive(false);
    // The child was not switched off itself; being under an inactive parent is enough to keep even
    // a direct send from arriving.
    child->SendMessage("Ping");
    parent->BroadcastMessage("Ping");
    EXPECT_THAT(childR->got, IsEmpty());
    EXPECT_THAT(parentA->got, IsEmpty());
}

TEST_F(MessagesTest, DisabledComponentsStillAnswer) {
    // Disabling a component is not the same as deactivating its object: only the latter stops
    // messages.
    childR->SetEnabled(false);
    child->SendMessage("Ping");
    EXPECT_THAT(childR->got, ElementsAre("Ping"));
}

TEST_F(MessagesTest, ComponentSendsThroughItsObject) {
    // The send stays on the child's own object, while the broadcast also goes to the grandchild.
    // That is why "TakeInt=4" appears in the first list only.
    childR->SendMessage("TakeInt", 4);
    childR->BroadcastMessage("Ping");
    EXPECT_THAT(childR->got, ElementsAre("TakeInt=4", "Ping"));
    EXPECT_THAT(grandchildR->got, ElementsAre("Ping"));
}

TEST_F(MessagesTest, RequiredReceiverMissingLogsMessageAndObject) {
    // The empty braces stand for a message without an argument; they are needed to reach the
    // options parameter.
    child->SendMessage("NobodyHasThis", {}, SendMessageOptions::RequireReceiver);
    EXPECT_EQ(log_.Count(LogLevel::Error, "NobodyHasThis"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Child"), 1);

    parent->BroadcastMessage("NorThis", {}, SendMessageOptions::RequireReceiver);
    EXPECT_EQ(log_.Count(LogLevel::Error, "NorThis"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Parent"), 1);

    // Neither call may add an error: the first doesn't require a receiver, and the second finds
    // one. The total stays at the two logged above.
    child->SendMessage("NobodyHasThis");
    parent->BroadcastMessage("Ping", {}, SendMessageOptions::RequireReceiver);
    EXPECT_EQ(log_.Count(LogLevel::Error), 2) << "no receiver needed, or one was found";
}

TEST_F(MessagesTest, InheritedHandlersAnswer) {
    auto* derived = GameObject::Create("Derived")->AddComponent<CoreDerivedReceiver>();
    // The handler is looked up for a component made as the derived type, and the one that answers
    // comes from its base.
    derived->gameObject()->SendMessage("TakeInt", 2);
    EXPECT_THAT(derived->got, ElementsAre("TakeInt=2"));
}

TEST_F(MessagesTest, HandlerDestroyingItsObjectEndsTheDelivery) {
    // The first receiver destroys the object at once; the second must not be reached through freed memory.
    child->AddComponent<CoreReceiver>();
    // From here on child, childR, grandchild and grandchildR may dangle, so the checks below go by
    // name. The grandchild must be gone too, since destroying an object takes its children with
    // it.
    child->SendMessage("Vanish");
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(GameObject::Find("Grandchild"), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// --- argument conversions ---------------------------------------------------------------------

struct ConversionCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* message;
    // A function rather than a ready value, because some arguments refer to the receiver or its
    // object, which exist only once the test has started.
    std::function<Value(CoreReceiver* self)> arg;
    const char* expected; // what the handler saw, "" when it must not be called
    const char* error;    // a fragment of the logged error, "" when none
};

// A row expects either a handled message or an error, not both. Accepted conversions include int
// to float, bool or enum; refused ones include float to int and string to int. The same missing
// argument is a null for a reference parameter but an error for a Vector3.
const ConversionCase kConversions[] = {
    {"ZeroParameterHandlerIgnoresTheArgument", "Ping", [](CoreReceiver*) { return Value(5); }, "Ping", ""},
    {"Int", "TakeInt", [](CoreReceiver*) { return Value(-3); }, "TakeInt=-3", ""},
    {"IntToFloat", "TakeFloat", [](CoreReceiver*) { return Value(2); }, "TakeFloat=2", ""},
    {"Float", "TakeFloat", [](CoreReceiver*) { return Value(2.5f); }, "TakeFloat=2.5", ""},
    {"DoubleIsAFloat", "TakeFloat", [](CoreReceiver*) { return Value(0.25); }, "TakeFloat=0.25", ""},
    {"Bool", "TakeBool", [](CoreReceiver*) { return Value(true); }, "TakeBool=true", ""},
    {"IntToBool", "TakeBool", [](CoreReceiver*) { return Value(0); }, "TakeBool=false", ""},
    {"String", "TakeString", [](CoreReceiver*) { return Value("hello"); }, "TakeString=hello", ""},
    {"LongStringCopied", "TakeString",
     [](CoreReceiver*) {
         Value v(std::string("a text longer than the value keeps inline"));
         Value copy = v; // the copy must own its text: the original goes first
         return copy;
     },
     "TakeString=a text longer than the value keeps inline", ""},
    {"Vector3", "TakeVector", [](CoreReceiver*) { return Value(Vector3(1, 2, 3)); }, "TakeVector=1,2,3", ""},
    {"Color", "TakeColor", [](CoreReceiver*) { return Value(Color(1, 0, 0.5f, 1)); }, "TakeColor=1,0,0.5,1",
     ""},
    {"Enum", "TakeMode", [](CoreReceiver*) { return Value(CoreMode::C); }, "TakeMode=C", ""},
    {"IntToEnum", "TakeMode", [](CoreReceiver*) { return Value(1); }, "TakeMode=B", ""},
    {"EnumPair", "TakePair",
     [](CoreReceiver*) {
         // Two enum values travel as one argument, and the handler must see them in the same
         // order.
         return Value(std::array<CoreMode, 2>{CoreMode::B, CoreMode::C});
     },
     "TakePair=B,C", ""},
    {"ComponentRef", "TakeReceiver", [](CoreReceiver* self) { return Value(Ref<CoreReceiver>(self)); },
     "TakeReceiver=Target", ""},
    {"NoArgumentIsANullRef", "TakeReceiver", [](CoreReceiver*) { return Value(); }, "TakeReceiver=null", ""},
    {"ObjectPointer", "TakeObject", [](CoreReceiver* self) { return Value(self->gameObject()); },
     "TakeObject=Target", ""},
    {"ComponentToItsObjectIsRefused", "TakeObject", [](CoreReceiver* self) { return Value(self); }, "",
     "cannot pass"},
    {"StringToInt", "TakeInt", [](CoreReceiver*) { return Value("7"); }, "",
     "cannot pass a string to a parameter of type int"},
    {"FloatToIntIsRefused", "TakeInt", [](CoreReceiver*) { return Value(1.5f); }, "",
     "cannot pass a float to a parameter of type int"},
    {"MissingArgument", "TakeVector", [](CoreReceiver*) { return Value(); }, "",
     "cannot pass a none to a parameter of type Vector3"},
    {"WrongComponentType", "TakeReceiver",
     [](CoreReceiver* self) { return Value(static_cast<Object*>(self->transform())); }, "", "cannot pass"},
};

// CoreTest is already a gtest fixture, so the parameter comes in through the interface class;
// TestWithParam would bring a second Test base.
class MessageConversion : public CoreTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(MessageConversion, ConvertsOrLogs) {
    const ConversionCase& c = GetParam();
    // The name matters: rows that pass a reference expect "Target" in the handler's text, and the
    // error checks look for it in the log.
    GameObject* target = GameObject::Create("Target");
    auto* receiver = target->AddComponent<CoreReceiver>();
    target->SendMessage(c.message, c.arg(receiver));
    // Looks at the first character, so a row must use "" and not a null pointer for "must not be
    // called".
    if (*c.expected)
        EXPECT_THAT(receiver->got, ElementsAre(c.expected));
    else
        EXPECT_THAT(receiver->got, IsEmpty());
    if (*c.error) {
        EXPECT_EQ(log_.Count(LogLevel::Error, c.error), 1) << "logged: " << log_.Lines().size() << " lines";
        // Each fragment is counted on its own and must match exactly one error line, so a second
        // error repeating the message or object name fails the row too.
        EXPECT_EQ(log_.Count(LogLevel::Error, c.message), 1) << "the error names the message";
        EXPECT_EQ(log_.Count(LogLevel::Error, "Target"), 1) << "and the object";
    } else {
        // A conversion that succeeds must also be silent, so a handler that ran but left an error
        // behind still fails.
        EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    }
}

// Names each test after its row, so the "Int" case runs as
// Table/MessageConversion.ConvertsOrLogs/Int instead of under an index that shifts when rows are
// added.
INSTANTIATE_TEST_SUITE_P(Table, MessageConversion, ::testing::ValuesIn(kConversions),
                         [](const ::testing::TestParamInfo<ConversionCase>& p) { return p.param.name; });

} // namespace
