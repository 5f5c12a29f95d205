// The per-object save keys of the shipped scenes: every component that saves its state under a
// UniqueID key, with the object whose key it uses, built from each scene of the build list (the
// placed prefabs with them) without waking anything. Two objects whose savers share a key would
// read each other's state at the next load; components of one object may share its key on purpose
// (a Rovuza marker and its machine).

#include "abilities/animals/OwlFollowBehaviour.h"
#include "abilities/markers/RovuzaAbility_Object.h"
#include "abilities/paths/RovuzaOnlyPath.h"
#include "abilities/push/PushableBlock_Component.h"
#include "abilities/responders/Flower_Component.h"
#include "abilities/scan/ScanableObject.h"
#include "abilities/story/AbilityPush_Tutorial01_Component.h"
#include "abilities/story/AbilityResult_CollectableCave_Component.h"
#include "abilities/story/AbilityResult_EncounterRovuza_Component.h"
#include "abilities/story/ActivateMMByStamp.h"
#include "abilities/story/CinematicRovuzaSparkLight.h"
#include "core/menus/TutorialController.h"
#include "core/save/UniqueID.h"
#include "creature/magnet/MagnetMachine.h"
#include "creature/memory/MemoryMachineController.h"
#include "creature/memory/MoonMemoryMachineController.h"
#include "creature/moon/MoonPositioner_Manager.h"
#include "encounters/engagements/Engagement_DropLocation.h"
#include "encounters/engagements/Engagement_MothGarbage_Controller.h"
#include "encounters/engagements/Engagement_Race_Controller.h"
#include "encounters/spider/SpiderFighting.h"
#include "puzzles/gate/Puzzle_ConnectionPart.h"
#include "puzzles/moles/Puzzle_Mole.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "puzzles/squirrels/Squirrel_Puzzle.h"
#include "puzzles/train/Puzzle_TrainMovement.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brisal::test {
namespace {

// One saving component: the object it sits on and the object whose key it saves under.
struct Saver {
    std::string type;
    const engine::GameObject* holder = nullptr;
    const engine::GameObject* keyObject = nullptr;
};

using SaverRule = std::function<void(const engine::GameObject& root, std::vector<Saver>& out)>;

// Savers of class T under `root`; `keyObject` gives the object whose key one uses, or null when it
// saves nothing (a marker that re-arms).
template <class T>
SaverRule Savers(const char* type, std::function<const engine::GameObject*(const T&)> keyObject) {
    return [type, keyObject](const engine::GameObject& root, std::vector<Saver>& out) {
        for (const T* saver : root.GetComponentsInChildren<T>(true))
            if (const engine::GameObject* key = keyObject(*saver))
                out.push_back({type, saver->gameObject(), key});
    };
}
template <class T>
SaverRule OwnKey(const char* type) {
    return Savers<T>(type, [](const T& saver) { return saver.gameObject(); });
}

// Every class that saves under a per-object key (a new one belongs here). A subclass is found
// through its base: the tutorial cave with the cave.
const std::vector<SaverRule>& SaverRules() {
    static const std::vector<SaverRule> rules = {
        Savers<RovuzaAbility_Object>("RovuzaAbility_Object",
                                     [](const RovuzaAbility_Object& marker) -> const engine::GameObject* {
                                         return marker.AutoReset ? nullptr : marker.gameObject();
                                     }),
        Savers<ActivateMMByStamp>("ActivateMMByStamp",
                                  [](const ActivateMMByStamp& stamp) -> const engine::GameObject* {
                                      return stamp.StaticGameObjectForSave
                                                 ? stamp.StaticGameObjectForSave.Get()
                                                 : stamp.gameObject();
                                  }),
        Savers<OwlFollowBehaviour>("OwlFollowBehaviour",
                                   [](const OwlFollowBehaviour& owl) { return owl.StartLocation.Get(); }),
        OwnKey<AbilityPush_Tutorial01_Component>("AbilityPush_Tutorial01_Component"),
        OwnKey<AbilityResult_CollectableCave_Component>("AbilityResult_CollectableCave_Component"),
        OwnKey<AbilityResult_EncounterRovuza_Component>("AbilityResult_EncounterRovuza_Component"),
        OwnKey<CinematicRovuzaSparkLight>("CinematicRovuzaSparkLight"),
        OwnKey<RovuzaOnlyPath>("RovuzaOnlyPath"),
        OwnKey<Flower_Component>("Flower_Component"),
        OwnKey<PushableBlock_Component>("PushableBlock_Component"),
        OwnKey<ScanableObject>("ScanableObject"),
        OwnKey<TutorialController>("TutorialController"),
        OwnKey<MoonPositioner_Manager>("MoonPositioner_Manager"),
        OwnKey<MagnetMachine>("MagnetMachine"),
        OwnKey<MemoryMachineController>("MemoryMachineController"),
        OwnKey<MoonMemoryMachineController>("MoonMemoryMachineController"),
        OwnKey<Puzzle_ConnectionPart>("Puzzle_ConnectionPart"),
        OwnKey<Puzzle_Mole>("Puzzle_Mole"),
        OwnKey<Squirrel_Puzzle>("Squirrel_Puzzle"),
        OwnKey<Puzzle_TrainMovement>("Puzzle_TrainMovement"),
        OwnKey<Puzzle_PowerConnect>("Puzzle_PowerConnect"),
        OwnKey<Engagement_DropLocation>("Engagement_DropLocation"),
        OwnKey<Engagement_MothGarbage_Controller>("Engagement_MothGarbage_Controller"),
        OwnKey<Engagement_Race_Controller>("Engagement_Race_Controller"),
        OwnKey<SpiderFighting>("SpiderFighting"),
    };
    return rules;
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

class ShippedSaveKeysTest : public EngineTest {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
    }

    // The savers of every scene of the build list, each scene built as its own (not awake).
    std::vector<Saver> ShippedSavers() {
        std::vector<Saver> savers;
        engine::BuildList& build = Eng().Scenes().Build();
        for (int i = 0; i < build.Count(); ++i) {
            const std::string file = Eng().Config().dataPath + "/" + build.PathAt(i);
            std::string text;
            EXPECT_TRUE(engine::SceneLoader::ReadSceneText(file, text)) << file;
            bool readable = false;
            engine::Scene* scene = Eng().Scenes().CreateScene(build.NameAt(i));
            for (const engine::GameObject* root :
                 engine::SceneLoader::BuildSceneText(text, file, scene, readable))
                for (const SaverRule& rule : SaverRules())
                    rule(*root, savers);
            EXPECT_TRUE(readable) << file;
        }
        return savers;
    }
};

TEST_F(ShippedSaveKeysTest, NoTwoObjectsSaveUnderOneKey) {
    const std::vector<Saver> savers = ShippedSavers();
    std::map<std::string, std::vector<Saver>> byKey;
    for (const Saver& saver : savers)
        byKey[UniqueID::GetUniqueString(saver.keyObject)].push_back(saver);

    for (const auto& [key, sharing] : byKey) {
        std::set<const engine::GameObject*> holders;
        std::string who;
        for (const Saver& saver : sharing) {
            holders.insert(saver.holder);
            who += "\n  " + saver.type + " on '" + PathOf(*saver.holder) + "'";
        }
        EXPECT_EQ(holders.size(), 1u) << "savers of different objects share the key '" << key << "':" << who;
    }

    // The walk reached the scenes' savers: the Pink Hills stamp keeps its own key, apart from the
    // memory machine that it opens.
    EXPECT_GT(savers.size(), 20u);
    const auto stamp = std::find_if(savers.begin(), savers.end(),
                                    [](const Saver& s) { return s.type == "ActivateMMByStamp"; });
    ASSERT_NE(stamp, savers.end());
    EXPECT_EQ(UniqueID::GetUniqueString(stamp->keyObject), "4. PinkHills_MemoryStampSave_(-26.0, 0.1, -6.8)");
}

} // namespace
} // namespace brisal::test
