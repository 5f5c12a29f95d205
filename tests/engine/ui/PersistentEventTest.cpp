// Calls bound in data and listeners added in code: broken bindings reported once with the object
// and method, fixed arguments and event values, built-in object calls, and copies.

#include "tests/engine/ui/UiTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace engine;

namespace brisal::test {
namespace {

/// Destroys its own object at once when called, then still reads itself.
class UiVanisher : public Component {
    ENGINE_COMPONENT(UiVanisher, Component)
public:
    // Registers the method under the string "Vanish". A call in scene data finds it by that
    // string, so the two must stay in step.
    static void Reflect(TypeBuilder<UiVanisher>& t) { t.Handler("Vanish", &UiVanisher::Vanish); }
    int calls = 0;
    void Vanish() {
        DestroyImmediate(gameObject());
        ++calls; // the object must still be here until the event is through
        seen = gameObject()->name();
    }
    // Static, because the instance is gone by the time the test looks at it. The value outlives a
    // press, so the test clears it first.
    static inline std::string seen;
};
ENGINE_REGISTER_COMPONENT(UiVanisher)

class PersistentEventTest : public UiTest {
protected:
    // The type is registered ahead of the base setup, so it is known before a test builds a scene
    // that names UiVanisher.
    void SetUp() override {
        engine::RegisterTypes<UiVanisher>();
        UiTest::SetUp();
    }
};

// The innermost braces make the component object and the pair around them an array of one:
// {"name": "Menu", "components": [{"type": "UiProbe"}]}.
nlohmann::json Probe() {
    return {{"name", "Menu"}, {"components", {{{"type", "UiProbe"}}}}};
}

// The calls go into the component's own data under the event's name: "Button" and "onClick" give
// {"type": "Button", "onClick": [...]}.
nlohmann::json WithCalls(const char* type, const char* event, nlohmann::json calls) {
    return {{"name", "Widget"}, {"components", {{{"type", type}, {event, std::move(calls)}}}}};
}

TEST_F(PersistentEventTest, ABindingToAMissingMethodIsReportedOnceNamingObjectAndMethod) {
    auto calls = nlohmann::json::parse(R"([
        {"target": "Menu", "component": "UiProbe", "method": "OnPressPlay"},
        {"target": "Menu", "component": "UiProbe", "method": "OnPlay"}])");
    // The second argument is the source name that the error has to quote. The bindings are checked
    // during this call, before any press.
    Build(nlohmann::json::array({Probe(), WithCalls("Button", "onClick", calls)}), "menu.json");
    auto lines = log_.Lines();
    ASSERT_EQ(log_.Count(LogLevel::Error), 1);
    // Takes the last line logged as the error, so the build must log nothing after it.
    const std::string& error = lines.back().text;
    for (const char* part : {"menu.json", "Widget", "onClick[0]", "'Menu (UiProbe)'", "OnPressPlay"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;

    auto* button = Find("Widget")->GetComponent<Button>();
    button->Press();
    button->Press();
    // Two presses with one good call make 2. If the broken call at index 0 stopped the event, this
    // would be 0.
    EXPECT_EQ(Find("Menu")->GetComponent<UiProbe>()->plays, 2) << "the good call still runs";
    EXPECT_EQ(log_.Count(LogLevel::Error), 1) << "nothing more at call time";
}

TEST_F(PersistentEventTest, BrokenTargetsAndComponentsAreReportedAtLoad) {
    struct Case {
        const char* call;
        // A piece of the expected message, not the whole of it.
        const char* why;
    };
    const Case cases[] = {
        {R"({"target": "Nobody", "method": "OnPlay"})", "'Nobody' does not exist"},
        {R"({"target": "Menu", "component": "NoSuchType", "method": "OnPlay"})", "unknown component type"},
        {R"({"target": "Menu", "component": "Button", "method": "OnPlay"})", "no component Button"},
        {R"({"target": "Menu", "method": "OnNothing"})", "no method 'OnNothing'"},
        {R"({"target": "Menu", "component": "GameObject", "method": "Explode"})", "no method 'Explode'"},
        {R"({"method": "OnPlay"})", "needs \"target\""},
        {R"({"target": "Menu", "method": "OnPlay", "argument": {"x": 1}})", "argument must be"},
        // A click passes no value: a method that takes one needs a fixed argument.
        {R"({"target": "Menu", "component": "UiProbe", "method": "OnCount"})",
         "method 'OnCount' takes a value of type int"},
        {R"({"target": "Menu", "component": "GameObject", "method": "SetActive"})", "passes no value"},
    };
    for (const Case& c : cases) {
        // Without this the errors of earlier cases would add up, and the count of 1 would fail
        // from the second case on.
        log_.Clear();
        // Each case builds a Menu and a Widget under the same names, so a new engine keeps Find
        // from meeting those of the case before.
        MakeEngine({});
        auto calls = nlohmann::json::array({nlohmann::json::parse(c.call)});
        Build(nlohmann::json::array({Probe(), WithCalls("Button", "onClick", calls)}));
        // The first count allows a single error in all and the second says that it gives the
        // expected reason, so an extra message for the same call fails too.
        EXPECT_EQ(log_.Count(LogLevel::Error), 1) << c.call;
        EXPECT_EQ(log_.Count(LogLevel::Error, c.why), 1) << c.call;
        Find("Widget")->GetComponent<Button>()->Press();
        EXPECT_EQ(log_.Count(LogLevel::Error), 1) << c.call;
    }
}

// Read from a file's text, a call's keys may repeat: the last value of each counts, and each key
// the call does not know is told once, in the order of the keys.
TEST_F(PersistentEventTest, ACallReadFromTextTakesTheLastOfARepeatedKeyAndTellsUnknownKeysOnce) {
    // Kept as text because a parsed json object holds one value per key, and the repeats would be
    // lost before the loader saw them. The first values (Nobody, OnNothing, Button) cannot be
    // bound while the last (Menu, OnPlay, UiProbe) can, so a loader that took the wrong one would
    // add an error or miss the play.
    const std::string text = R"({"objects": [
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Widget", "components": [{"type": "Button", "onClick": [
        {"zeta": 1, "target": "Nobody", "method": "OnNothing", "component": "Button",
         "target": "Menu", "method": "OnPlay", "alpha": 2, "component": "UiProbe", "zeta": 3}]}]}]})";
    // Starts false, so the assertion below proves that the loader set it.
    bool readable = false;
    auto roots = SceneLoader::BuildSceneText(text, "menu.json", SceneManager::GetActiveScene(), readable);
    ASSERT_TRUE(readable);
    // BuildSceneText hands back the roots, and this test activates them itself before it uses the
    // button.
    for (GameObject* root : roots)
        Eng().Life().Activate(root);
    auto lines = log_.Lines();
    // The three unknown entries in the text (zeta, alpha, zeta) make two errors.
    ASSERT_EQ(log_.Count(LogLevel::Error), 2);
    // In the text zeta stands before alpha, yet alpha is told first: the order is that of the
    // sorted keys, not of their places.
    EXPECT_NE(lines[lines.size() - 2].text.find("unknown key 'alpha' of a call"), std::string::npos);
    EXPECT_NE(lines.back().text.find("unknown key 'zeta' of a call"), std::string::npos);
    EXPECT_NE(lines.back().text.find("onClick[0]"), std::string::npos) << lines.back().text;

    Find("Widget")->GetComponent<Button>()->Press();
    EXPECT_EQ(Find("Menu")->GetComponent<UiProbe>()->plays, 1) << "the last target, component and method";
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

