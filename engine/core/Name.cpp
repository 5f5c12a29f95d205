#include "engine/core/Name.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
struct NameTable {
    std::mutex mutex;
    std::deque<std::string> texts{std::string()}; // deque: interned texts never move
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
};
NameTable& Table() {
    static NameTable table;
    return table;
}
} // namespace

Name::Name(std::string_view text) {
    if (text.empty())
        return;
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.ids.find(text);
    if (it != table.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<uint32_t>(table.texts.size());
    const std::string& stored = table.texts.emplace_back(text);
    table.ids.emplace(stored, id_);
}

const std::string& Name::Str() const {
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.texts[id_];
}

uint32_t Name::Count() {
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    return static_cast<uint32_t>(table.texts.size());
}

} // namespace engine
