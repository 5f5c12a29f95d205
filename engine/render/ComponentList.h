#pragma once
// The live components of one kind that a module walks each frame, in the order they joined.

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ComponentList {
public:
    /// Adds `item` once; adding it again changes nothing.
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end())
            items_.push_back(item);
    }
    /// Removes `item` when present, keeping the order of the rest.
    void Remove(T* item) { items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end()); }
    bool Contains(const T* item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

} // namespace engine
