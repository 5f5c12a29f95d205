#include "engine/core/Name.h"

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
/// The texts by id for readers without the lock: ids are published in blocks that never move, so
/// Str() is two loads. A name's id reaches a reader only after its text was stored here.
struct TextIndex {
    static constexpr size_t kBlockBits = 12;
    static constexpr size_t kBlockSize = size_t{1} << kBlockBits;
    static constexpr size_t kBlocks = 4096; // 16 million names, far beyond any run
    using Block = std::array<std::atomic<const std::string*>, kBlockSize>;
    std::array<std::atomic<Block*>, kBlocks> blocks{};

    const std::string* Get(uint32_t id) const {
        Block* block = blocks[id >> kBlockBits].load(std::memory_order_acquire);
        return block ? (*block)[id & (kBlockSize - 1)].load(std::memory_order_acquire) : nullptr;
    }
};

struct NameTable {
    std::mutex mutex;
    std::deque<std::string> texts{std::string()}; // deque: interned texts never move
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0}};
    std::vector<std::unique_ptr<TextIndex::Block>> ownedBlocks;
    TextIndex index;
    std::atomic<uint32_t> count{1};

    NameTable() { Publish(0); }
    /// Makes texts[id] readable through `index` (under the lock).
    void Publish(uint32_t id) {
        size_t block = id >> TextIndex::kBlockBits;
        if (block >= TextIndex::kBlocks)
            return; // readers take the locked path
        TextIndex::Block* b = index.blocks[block].load(std::memory_order_relaxed);
        if (!b) {
            ownedBlocks.push_back(std::make_unique<TextIndex::Block>());
            b = ownedBlocks.back().get();
            for (auto& slot : *b)
                slot.store(nullptr, std::memory_order_relaxed);
            index.blocks[block].store(b, std::memory_order_release);
        }
        (*b)[id & (TextIndex::kBlockSize - 1)].store(&texts[id], std::memory_order_release);
    }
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
        table.Publish(id);
        table.count.store(id + 1, std::memory_order_release);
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
    if (const std::string* text = table.index.Get(id_)) [[likely]]
        return *text;
    std::lock_guard lock(table.mutex);
    return table.texts[id_];
}

uint32_t Name::Count() {
    return Table().count.load(std::memory_order_acquire);
}

} // namespace engine
