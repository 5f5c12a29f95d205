#pragma once
// The fabric each of Reduze's fifteen slot-and-channel pairs wears: a fixed slot per pair at
// 3 x slot order + channel (slot order Legs 0, ArmLeft 1, ArmRight 2, Body 3, Head 4; channel Red 0,
// Green 1, Blue 2). An empty slot is one not yet recorded: the dressing fills the slots one
// channel at a time, and leaving the machine or patching may come before it is done. The
// camouflage shares count the recorded slots only, a Red channel weighing 1.5 and the others 0.75.

#include "core/common/E_BodyPart.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brisal {

class WornFabrics {
public:
    static constexpr int kSlots = 15;
    static constexpr int kChannels = 3;
    /// The share (per cent) from which Reduze is camouflaged.
    static constexpr float kCamouflageThreshold = 70.0f;
    /// What OnGetHighestFabricPercentage answers when no fabric reaches the threshold.
    static constexpr const char* kNoFabric = "0";

    /// The channel names in index order.
    static constexpr std::array<const char*, kChannels> kChannelNames{"Red", "Green", "Blue"};
    /// The slots in dressing order (the slot order of the index).
    static constexpr std::array<E_BodyPart, 5> kSlotOrder{E_BodyPart::Legs, E_BodyPart::ArmLeft,
                                                          E_BodyPart::ArmRight, E_BodyPart::Body,
                                                          E_BodyPart::Head};

    /// The channel's index; none for a name other than "Red", "Green" or "Blue".
    static std::optional<int> ChannelIndex(std::string_view channel);
    /// The slot's place in the dressing order.
    static int SlotOrder(E_BodyPart slot);
    /// The slot index of a slot's channel.
    static int Index(E_BodyPart slot, int channel) { return kChannels * SlotOrder(slot) + channel; }
    /// A slot's camouflage weight: 1.5 for a Red channel, 0.75 otherwise.
    static float Weight(int index) { return index % kChannels == 0 ? 1.5f : 0.75f; }

    /// The recorded id of a slot; empty while not recorded (or out of range).
    const std::string& operator[](int index) const;
    bool Recorded(int index) const { return !(*this)[index].empty(); }
    /// Records a slot's id; an index out of range changes nothing.
    void Set(int index, std::string id);
    /// Forgets every slot.
    void Clear();
    /// Number of recorded slots.
    int RecordedCount() const;

    /// The weighted share (per cent) of the recorded slots that wear `fabric`; 0 when none is
    /// recorded.
    float Percentage(std::string_view fabric) const;
    /// The id of the fabric with the largest share when it reaches the threshold (the earliest
    /// slot wins a tie), else "0".
    std::string Highest() const;

private:
    std::array<std::string, kSlots> ids_;
};

} // namespace brisal
