// Reduze's walks with his agent as the persistent root ships it (data/assets/DontDestroyOnLoad.json)
// instead of the fixture's own: each scripted walk ends in its turn and its "OnTriggerAbility", and
// each pointer walk ends standing. An agent that stops short of the arrival radius leaves Reduze
// `Moving` where he stands, and the message to the ability watchdog.

#include "tests/characters/movement/MovementFixture.h"

#include "engine/core/Reflection.h"

#include <fstream>

namespace brisal::test {

// Counts the "OnTriggerAbility" messages its object hears.
class ArrivalProbe : public engine::Behaviour {
    ENGINE_COMPONENT(ArrivalProbe, engine::Behaviour)
public:
    int calls = 0;
    static void Reflect(engine::TypeBuilder<ArrivalProbe>& t) {
        t.Handler("OnTriggerAbility", &ArrivalProbe::OnTriggerAbility);
    }

private:
    void OnTriggerAbility(engine::Component*) { ++calls; }
};
ENGINE_REGISTER_COMPONENT(ArrivalProbe)

namespace {

using engine::QuaternionMath;
using engine::Vector3;

// Reads one component's fields from data that references nothing.
class PlainFields : public engine::ReadContext {
public:
    void Error(std::string_view message) override { ADD_FAILURE() << field << ": " << message; }
    void Defer(std::function<void()> fixup) override { fixup(); }
    engine::GameObject* FindObject(std::string_view) override { return nullptr; }
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view) override { return nullptr; }
};

// The node at `path` ("CharacterHolder/Reduze") below `node`; null when absent.
const nlohmann::json* Node(const nlohmann::json& node, std::string_view path) {
    if (path.empty())
        return &node;
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const auto children = node.find("children");
    if (children == node.end())
        return nullptr;
    for (const nlohmann::json& child : *children)
        if (child.value("name", "") == name)
            return Node(child, slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1));
    return nullptr;
}

class ShippedAgentTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        std::ifstream file(DataFolder() + "/assets/DontDestroyOnLoad.json");
        const nlohmann::json root = nlohmann::json::parse(file)["root"];
        const nlohmann::json* reduze = Node(root, "CharacterHolder/Reduze");
        ASSERT_NE(reduze, nullptr);
        const nlohmann::json* shipped = nullptr;
        for (const nlohmann::json& component : (*reduze)["components"])
            if (component.value("type", "") == "NavMeshAgent")
                shipped = &component;
        ASSERT_NE(shipped, nullptr);
        // Every field as shipped: the engine's defaults, then what the data sets.
        const engine::TypeInfo& type = agent_->TypeOf();
        const std::unique_ptr<engine::Component> fresh = type.Create();
        PlainFields context;
        for (const auto& [key, value] : shipped->items()) {
            if (key == "type")
                continue;
            const engine::FieldInfo* field = type.FindField(key);
            ASSERT_NE(field, nullptr) << key;
            context.field = key;
            field->read(value, *fresh, context);
        }
        for (const engine::FieldInfo* field : type.AllFields())
            field->copy(*fresh, *agent_);
    }
    // Along the ground: the mesh lies a little above the ground's colliders.
    static float FlatDistance(Vector3 a, Vector3 b) {
        return glm::distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
    }
};

TEST_F(ShippedAgentTest, EveryScriptedWalkEndsInItsTurnAndItsMessage) {
    struct Case {
        Vector3 mark;
        float yaw;
    };
    // Walked and run, straight and at an angle, from where the walk before ended.
    const Case cases[] = {
        {{-10, 0, -4}, 90},        {{-3, 0, -4}, 180},     {{-3, 0, 9.5f}, 0},
        {{-14.3f, 0, -2.7f}, 270}, {{0.7f, 0, 12.1f}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mark.x << ", " << c.mark.z);
        engine::GameObject* lever = engine::GameObject::Create("Lever");
        auto* probe = lever->AddComponent<ArrivalProbe>();
        movement_->SetGroundDestination(c.mark, QuaternionMath::Euler(0, c.yaw, 0), false);
        movement_->abilityObject = probe;
        hub_->CurrentCharacterState = E_CharacterStates::UsingAbility;
        // The longest walk and its half-second turn take less than 4 s.
        ASSERT_TRUE(Eng().RunUntil([&] { return probe->calls > 0; }, 8 * 60));
        EXPECT_LT(FlatDistance(Position(), c.mark), 0.1f);
        EXPECT_NEAR(
            QuaternionMath::Angle(reduze_->transform()->rotation(), QuaternionMath::Euler(0, c.yaw, 0)), 0.0f,
            0.01f);
        EXPECT_FALSE(movement_->overrideRotation);
        engine::Destroy(lever);
    }
}

TEST_F(ShippedAgentTest, EveryPointerWalkEndsStandingAtItsPoint) {
    const Vector3 points[] = {
        {-4, 0, -10}, {-4, 0, 8}, {-13.6f, 0, 2.2f}, {1.3f, 0, -7.9f}, {-0.4f, 0, 14.7f}};
    for (const Vector3& point : points) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.z);
        // What a click hands over: the path the pointer previewed and the point it hit.
        engine::NavMeshPath path;
        ASSERT_TRUE(agent_->CalculatePath(point, path));
        movement_->SetGroundDestination(path, point);
        ASSERT_EQ(State(), E_CharacterStates::Moving);
        Frames(2); // under way
        ASSERT_TRUE(Eng().RunUntil([&] { return agent_->velocity() == Vector3(0.0f); }, 8 * 60));
        Frames(2);
        EXPECT_LT(FlatDistance(Position(), point), 0.1f);
        EXPECT_EQ(State(), E_CharacterStates::Idle);
    }
}

} // namespace
} // namespace brisal::test
