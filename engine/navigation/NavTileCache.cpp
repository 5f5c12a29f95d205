/*
 * Maps a tile's whole input to its built bytes, held within a byte budget. Lookups only read the
 * map and may run side by side; Store, and the eviction it can trigger, changes the map and must
 * not run beside them. Entries carry a rising number, and eviction drops the lowest numbers first.
 */
#include "engine/navigation/NavTileCache.h"

#include <algorithm>

namespace engine {

bool NavTileCache::Find(const std::string& key, NavTileData& out) const {
    auto it = entries_.find(key);
    if (it == entries_.end())
        return false;
    ++hits_;
    const std::vector<unsigned char>& data = it->second.data;
    if (data.empty()) {
        out = NavTileData();
        return true;
    }
    out = NavTileData::Copy(data.data(), int(data.size()));
    return out.Get() != nullptr;
}

void NavTileCache::Store(const std::string& key, const NavTileData& tile) {
    const size_t size = key.size() + size_t(std::max(tile.Size(), 0));
    if (size > budget_ || entries_.count(key))
        return;
    Entry entry;
    if (tile.Get())
        entry.data.assign(tile.Get(), tile.Get() + tile.Size());
    entry.order = stored_++;
    entries_.emplace(key, std::move(entry));
    bytes_ += size;
    if (bytes_ > budget_)
        Evict();
}

void NavTileCache::Evict() {
    // Rare (the budget is far above a region's mesh), so a sort of the ages is fine here.
    std::vector<std::pair<size_t, const std::string*>> ages;
    ages.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        ages.emplace_back(entry.order, &key);
    // Each order is given out once, so the pointers never decide the sort.
    std::sort(ages.begin(), ages.end());
    std::vector<std::string> gone;
    size_t bytes = bytes_;
    for (const auto& [order, key] : ages) {
        // With a budget of 64 MB, entries go until 32 MB or less is left, which makes room for
        // more than one store.
        if (bytes <= budget_ / 2)
            break;
        bytes -= key->size() + entries_.at(*key).data.size();
        gone.push_back(*key);
    }
    for (const std::string& key : gone)
        entries_.erase(key);
    bytes_ = bytes;
}

} // namespace engine
