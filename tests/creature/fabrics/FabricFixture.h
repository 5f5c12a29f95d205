#pragma once
// The progress store on an in-memory disk and a fabric catalogue built from named fabric objects,
// for the catalogue's own tests and for the scan targets that look fabrics up in it.

#include "core/save/Serializer.h"
#include "core/save/SerializerAPI.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"
#include "tests/core/save/FakeFileSystem.h"
#include "tests/core/save/SaveStoreFixture.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

namespace brisal::test {

class FabricTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SerializerAPI::SetFileSystemForTests(&files_);
        engine::Platform::SetPersistentDataPath(kSaveRoot.string());
    }

    /// A fabric definition with its three textures, shown as `shownName`.
    static Fabric* MakeFabric(engine::GameObject* object, const std::string& shownName) {
        auto* fabric = object->AddComponent<Fabric>();
        fabric->Name = shownName;
        fabric->Albedo = std::make_shared<engine::Texture2D>(2, 2);
        fabric->Normal = std::make_shared<engine::Texture2D>(2, 2);
        fabric->Smoothness = std::make_shared<engine::Texture2D>(2, 2);
        return fabric;
    }
    /// A catalogue whose children are fabrics named by `ids` (shown as "<id> shown"), created after
    /// "savedKnownFabrics" was stored as `saved`.
    static FabricDatabase* Catalogue(const std::vector<std::string>& ids, const std::string& saved = "") {
        Serializer::OnSave("savedKnownFabrics", saved);
        engine::GameObject* root = engine::GameObject::Create("FabricDatabase");
        for (const std::string& id : ids) {
            engine::GameObject* child = engine::GameObject::Create(id);
            child->transform()->SetParent(root->transform());
            MakeFabric(child, id + " shown");
        }
        return root->AddComponent<FabricDatabase>();
    }

    FakeFileSystem files_;
    SaveStoreReset reset_;
};

} // namespace brisal::test
