// Type tests by number ranges: every class's subclasses are numbered in one run after it, also
// when a class is declared after the first test was made.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probes.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace coretest;

namespace coretest {

/// Declared on first use rather than at start-up, so its record comes after the numbering.
class LateReceiver : public CoreDerivedReceiver {
    ENGINE_COMPONENT(LateReceiver, CoreDerivedReceiver)
};
const TypeInfo& LateReceiver::StaticType() {
    static const TypeInfo& type = TypeInfo::Declare<LateReceiver, CoreDerivedReceiver>("LateReceiver");
    return type;
}

} // namespace coretest

namespace {

struct IsACase {
    const char* name;
    const TypeInfo& (*type)();
    const TypeInfo& (*base)();
    bool expected;
};

const IsACase kIsACases[] = {
    {"Itself", &CoreReceiver::StaticType, &CoreReceiver::StaticType, true},
    {"Parent", &CoreReceiver::StaticType, &Behaviour::StaticType, true},
    {"Root", &CoreDerivedReceiver::StaticType, &Component::StaticType, true},
    {"GrandParent", &CoreDerivedReceiver::StaticType, &Behaviour::StaticType, true},
    {"ChildIsNotItsParent", &CoreReceiver::StaticType, &CoreDerivedReceiver::StaticType, false},
    {"Sibling", &CoreFields::StaticType, &CoreReceiver::StaticType, false},
    {"SiblingsChild", &CoreDerivedReceiver::StaticType, &CoreFields::StaticType, false},
    {"OtherBranch", &Transform::StaticType, &Behaviour::StaticType, false},
    {"BaseIsNotTheLeaf", &Behaviour::StaticType, &CoreIdle::StaticType, false},
};

class TypeRange : public ::testing::TestWithParam<IsACase> {};

TEST_P(TypeRange, AgreesWithTheParentChain) {
    const IsACase& c = GetParam();
    EXPECT_EQ(c.type().IsA(c.base()), c.expected);
    bool byChain = false;
    for (const TypeInfo* t = &c.type(); t; t = t->Parent())
        byChain = byChain || t == &c.base();
    EXPECT_EQ(byChain, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TypeRange, ::testing::ValuesIn(kIsACases),
                         [](const ::testing::TestParamInfo<IsACase>& p) { return p.param.name; });

TEST(TypeRangeLate, ATypeDeclaredAfterTheNumberingJoinsItsParentsRange) {
    ASSERT_TRUE(CoreDerivedReceiver::StaticType().IsA(CoreReceiver::StaticType())); // numbered by now
    const TypeInfo& late = LateReceiver::StaticType();
    EXPECT_TRUE(late.IsA(CoreDerivedReceiver::StaticType()));
    EXPECT_TRUE(late.IsA(CoreReceiver::StaticType()));
    EXPECT_TRUE(late.IsA(Component::StaticType()));
    EXPECT_FALSE(CoreDerivedReceiver::StaticType().IsA(late));
    EXPECT_FALSE(late.IsA(CoreFields::StaticType()));
    EXPECT_FALSE(CoreFields::StaticType().IsA(CoreReceiver::StaticType())) << "the old ranges moved as one";
}

/// A component class that left out ENGINE_COMPONENT would pass for its base in every type test;
/// AddComponent, GetComponent and FindObjectsOfType refuse it when compiled.
class Forgetful : public CoreReceiver {};
static_assert(!detail::DeclaresItsType<Forgetful>());
static_assert(detail::DeclaresItsType<CoreDerivedReceiver>());

class GetComponentTypes : public CoreTest {};

TEST_F(GetComponentTypes, FindsSubclassesAndSkipsSiblings) {
    GameObject* g = GameObject::Create("G");
    g->AddComponent<CoreFields>();
    auto* derived = g->AddComponent<CoreDerivedReceiver>();
    auto* plain = g->AddComponent<CoreReceiver>();
    EXPECT_EQ(g->GetComponent<CoreReceiver>(), derived) << "the first component that is a CoreReceiver";
    EXPECT_EQ(g->GetComponent<CoreDerivedReceiver>(), derived);
    EXPECT_EQ(g->GetComponents<CoreReceiver>().size(), 2u);
    EXPECT_EQ(g->GetComponents<Behaviour>().size(), 3u);
    EXPECT_EQ(g->GetComponent<CoreIdle>(), nullptr);
    Destroy(derived);
    EXPECT_EQ(g->GetComponent<CoreReceiver>(), plain) << "a component going is passed by";
}

} // namespace