TEST_F(PersistentEventTest, CallsPassTheirFixedArgumentOrTheEventValue) {
    Build(nlohmann::json::parse(R"([
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Check", "components": [{"type": "Toggle", "isOn": false, "onValueChanged": [
          {"target": "Menu", "component": "UiProbe", "method": "OnFlag"},
          {"target": "Menu", "component": "UiProbe", "method": "OnCount", "argument": 7}]}]},
      {"name": "Volume", "components": [{"type": "Slider", "maxValue": 10, "onValueChanged": [
          {"target": "Menu", "method": "OnValue"}]}]},
      {"name": "Close", "components": [{"type": "Button", "onClick": [
          {"target": "Panel", "component": "GameObject", "method": "SetActive", "argument": false},
          {"target": "Menu", "component": "UiProbe", "method": "OnFlag", "argument": "yes"}]}]},
      {"name": "Panel"}])"));
    // The string "yes" bound to OnFlag gives no error at load. That mismatch comes up when the
    // button is pressed.
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    auto* probe = Find("Menu")->GetComponent<UiProbe>();

    // The toggle starts off, so this is a real change and the event carries true. OnFlag has no
    // argument and gets that true; OnCount gets its fixed 7 in place of the event's value.
    Find("Check")->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_EQ(probe->flags, std::vector<bool>{true});
    EXPECT_EQ(probe->counts, std::vector<int>{7});
    // The call names no component and still reaches OnValue on Menu's UiProbe, with the slider's
    // new value.
    Find("Volume")->GetComponent<Slider>()->SetValue(2.5f);
    EXPECT_EQ(probe->values, std::vector<float>{2.5f});

    Find("Close")->GetComponent<Button>()->Press();
    // Find passes over inactive objects, so null here means that SetActive received its fixed
    // false.
    EXPECT_FALSE(Find("Panel")) << "the built-in object call deactivated it";
    EXPECT_EQ(log_.Count(LogLevel::Error, "cannot pass a string to a parameter of type bool"), 1);
    EXPECT_NE(log_.Lines().back().text.find("OnFlag"), std::string::npos) << log_.Lines().back().text;
    Find("Close")->GetComponent<Button>()->Press();
    EXPECT_EQ(log_.Count(LogLevel::Error), 1) << "a mismatched call is reported once, then skipped";
    // The one entry is the toggle's from above; neither press brought "yes" through to OnFlag.
    EXPECT_EQ(probe->flags.size(), 1u);
}

