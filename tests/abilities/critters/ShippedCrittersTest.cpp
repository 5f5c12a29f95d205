// The shipped Meadows idle script, played as the brisal program plays an input script, from the
// stores of its flow (Meadows, Rovuza met): the traced bison's destinations keep coming, every group's
// census (a debug line, seen by the capture though not printed) finds all its agents on the mesh,
// every group's animals roam, and nothing is logged as an error.

#include "abilities/critters/CritterBehaviour.h"
#include "abilities/critters/CritterController.h"
#include "abilities/herds/Beaver_Behaviour.h"
#include "abilities/herds/Beaver_Controller.h"
#include "abilities/herds/Critter_Lizard.h"
#include "abilities/herds/GeneralCritter_Behaviour.h"
#include "abilities/herds/GeneralCritter_Controller.h"
#include "abilities/herds/Lizard_Controller.h"
#include "abilities/herds/Sheep_Behaviour.h"
#include "abilities/herds/Sheep_Controller.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brisal::test {
namespace {

class ShippedCrittersTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-idle"); }
};

// The animals a group's controller set up, by the controller on its object.
template <class Controller, class Member>
std::vector<engine::GameObject*> Members(const engine::GameObject& group,
                                         std::vector<engine::Ref<Member>> Controller::*list) {
    std::vector<engine::GameObject*> members;
    if (const Controller* controller = group.GetComponent<Controller>())
        for (const engine::Ref<Member>& member : controller->*list)
            if (member)
                members.push_back(member->gameObject());
    return members;
}

TEST_F(ShippedCrittersTest, TheIdleScriptKeepsTheHerdsRoamingOnTheirMesh) {
    using Lister = std::function<std::vector<engine::GameObject*>(const engine::GameObject&)>;
    const std::map<std::string, Lister> groups = {
        {"CritterGroup", [](auto& g) { return Members(g, &CritterController::CritterList); }},
        {"CritterPack", [](auto& g) { return Members(g, &CritterController::CritterList); }},
        {"SheepHerd", [](auto& g) { return Members(g, &Sheep_Controller::finalSheepList); }},
        {"BeaverColony", [](auto& g) { return Members(g, &Beaver_Controller::finalSheepList); }},
        {"LizardGroup", [](auto& g) { return Members(g, &Lizard_Controller::finalLizardList); }},
        {"BisonHerd", [](auto& g) { return Members(g, &GeneralCritter_Controller::finalCritterList); }},
    };
    // How far each animal has come from where it stood when its group was first seen.
    struct Travel {
        engine::Ref<engine::GameObject> animal;
        engine::Vector3 start;
        float farthest = 0.0f;
    };
    std::map<std::string, std::vector<Travel>> travels;
    ASSERT_FALSE(Play("meadows-idle.txt", 200, [&] {
        for (const auto& [name, list] : groups) {
            std::vector<Travel>& group = travels[name];
            if (group.empty())
                if (const engine::GameObject* object = engine::GameObject::Find(name))
                    for (engine::GameObject* animal : list(*object))
                        group.push_back({animal, animal->transform()->position()});
            for (Travel& t : group)
                if (t.animal)
                    t.farthest =
                        std::max(t.farthest, glm::distance(t.start, t.animal->transform()->position()));
        }
    })) << "the idle script has no quit line: it runs for the whole time";
    // Each group roams: an animal of it went at least a body length from where it stood. (Critters
    // follow their pacer only once it is 2.5 ahead, so in the small home ranges of these groups
    // some of them keep their place.)
    for (const auto& [name, group] : travels) {
        ASSERT_FALSE(group.empty()) << name << ": no animals set up";
        float farthest = 0.0f;
        for (const Travel& t : group)
            farthest = std::max(farthest, t.farthest);
        EXPECT_GE(farthest, 1.0f) << name << ": every animal kept its place";
    }

    // The traced bison draws a new spot every 1 to 8 s while the camera sees it: from the load to the
    // idle shot (30 s after the script's last input, about 115 s in), at least 12 times.
    EXPECT_GE(log_.Count(engine::LogLevel::Info, "[GeneralCritter_Behaviour] Bison_generic123 destination"), 12);
    // "[<controller class>] <object> on mesh <n>/<total>": every agent on its mesh.
    int lines = 0;
    for (const auto& line : log_.Lines()) {
        const std::string& text = line.text;
        const size_t at = text.find(" on mesh ");
        if (text.empty() || text[0] != '[' || at == std::string::npos)
            continue;
        EXPECT_EQ(line.level, engine::LogLevel::Debug) << text;
        const std::string counts = text.substr(at + 9);
        const size_t slash = counts.find('/');
        ASSERT_NE(slash, std::string::npos) << text;
        ++lines;
        EXPECT_EQ(counts.substr(0, slash), counts.substr(slash + 1)) << text;
    }
    // Six groups, each at about 60, 120 and 180 s after Meadows has loaded.
    EXPECT_GE(lines, 6 * 2);
    for (const char* group : {"[CritterController] CritterGroup", "[PackCritterController] CritterPack",
                              "[Sheep_Controller] SheepHerd", "[Beaver_Controller] BeaverColony",
                              "[Lizard_Controller] LizardGroup", "[GeneralCritter_Controller] BisonHerd"})
        EXPECT_GT(log_.Count(engine::LogLevel::Debug, group), 0) << group;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
