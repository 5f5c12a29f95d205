/*
 * Stores built navigation tiles under 64-bit hashes of their inputs and turns the whole set into
 * one checked block of bytes and back. Add and Find both hash the caller's tile key and
 * binary-search the same vector, so its ascending key order has to hold at all times. Serialize
 * writes a header, the tiles in that order and a closing hash; Deserialize checks the hash first,
 * then the header, the tiles and their order, and fills the bake only when all of it holds.
 * InputKey hashes the settings and geometry separately, giving one number for the whole mesh's
 * input.
 */
#include "engine/navigation/NavMeshBake.h"

#include "DetourNavMesh.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Raised whenever the file's layout or what the keys cover changes, so older bakes are stale.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'B', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};

// Both multipliers are odd, so multiplying by them modulo 2^64 is reversible and loses no bits of
// the value.
constexpr uint64_t kMul1 = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMul2 = 0xBF58476D1CE4E5B9ull;

// `bits` has to stay within 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotate(uint64_t v, int bits) {
    return (v << bits) | (v >> (64 - bits));
}

// Word at a time, since keys are tens of kilobytes of floats; a final mix spreads every bit.
class Hasher {
public:
    // The split into calls matters: a call's leftover bytes are mixed as a word of their own, so
    // adding 3 bytes and then 5 does not take the same steps as adding 8 at once.
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        length_ += size;
        for (; size >= 8; p += 8, size -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
        }
        if (size > 0) {
            uint64_t w = 0;
            std::memcpy(&w, p, size);
            // At most 7 bytes are left, so the count goes in the top byte; a tail of one zero byte
            // and a tail of two then give different words.
            Mix(w ^ (uint64_t(size) << 56));
        }
    }
    template <class T>
    void AddValue(const T& value) {
        Add(&value, sizeof(T));
    }
    uint64_t Finish() const {
        uint64_t h = h_ ^ length_;
        h ^= h >> 31;
        h *= kMul2;
        h ^= h >> 29;
        h *= kMul1;
        h ^= h >> 32;
        return h;
    }

private:
    // Each step is reversible, so from the same state two different words always lead to different
    // states.
    void Mix(uint64_t w) { h_ = Rotate(h_ ^ (w * kMul1), 29) * kMul2; }

    uint64_t h_ = 0x243F6A8885A308D3ull;
    uint64_t length_ = 0;
};

template <class T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        // `at_` never passes the end, so this subtraction can't wrap, while `at_ + size` could for
        // a huge size read from the file. A failed read leaves the position where it was.
        if (bytes_.size() - at_ < sizeof(T))
            return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Get(std::vector<unsigned char>& out, size_t size) {
        if (bytes_.size() - at_ < size)
            return false;
        out.assign(bytes_.data() + at_, bytes_.data() + at_ + size);
        at_ += size;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

} // namespace

uint64_t NavMeshBake::Hash(std::string_view bytes) {
    Hasher h;
    h.Add(bytes.data(), bytes.size());
    return h.Finish();
}

