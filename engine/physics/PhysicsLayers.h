#pragma once
// Names for layer numbers, so that queries can ask for "Terrain" rather than 8. The table is data:
// "layers.json" in the data folder, read when an engine's physics starts:
//   {"layers": {"Default": 0, "Ignore Raycast": 2, "Terrain": 8}}
// Numbers are 0 to 31, each named at most once. A name the table does not hold gives -1 (and adds
// nothing to a mask) and is logged once per name.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    /// The layer number of `name`; -1, logged once per name, when the table does not hold it.
    static int NumberOf(std::string_view name);
    /// The mask with the bit of every named layer set; unknown names add nothing (logged once).
    static int MaskOf(std::initializer_list<std::string_view> names);
    /// The name of layer `number`; empty when it has none.
    static std::string_view NameOf(int number);

    /// Replaces the table with the one in `file` (format above); a missing file empties it. Faults are
    /// logged with the file and the entry, and the entry is left out.
    static void Load(const std::string& file);
    /// Replaces the table (for tests and tools); names beyond 32 are ignored.
    static void Set(const std::array<std::string, kCount>& names);
};

} // namespace engine