TEST_F(PersistentEventTest, ACallThatDestroysTheWidgetsObjectAtOnceWaitsForTheEventToEnd) {
    // The widget, its event and the called component all live on the object that goes.
    Build(nlohmann::json::parse(R"([
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Self", "components": [{"type": "UiVanisher"}, {"type": "Button", "onClick": [
          {"target": "Self", "component": "UiVanisher", "method": "Vanish"},
          {"target": "Menu", "component": "UiProbe", "method": "OnPlay"}]}]}])"));
    // This pointer must not be used once Press has returned, as the button goes with its object.
    // The checks after it read Menu, the static and the local count instead.
    auto* button = Find("Self")->GetComponent<Button>();
    int listened = 0;
    button->onClick.AddListener([&] { ++listened; });
    UiVanisher::seen.clear();
    button->Press();
    // The name is stored after the DestroyImmediate call, so it matches only if the object could
    // still be read then.
    EXPECT_EQ(UiVanisher::seen, "Self");
    EXPECT_EQ(Find("Menu")->GetComponent<UiProbe>()->plays, 1) << "the rest of the event still runs";
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(GameObject::Find("Self"), nullptr) << "gone once the event is through";
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PersistentEventTest, CodeListenersRunAfterBoundCallsAndCanBeRemoved) {
    Build(nlohmann::json::array({Probe(), WithCalls("Button", "onClick", nlohmann::json::parse(R"([
        {"target": "Menu", "component": "UiProbe", "method": "OnPlay"}])"))}));
    auto* button = Find("Widget")->GetComponent<Button>();
    auto* probe = Find("Menu")->GetComponent<UiProbe>();
    std::vector<std::string> order;
    // The listener notes plays as it stands when it runs, so "first:1" shows that the bound OnPlay
    // came before it; "first:0" would mean the reverse.
    ListenerId first =
        button->onClick.AddListener([&] { order.push_back("first:" + std::to_string(probe->plays)); });
    button->onClick.AddListener([&] { order.push_back("second"); });
    button->Press();
    EXPECT_EQ(order, (std::vector<std::string>{"first:1", "second"}));
    button->onClick.RemoveListener(first);
    button->Press();
    EXPECT_EQ(order.back(), "second");
    // The second press added one entry, which leaves first:1, second, second. The third press,
    // with no listeners left, must add none.
    EXPECT_EQ(order.size(), 3u);
    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(probe->plays, 3) << "removing listeners keeps the calls bound in data";

    // A call added in code to a method that does not exist is reported at its first call only.
    PersistentCall call;
    // Filled in by hand, this call does not go through the scene loader, so its missing method
    // comes to light at a press and not at load.
    call.target = Find("Menu");
    call.targetPath = "Menu";
    call.method = Name("OnMissing");
    button->onClick.persistent.Add(call);
    button->Press();
    button->Press();
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Menu' has no method 'OnMissing'"), 1);
}

TEST_F(PersistentEventTest, ACopyCallsIntoItselfAndLeavesCodeListenersBehind) {
    auto roots = Build(nlohmann::json::parse(R"([
      {"name": "Menu", "components": [{"type": "UiProbe"}], "children": [
        {"name": "Go", "components": [{"type": "Button", "onClick": [
            {"target": "Menu", "component": "UiProbe", "method": "OnPlay"}]}]}]}])"));
    auto* original = roots[0]->GetComponent<UiProbe>();
    int listened = 0;
    roots[0]->transform()->Find("Go")->gameObject()->GetComponent<Button>()->onClick.AddListener(
        [&] { ++listened; });
    GameObject* copy = Instantiate(roots[0]);
    // Walks down from the copy, since the scene now holds two objects named Menu and two named Go,
    // and a search by name could give the original's.
    auto* copyButton = copy->transform()->Find("Go")->gameObject()->GetComponent<Button>();
    copyButton->Press();
    // Both roots answer to the target "Menu", but the copied call has to point at the copy's own
    // probe, so the original stays at 0.
    EXPECT_EQ(copy->GetComponent<UiProbe>()->plays, 1);
    EXPECT_EQ(original->plays, 0);
    EXPECT_EQ(listened, 0);
    // Calls bound in data are not part of this count: the copied button has just run OnPlay and
    // still reports 0.
    EXPECT_EQ(copyButton->onClick.ListenerCount(), 0);
}

} // namespace
} // namespace brisal::test
