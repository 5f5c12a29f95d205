#pragma once
// An object tree of scene or prefab data read once into what building it needs: each object's own
// keys sorted out, each component's type found, each of its members matched to its field in the
// order the members are read (a key given twice once, with its last value). A prefab keeps its
// plan, so each Instantiate replays it instead of walking and sorting the data again. Nothing is
// reported while planning: what the data gets wrong is kept in the plan and reported by each
// build, as each build of the data always reported it. The plan views the data (its values and
// keys); it is valid while the data lives.

#include "engine/core/DataValue.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class TypeInfo;
struct FieldInfo;

class NodePlan {
public:
    /// An object node's own keys.
    enum Key : std::uint8_t { kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kPrefab, kComponents, kChildren, kKeys };
    /// Beyond this depth below the planned root a build stops ("nested too deeply") whatever depth
    /// it starts from, so nodes below it are not planned.
    static constexpr int kMaxDepth = 64;

    /// How a list key ("components", "children") was given.
    enum class List : std::uint8_t { Absent, NotArray, Array };

    /// One member of a component entry, in the order of the keys.
    struct Member {
        enum class Kind : std::uint8_t { Field, Enabled, Unknown };
        Kind kind;
        std::string_view key;
        const FieldInfo* field; // for Kind::Field
        DataValue value;
    };
    struct Component {
        enum class Kind : std::uint8_t { NoTypeName, UnknownType, Known };
        Kind kind;
        std::string_view typeName;
        const TypeInfo* type; // for Kind::Known
        std::uint32_t firstMember;
        std::uint32_t memberCount;
    };
    struct Node {
        // Made for every object of every plan, thousands a load: the values stay unmade but for
        // the keys given, which are written as they are found (see `given`).
        Node() {}

        /// The node itself, named by "an object must be a JSON object" when it is not one.
        DataValue data;
        bool isObject = false;
        /// Deeper than kMaxDepth below the root: a build reports it and goes no further.
        bool tooDeep = false;
        std::uint16_t given = 0; // a bit per Key
        union {
            DataValue values[kKeys]; // only those whose bit `given` holds
        };
        List components = List::Absent;
        List children = List::Absent;
        std::uint32_t firstUnknownKey = 0;
        std::uint32_t unknownKeyCount = 0;
        std::uint32_t firstComponent = 0;
        std::uint32_t componentCount = 0;
        std::uint32_t firstChild = 0;
        std::uint32_t childCount = 0;

        const DataValue* operator[](Key k) const { return (given >> k) & 1u ? &values[k] : nullptr; }
    };

    /// Plans the tree under `root`; the plan before is dropped but its memory kept, so one plan
    /// can serve each entry of a scene in turn.
    void Plan(const DataValue& root);

    const Node& Root() const { return nodes_[0]; }
    const Node& Child(const Node& node, std::uint32_t i) const { return nodes_[node.firstChild + i]; }
    const Component& ComponentOf(const Node& node, std::uint32_t i) const {
        return components_[node.firstComponent + i];
    }
    const Member& MemberOf(const Component& c, std::uint32_t i) const { return members_[c.firstMember + i]; }
    std::string_view UnknownKey(const Node& node, std::uint32_t i) const {
        return unknownKeys_[node.firstUnknownKey + i];
    }

private:
    void PlanNode(std::uint32_t at, const DataValue& data, int depth);
    void PlanComponent(std::uint32_t at, const DataValue& data);

    std::vector<Node> nodes_;
    std::vector<Component> components_;
    std::vector<Member> members_;
    std::vector<std::string_view> unknownKeys_;
};

} // namespace engine
