#include "engine/core/Name.h"

#include <array>
#include <cstring>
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

/// Interns under the lock; `stored` receives the interned text, which never moves.
uint32_t Intern(std::string_view text, const char** stored) {
    NameTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.ids.find(text);
    if (it == table.ids.end()) {
        auto id = static_cast<uint32_t>(table.texts.size());
        const std::string& s = table.texts.emplace_back(text);
        it = table.ids.emplace(s, id).first;
    }
    if (stored)
        *stored = table.texts[it->second].c_str();
    return it->second;
}

/// One thread's memory of the texts it has seen by address. A literal keeps its address for the
/// whole run, so after its first use it is found here; the text is compared too, as the same
/// address may hold other text later (a reused buffer), which then takes the locked path.
struct AddressCache {
    struct Slot {
        const char* address = nullptr;
        const char* interned = nullptr;
        uint32_t id = 0;
    };
    static constexpr size_t kSlots = 1024;
    std::array<Slot, kSlots> slots{};

    static size_t SlotOf(const char* address) {
        auto bits = reinterpret_cast<uintptr_t>(address);
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 54) & (kSlots - 1);
    }
};
thread_local AddressCache addressCache;
} // namespace

Name::Name(std::string_view text) {
    if (!text.empty())
        id_ = Intern(text, nullptr);
}

Name::Name(const char* text) {
    if (!text || !*text)
        return;
    AddressCache::Slot& slot = addressCache.slots[AddressCache::SlotOf(text)];
    if (slot.address == text && std::strcmp(slot.interned, text) == 0) {
        id_ = slot.id;
        return;
    }
    const char* interned = nullptr;
    id_ = Intern(text, &interned);
    slot = {text, interned, id_};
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
