#pragma once
// A fresh engine with an empty settings store in a temporary folder, and a persistent root carrying
// the option pages with their widgets and ID lists, as the main menu's root has them.

#include "core/save/SerializerAPI.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <string>
#include <vector>

namespace brisal::test {

class OptionsTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(folder_.string());
        EngineTest::SetUp();
    }

    /// The persistent root; pages and widgets go below it.
    engine::GameObject* Root() {
        if (!root_)
            root_ = engine::GameObject::Create("DontDestroyOnLoad");
        return root_;
    }
    /// A child of the root with a text widget showing `authored`.
    engine::Ref<engine::Text> Widget(const std::string& name, const std::string& authored = "") {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetParent(Root()->transform());
        auto* text = object->AddComponent<engine::Text>();
        text->text = authored;
        return engine::Ref<engine::Text>(text);
    }
    /// IDs "<prefix>0" .. "<prefix>(count-1)".
    static std::vector<std::string> Ids(const std::string& prefix, int count) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(prefix + std::to_string(i));
        return ids;
    }

    brisal::test::TempFolder temp_; // removed with the fixture
    std::filesystem::path folder_ = temp_.Path();
    engine::GameObject* root_ = nullptr;
};

} // namespace brisal::test
