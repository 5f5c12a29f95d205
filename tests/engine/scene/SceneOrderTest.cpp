// The order of a scene's roots and of a transform's children, kept beside the constant-time
// adding and removing: destroys, reparenting and sibling moves in the middle of the lists.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;

namespace {

// Creates, destroys and moves objects, then reads the lists back as names, so that each step is
// checked against the whole order and not just one position. The tests reach objects through
// vectors filled in creation order; those indices stay fixed while the sibling indices change. An
// entry isn't used again after DestroyImmediate, since its pointer no longer leads to a live
// object. Except for the wide tree, no frame is run, so changes must show in the lists at once.
class SceneOrderTest : public CoreTest {
protected:
    static std::vector<std::string> Roots() {
        std::vector<std::string> out;
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            out.push_back(root->name());
        return out;
    }
    /// The children's names, checking that each one's sibling index is its place in the list.
    static std::vector<std::string> Children(const Transform* parent) {
        std::vector<std::string> out;
        for (int i = 0; i < parent->childCount(); ++i) {
            EXPECT_EQ(parent->GetChild(i)->GetSiblingIndex(), i) << parent->GetChild(i)->gameObject()->name();
            out.push_back(parent->GetChild(i)->gameObject()->name());
        }
        return out;
    }
};

TEST_F(SceneOrderTest, RootsKeepTheirOrderThroughRemovalsAndMoves) {
    std::vector<GameObject*> roots;
    for (const char* name : {"A", "B", "C", "D", "E"})
        roots.push_back(GameObject::Create(name));
    DestroyImmediate(roots[1]);
    // "D" stops being a root when it gets a parent. With "B" destroyed as well, the five roots
    // shrink to A, C, E, and the index of "E" drops from 4 to 2.
    roots[3]->transform()->SetParent(roots[0]->transform());
    EXPECT_THAT(Roots(), ElementsAre("A", "C", "E"));
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 3);
    EXPECT_EQ(roots[4]->transform()->GetSiblingIndex(), 2);
    roots[4]->transform()->SetAsFirstSibling();
    EXPECT_THAT(Roots(), ElementsAre("E", "A", "C"));
    roots[4]->transform()->SetAsLastSibling();
    // "D" doesn't return to its old place between "C" and "E" but is added at the end, at index 3.
    roots[3]->transform()->SetParent(nullptr);
    EXPECT_THAT(Roots(), ElementsAre("A", "C", "E", "D")) << "a new root comes last";
    EXPECT_EQ(roots[3]->transform()->GetSiblingIndex(), 3);
    // Moving from 3 to 1 pushes "C" and "E" back by one and leaves "A" where it is.
    roots[3]->transform()->SetSiblingIndex(1);
    EXPECT_THAT(Roots(), ElementsAre("A", "D", "C", "E"));
}

TEST_F(SceneOrderTest, ChildrenKeepTheirOrderAndSiblingIndices) {
    Transform* parent = GameObject::Create("Parent")->transform();
    std::vector<GameObject*> kids;
    for (const char* name : {"0", "1", "2", "3", "4", "5"}) {
        kids.push_back(GameObject::Create(name));
        kids.back()->transform()->SetParent(parent);
    }
    DestroyImmediate(kids[2]);
    EXPECT_THAT(Children(parent), ElementsAre("0", "1", "3", "4", "5"));
    kids[4]->transform()->SetParent(nullptr);
    EXPECT_THAT(Children(parent), ElementsAre("0", "1", "3", "5"));
    kids[5]->transform()->SetAsFirstSibling();
    EXPECT_THAT(Children(parent), ElementsAre("5", "0", "1", "3"));
    // The index is the place after the move. Taking "5" out of 5, 0, 1, 3 leaves 0, 1, 3, and
    // putting it in at 2 gives 0, 1, 5, 3. Counting before the removal would give 0, 5, 1, 3
    // instead.
    kids[5]->transform()->SetSiblingIndex(2);
    EXPECT_THAT(Children(parent), ElementsAre("0", "1", "5", "3"));
    kids[0]->transform()->SetAsLastSibling();
    EXPECT_THAT(Children(parent), ElementsAre("1", "5", "3", "0"));
    // A child that comes back is treated like a new one and goes last, whatever its earlier place
    // was.
    kids[4]->transform()->SetParent(parent);
    EXPECT_THAT(Children(parent), ElementsAre("1", "5", "3", "0", "4"));
    DestroyImmediate(kids[4]);
    // "4" was the last child and "1" is the first, so these two removals cover both ends of the
    // list, after the earlier ones in the middle.
    DestroyImmediate(kids[1]);
    EXPECT_THAT(Children(parent), ElementsAre("5", "3", "0"));
}

TEST_F(SceneOrderTest, DestroyingAWideTreeRunsEveryHandlerOnce) {
    // Wide enough that a rescan per child would show in a profile, and every OnDestroy counted.
    GameObject* root = GameObject::Create("Wide");
    for (int i = 0; i < 200; ++i) {
        GameObject* child = GameObject::Create("Kid" + std::to_string(i));
        child->AddComponent<CoreRecorder>();
        child->transform()->SetParent(root->transform());
    }
    // The children go through a frame before the journal is emptied, so that only lines from the
    // destruction are counted.
    Frames(1);
    TakeJournal();
    // One handler takes a later sibling with it at once, out of the list being walked.
    CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
        // The path starts at "Wide", so the root has to be findable while its children are being
        // destroyed.
        if (event == "OnDestroy" && r.gameObject()->name() == "Kid10")
            DestroyImmediate(GameObject::Find("Wide/Kid150"));
    };
    DestroyImmediate(root);
    std::vector<std::string> journal = TakeJournal();
    // The root has no recorder, so 200 children give 200 lines, including the one destroyed by the
    // hook.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& line) { return line.ends_with(":OnDestroy"); }),
              200);
    // The total alone could hide one child handled twice and another missed, so the child taken
    // early is counted separately.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Kid150:OnDestroy"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

} // namespace
