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

} // namespace

Name::Name(std::string_view text) {
    if (!text.empty())
        id_ = Intern(text, nullptr);
}

uint32_t Name::FromText(const char* text, size_t capacity) {
    if (!text || !*text)
        return 0;
    const size_t length = strnlen(text, capacity);
    detail::NameSlot& slot = detail::nameCache.SlotOf(text);
    if (slot.address == text && slot.length == length && std::memcmp(slot.interned, text, length) == 0)
        return slot.id;
    const char* interned = nullptr;
    const uint32_t id = Intern(std::string_view(text, length), &interned);
    slot = {text, interned, length, id};
    return id;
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