uint64_t NavMeshBake::InputKey(const NavMeshBuildSettings& settings, const NavInputGeometry& geometry) {
    Hasher h;
    h.AddValue(kFormat);
    h.AddValue(int(DT_NAVMESH_VERSION));
    // Field by field: no padding bytes of unknown value in the key.
    for (float v : {settings.agentRadius, settings.agentHeight, settings.agentClimb, settings.agentSlope,
                    settings.cellSize, settings.minRegionArea})
        h.AddValue(v);
    h.AddValue(settings.tileSize);
    // Each count goes in before its array, so values moving from the end of one array to the start
    // of the next still change what is hashed.
    h.AddValue(geometry.vertices.size());
    h.Add(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
    h.AddValue(geometry.triangles.size());
    h.Add(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    h.AddValue(geometry.areas.size());
    h.Add(geometry.areas.data(), geometry.areas.size());
    return h.Finish();
}

std::string NavMeshBake::PathFor(std::string_view scenePath) {
    const size_t slash = scenePath.find_last_of('/');
    const size_t dot = scenePath.find_last_of('.');
    // A dot counts only after the last slash: "a.b/scene" has its dot in the folder name and
    // becomes "a.b/scene.navmesh".
    const size_t end = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)
                           ? dot
                           : scenePath.size();
    return std::string(scenePath.substr(0, end)) + ".navmesh";
}

const NavMeshBake::Tile* NavMeshBake::FindTile(uint64_t key) const {
    auto it = std::lower_bound(tiles_.begin(), tiles_.end(), key,
                               [](const Tile& t, uint64_t k) { return t.key < k; });
    return it != tiles_.end() && it->key == key ? &*it : nullptr;
}

void NavMeshBake::Add(std::string_view tileKey, const NavTileData& tile) {
    const uint64_t key = Hash(tileKey);
    auto it = std::lower_bound(tiles_.begin(), tiles_.end(), key,
                               [](const Tile& t, uint64_t k) { return t.key < k; });
    if (it != tiles_.end() && it->key == key)
        return;
    Tile entry;
    entry.key = key;
    // A tile without data is still entered, with no bytes, so that Find can report that its input
    // is known to build nothing.
    if (tile.Get())
        entry.data.assign(tile.Get(), tile.Get() + tile.Size());
    // Inserting at the lower bound keeps the vector sorted, so the order in which distinct tiles
    // are added doesn't show in the serialized bytes.
    tiles_.insert(it, std::move(entry));
}

bool NavMeshBake::Find(std::string_view tileKey, NavTileData& out) const {
    const Tile* tile = FindTile(Hash(tileKey));
    if (!tile)
        return false;
    out = NavTileData::Copy(tile->data.data(), int(tile->data.size()));
    // An entry with no bytes counts as found; for any other, success depends on the copy having
    // data.
    return tile->data.empty() || out.Get();
}

std::string NavMeshBake::Serialize() const {
    // The fixed part is 36 bytes, the closing hash included, and each tile adds 12 plus its data:
    // tiles of 100 and 0 bytes make 36 + 112 + 12 = 160.
    size_t size = sizeof(kMagic) + 2 * sizeof(uint32_t) + 2 * sizeof(uint64_t) + sizeof(uint32_t);
    for (const Tile& t : tiles_)
        size += sizeof(uint64_t) + sizeof(uint32_t) + t.data.size();
    std::string out;
    out.reserve(size);
    out.append(kMagic, sizeof(kMagic));
    Put(out, kFormat);
    Put(out, uint32_t(DT_NAVMESH_VERSION));
    Put(out, inputKey_);
    Put(out, uint32_t(tiles_.size()));
    for (const Tile& t : tiles_) {
        Put(out, t.key);
        Put(out, uint32_t(t.data.size()));
        out.append(reinterpret_cast<const char*>(t.data.data()), t.data.size());
    }
    // A check of every byte before it: Detour reads a tile's counts and offsets as they are.
    Put(out, Hash(out));
    return out;
}

bool NavMeshBake::Deserialize(std::string_view bytes) {
    inputKey_ = 0;
    tiles_.clear();
    uint64_t check = 0;
    if (bytes.size() < sizeof(check))
        return false;
    std::memcpy(&check, bytes.data() + bytes.size() - sizeof(check), sizeof(check));
    bytes.remove_suffix(sizeof(check));
    if (Hash(bytes) != check)
        return false;
    Reader in(bytes);
    char magic[sizeof(kMagic)];
    uint32_t format = 0, detour = 0, count = 0;
    uint64_t inputKey = 0;
    if (!in.Get(magic) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 || !in.Get(format) ||
        format != kFormat || !in.Get(detour) || detour != uint32_t(DT_NAVMESH_VERSION) || !in.Get(inputKey) ||
        !in.Get(count))
        return false;
    // A tile takes at least 12 bytes (key and size), so a larger count than fits is refused before
    // memory is set aside for it: with 28 bytes left after the hash is cut off, at most 2 passes
    // here.
    std::vector<Tile> tiles(count <= bytes.size() / 12 ? count : 0);
    if (tiles.size() != count)
        return false;
    for (Tile& t : tiles) {
        uint32_t size = 0;
        if (!in.Get(t.key) || !in.Get(size) || !in.Get(t.data, size))
            return false;
    }
    // Leftover bytes are refused, and so are unsorted keys, since the binary search in FindTile
    // would miss tiles.
    if (!in.AtEnd() || !std::is_sorted(tiles.begin(), tiles.end(),
                                       [](const Tile& a, const Tile& b) { return a.key < b.key; }))
        return false;
    inputKey_ = inputKey;
    tiles_ = std::move(tiles);
    return true;
}

} // namespace engine
