/*
 * Turns the recorded fabric ids into camouflage shares. Set and Clear change the fifteen ids, and
 * the other methods derive their answers from them on demand, so no cached total can go stale.
 * Highest asks Percentage about the id of each recorded slot and keeps the best answer.
 */
#include "creature/assembly/WornFabrics.h"

namespace brisal {

std::optional<int> WornFabrics::ChannelIndex(std::string_view channel) {
    for (int i = 0; i < kChannels; ++i)
        if (channel == kChannelNames[static_cast<size_t>(i)])
            return i;
    return std::nullopt;
}

int WornFabrics::SlotOrder(E_BodyPart slot) {
    for (size_t i = 0; i < kSlotOrder.size(); ++i)
        if (kSlotOrder[i] == slot)
            return static_cast<int>(i);
    return 0;
}

const std::string& WornFabrics::operator[](int index) const {
    static const std::string kEmpty;
    return index >= 0 && index < kSlots ? ids_[static_cast<size_t>(index)] : kEmpty;
}

void WornFabrics::Set(int index, std::string id) {
    if (index >= 0 && index < kSlots)
        ids_[static_cast<size_t>(index)] = std::move(id);
}

void WornFabrics::Clear() {
    for (std::string& id : ids_)
        id.clear();
}

int WornFabrics::RecordedCount() const {
    int count = 0;
    for (const std::string& id : ids_)
        count += !id.empty();
    return count;
}

float WornFabrics::Percentage(std::string_view fabric) const {
    // Dividing by the recorded weights keeps a part-dressed Reduze within 0..100; with all fifteen
    // slots the weights sum to 15.
    float worn = 0.0f;
    float total = 0.0f;
    for (int i = 0; i < kSlots; ++i) {
        // Unrecorded slots add to neither sum, so asking about an empty id gives 0.
        if (!Recorded(i))
            continue;
        // With only the Legs recorded, one fabric on Red and Green and another on Blue, the first
        // has 2.25 of 3.0, or 75 per cent, which is enough for Highest to name it.
        total += Weight(i);
        if (ids_[static_cast<size_t>(i)] == fabric)
            worn += Weight(i);
    }
    return total > 0.0f ? worn * 100.0f / total : 0.0f;
}

std::string WornFabrics::Highest() const {
    float best = 0.0f;
    int bestIndex = -1;
    for (int i = 0; i < kSlots; ++i) {
        if (!Recorded(i))
            continue;
        const float share = Percentage(ids_[static_cast<size_t>(i)]);
        if (share > best) {
            best = share;
            bestIndex = i;
        }
    }
    return bestIndex >= 0 && best >= kCamouflageThreshold ? ids_[static_cast<size_t>(bestIndex)] : kNoFabric;
}

} // namespace brisal
