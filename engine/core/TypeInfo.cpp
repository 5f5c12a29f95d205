#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"
#include "engine/base/Log.h"

#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>
#include <mutex>

namespace engine {

namespace {
/// A hash of a type's or field's name from its length and its first and last eight bytes: names
/// are short and seldom share both ends, and a name that does only costs a compare more.
std::uint32_t NameHash(std::string_view name) {
    const size_t n = name.size();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (n >= 8) {
        std::memcpy(&head, name.data(), 8);
        std::memcpy(&tail, name.data() + n - 8, 8);
    } else {
        for (size_t i = 0; i < n; ++i)
            head |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    }
    const std::uint64_t h = head * 0x9E3779B97F4A7C15ull ^ (tail + n) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::uint32_t>(h >> 32) ^ static_cast<std::uint32_t>(h);
}
} // namespace

struct TypeStorage {
    std::mutex numbering;
    std::deque<TypeInfo> types; // records never move
    /// Looked up for every component a load reads: hashed, the name given as any kind of string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return NameHash(text); }
    };
    std::unordered_map<std::string, const TypeInfo*, Hash, std::equal_to<>> byName;
    static TypeStorage& Get() {
        static TypeStorage storage;
        return storage;
    }
};

std::atomic<bool> TypeInfo::numberingStale_{true};

TypeInfo& TypeInfo::Create(const char* name, const TypeInfo* parent) {
    TypeStorage& storage = TypeStorage::Get();
    std::lock_guard lock(storage.numbering);
    TypeInfo& type = storage.types.emplace_back(TypeInfo(name, parent));
    numberingStale_.store(true, std::memory_order_release);
    return type;
}

void TypeInfo::Renumber() {
    TypeStorage& storage = TypeStorage::Get();
    std::lock_guard lock(storage.numbering);
    if (!numberingStale_.load(std::memory_order_relaxed))
        return; // another thread did it meanwhile
    // Preorder: a type's number, then its subclasses' numbers, so they form one run.
    std::map<const TypeInfo*, std::vector<TypeInfo*>> children;
    std::vector<TypeInfo*> roots;
    for (TypeInfo& t : storage.types)
        (t.parent_ ? children[t.parent_] : roots).push_back(&t);
    uint32_t next = 0;
    struct Visit {
        TypeInfo* type;
        bool leaving;
    };
    std::vector<Visit> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back({*it, false});
    while (!stack.empty()) {
        Visit v = stack.back();
        stack.pop_back();
        if (v.leaving) {
            v.type->last_ = next - 1;
            continue;
        }
        v.type->first_ = next++;
        stack.push_back({v.type, true});
        auto& kids = children[v.type];
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back({*it, false});
    }
    numberingStale_.store(false, std::memory_order_release);
}

void TypeInfo::Register(const TypeInfo& type) {
    auto& byName = TypeStorage::Get().byName;
    auto [it, inserted] = byName.emplace(type.Name(), &type);
    if (!inserted && it->second != &type)
        Log::Error("Two component types are named " + type.Name());
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto& byName = TypeStorage::Get().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const char* Handler::ParameterType() const {
    switch (kind) {
    case ParamKind::None:
        return "none";
    case ParamKind::Bool:
        return "bool";
    case ParamKind::Int:
        return "int";
    case ParamKind::Enum:
        return "enum";
    case ParamKind::Float:
        return "float";
    case ParamKind::String:
        return "string";
    case ParamKind::Vec3:
        return "Vector3";
    case ParamKind::Rgba:
        return "Color";
    case ParamKind::Reference:
    case ParamKind::EnumPair: // a pair of enum values is passed as a record, as the loader names it
        return "object";
    }
    return "object";
}

void TypeInfo::AddHandler(const Handler& handler) {
    uint32_t id = handler.name.Id();
    if (handlerById_.size() <= id)
        handlerById_.resize(id + 1, nullptr);
    // A second declaration of one name replaces the first, as a table keyed by name would.
    for (Handler& own : handlers_)
        if (own.name == handler.name) {
            own = handler;
            return;
        }
    handlerById_[id] = &handlers_.emplace_back(handler);
}

void TypeInfo::SealHandlers() {
    if (!parent_)
        return;
    const auto& inherited = parent_->handlerById_;
    if (handlerById_.size() < inherited.size())
        handlerById_.resize(inherited.size(), nullptr);
    for (size_t id = 0; id < inherited.size(); ++id)
        if (!handlerById_[id])
            handlerById_[id] = inherited[id];
    handlerById_.shrink_to_fit();
}

void TypeInfo::SealFields() {
    if (parent_)
        requiredFields_ = parent_->requiredFields_;
    for (const FieldInfo& f : fields_)
        if (f.isSet)
            requiredFields_.push_back(&f);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->parent_)
        for (const FieldInfo& f : t->fields_)
            if (f.name == field)
                return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::FieldNamed(std::string_view field) const {
    if (fieldTable_.empty()) {
        const std::vector<const FieldInfo*> all = AllFields();
        size_t size = 4;
        while (size < all.size() * 2)
            size *= 2;
        std::vector<FieldSlot> table(size);
        // Parents first, so a class's own field of a name takes the slot of its parent's, as in FindField.
        for (const FieldInfo* f : all) {
            const std::uint32_t hash = NameHash(f->name);
            for (size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
                FieldSlot& slot = table[at];
                if (!slot.field || (slot.hash == hash && slot.field->name == f->name)) {
                    slot = {hash, f};
                    break;
                }
            }
        }
        fieldTable_ = std::move(table);
    }
    const std::uint32_t hash = NameHash(field);
    const size_t mask = fieldTable_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const FieldSlot& slot = fieldTable_[at];
        if (!slot.field)
            return nullptr;
        if (slot.hash == hash && slot.field->name == field)
            return slot.field;
    }
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    // Counted first and filled from the end, each class's own fields before its subclass's: one
    // list made, where asking each parent for its list made one a class (a copy of a component
    // names every field of every class it derives from).
    size_t total = 0;
    for (const TypeInfo* t = this; t; t = t->parent_)
        total += t->fields_.size();
    std::vector<const FieldInfo*> out(total);
    size_t end = total;
    for (const TypeInfo* t = this; t; t = t->parent_) {
        end -= t->fields_.size();
        for (size_t i = 0; i < t->fields_.size(); ++i)
            out[end + i] = &t->fields_[i];
    }
    return out;
}

} // namespace engine
