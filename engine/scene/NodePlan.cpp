#include "engine/scene/NodePlan.h"

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

#include <algorithm>

namespace engine {

namespace {

/// Each key is compared once, by its length first: every object of every load has its keys sorted
/// out here.
NodePlan::Key Classify(std::string_view key) {
    using P = NodePlan;
    switch (key.size()) {
    case 3:
        return key == "tag" ? P::kTag : P::kKeys;
    case 4:
        return key == "name" ? P::kName : P::kKeys;
    case 5:
        return key == "layer" ? P::kLayer : key == "scale" ? P::kScale : P::kKeys;
    case 6:
        return key == "active" ? P::kActive : key == "prefab" ? P::kPrefab : P::kKeys;
    case 8:
        return key == "position"   ? P::kPosition
               : key == "rotation" ? P::kRotation
               : key == "children" ? P::kChildren
                                   : P::kKeys;
    case 10:
        return key == "components" ? P::kComponents : P::kKeys;
    default:
        return P::kKeys;
    }
}

NodePlan::List ListOf(const DataValue* value) {
    if (!value)
        return NodePlan::List::Absent;
    return value->IsArray() ? NodePlan::List::Array : NodePlan::List::NotArray;
}

} // namespace

void NodePlan::Plan(const DataValue& root) {
    nodes_.clear();
    components_.clear();
    members_.clear();
    unknownKeys_.clear();
    nodes_.emplace_back();
    PlanNode(0, root, 0);
}

void NodePlan::PlanNode(std::uint32_t at, const DataValue& data, int depth) {
    nodes_[at].data = data;
    if (depth > kMaxDepth) {
        nodes_[at].tooDeep = true;
        return;
    }
    if (!data.IsObject())
        return;
    Node& node = nodes_[at];
    node.isObject = true;
    bool unknown = false;
    // A key given twice keeps its last value: the members as written, the last one last.
    data.ForEachMemberAsWritten([&node, &unknown](std::string_view key, const DataValue& value) {
        const Key k = Classify(key);
        if (k == kKeys) {
            unknown = true;
            return;
        }
        node.values[k] = value;
        node.given = static_cast<std::uint16_t>(node.given | (1u << k));
    });
    if (unknown) {
        // Reported once a key and in the order of the keys, as a JSON object holds them.
        node.firstUnknownKey = static_cast<std::uint32_t>(unknownKeys_.size());
        data.ForEachMember([this](std::string_view key, const DataValue&) {
            if (Classify(key) == kKeys)
                unknownKeys_.push_back(key);
        });
        const auto first = unknownKeys_.begin() + node.firstUnknownKey;
        std::sort(first, unknownKeys_.end());
        unknownKeys_.erase(std::unique(first, unknownKeys_.end()), unknownKeys_.end());
        node.unknownKeyCount = static_cast<std::uint32_t>(unknownKeys_.size()) - node.firstUnknownKey;
    }
    node.components = ListOf(node[kComponents]);
    node.children = ListOf(node[kChildren]);
    if (node.components == List::Array) {
        const DataValue list = node.values[kComponents];
        const std::uint32_t first = static_cast<std::uint32_t>(components_.size());
        nodes_[at].firstComponent = first;
        nodes_[at].componentCount = static_cast<std::uint32_t>(list.size());
        components_.resize(first + list.size());
        std::uint32_t i = first;
        list.ForEachItem([this, &i](const DataValue& entry) { PlanComponent(i++, entry); });
    }
    if (nodes_[at].children == List::Array) {
        const DataValue list = nodes_[at].values[kChildren];
        // The children lie together, planned after their parent's other parts.
        const std::uint32_t first = static_cast<std::uint32_t>(nodes_.size());
        nodes_[at].firstChild = first;
        nodes_[at].childCount = static_cast<std::uint32_t>(list.size());
        nodes_.resize(first + list.size());
        std::uint32_t i = first;
        list.ForEachItem([this, &i, depth](const DataValue& child) { PlanNode(i++, child, depth + 1); });
    }
}

void NodePlan::PlanComponent(std::uint32_t at, const DataValue& data) {
    Component c{Component::Kind::NoTypeName, {}, nullptr, static_cast<std::uint32_t>(members_.size()), 0};
    // One pass over the members in the order of their keys: "type" among them (its last value when
    // given twice), the others kept to be matched to the type's fields once it is known.
    DataValue typeKey;
    bool typed = false;
    data.ForEachMember([this, &typeKey, &typed](std::string_view name, const DataValue& value) {
        if (name == "type") {
            typeKey = value;
            typed = true;
            return;
        }
        members_.push_back({Member::Kind::Unknown, name, nullptr, value});
    });
    if (typed && typeKey.IsString()) {
        c.typeName = typeKey.AsString();
        c.type = TypeInfo::Find(c.typeName);
        c.kind = c.type && c.type->CanCreate() ? Component::Kind::Known : Component::Kind::UnknownType;
    }
    if (c.kind != Component::Kind::Known) {
        members_.resize(c.firstMember); // an entry without a type builds nothing, its members unread
    } else {
        for (size_t i = c.firstMember; i < members_.size(); ++i) {
            Member& m = members_[i];
            if (m.key == "enabled")
                m.kind = Member::Kind::Enabled;
            else if ((m.field = c.type->FieldNamed(m.key)))
                m.kind = Member::Kind::Field;
        }
        c.memberCount = static_cast<std::uint32_t>(members_.size()) - c.firstMember;
    }
    components_[at] = c;
}

} // namespace engine
