/*
 * Names a value's kind and stores its text, inside the value when short, otherwise in a heap block
 * the value owns.
 */
#include "engine/core/Value.h"

namespace engine {

const char* Value::KindName() const {
    // Indexed by kind_, so the order must match Kind.
    static const char* const names[] = {"none",    "bool",  "int",    "float", "string",
                                        "Vector3", "Color", "object", "pair"};
    return names[static_cast<size_t>(kind_)];
}

void Value::SetText(std::string_view text) {
    kind_ = Kind::String;
    length_ = static_cast<uint32_t>(text.size());
    if (text.size() <= kInlineText) {
        std::memcpy(storage_, text.data(), text.size());
        storage_[text.size()] = 0;
        return;
    }
    char* heap = new char[text.size() + 1];
    std::memcpy(heap, text.data(), text.size());
    heap[text.size()] = 0;
    Put(heap);
    heapText_ = true;
}

void Value::CopyFrom(const Value& other) {
    if (other.heapText_) {
        // Long text gets a block of its own, as each value deletes its own; this value's previous
        // block must already be freed.
        SetText(other.Text());
        return;
    }
    std::memcpy(storage_, other.storage_, sizeof(storage_));
    length_ = other.length_;
    kind_ = other.kind_;
    heapText_ = false;
}

} // namespace engine
