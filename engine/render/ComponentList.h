#pragma once
// The live components of one kind that a module walks each frame, in the order they joined.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class ComponentList {
public:
    /// Adds `item` once; adding it again changes nothing.
    void Add(T* item) {
        if (slots_.emplace(item, items_.size()).second) {
            items_.push_back(item);
            ++revision_;
        }
    }
    /// Removes `item` when present, keeping the order of the rest. Constant time: the gap it
    /// leaves is closed once, when the list is next read, so a scene's unload stays linear.
    void Remove(T* item) {
        auto it = slots_.find(item);
        if (it == slots_.end())
            return;
        items_[it->second] = nullptr;
        slots_.erase(it);
        ++gaps_;
        ++revision_;
    }
    bool Contains(const T* item) const { return slots_.count(const_cast<T*>(item)) != 0; }
    /// Moves whenever an item joins or leaves, so an answer worked out from the list can be kept.
    std::uint64_t revision() const { return revision_; }
    const std::vector<T*>& Items() const {
        Compact();
        return items_;
    }

private:
    void Compact() const {
        if (gaps_ == 0)
            return;
        gaps_ = 0;
        size_t out = 0;
        for (T* item : items_) {
            if (!item)
                continue;
            slots_[item] = out;
            items_[out++] = item;
        }
        items_.resize(out);
    }

    mutable std::vector<T*> items_;
    mutable std::unordered_map<T*, size_t> slots_;
    mutable size_t gaps_ = 0;
    std::uint64_t revision_ = 0;
};

} // namespace engine
