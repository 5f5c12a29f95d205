#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <deque>
#include <map>
#include <mutex>

namespace engine {

struct TypeStorage {
    std::deque<TypeInfo> types; // records never move
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    static TypeStorage& Get() {
        static TypeStorage storage;
        return storage;
    }
};

TypeInfo& TypeInfo::Create(const char* name, const TypeInfo* parent) {
    TypeStorage& storage = TypeStorage::Get();
    return storage.types.emplace_back(TypeInfo(name, parent));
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

void TypeInfo::AddHandler(Handler handler) {
    uint32_t id = handler.name.Id();
    if (handlers_.size() <= id)
        handlers_.resize(id + 1);
    handlers_[id] = std::move(handler);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->parent_)
        for (const FieldInfo& f : t->fields_)
            if (f.name == field)
                return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (parent_)
        out = parent_->AllFields();
    for (const FieldInfo& f : fields_)
        out.push_back(&f);
    return out;
}

} // namespace engine
