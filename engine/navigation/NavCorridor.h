#pragma once
// An agent's corridor over the mesh: its place, its target and the polygons between them, with
// the moves and the look for corners Detour's path corridor makes, call for call (so every
// position and corner is the one that corridor gives, to the bit). What it adds is a step an
// agent already knows the answer of: a move within its first polygon, when that polygon lies
// level, lands on the point asked for at the polygon's height, and is taken without the search.

#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavCorridor {
public:
    explicit NavCorridor(int maxPath);

    /// Places the corridor at `pos` on polygon `ref`, with itself as the target.
    void Reset(uint32_t ref, const Vector3& pos);
    /// The corridor is placed on another mesh (or the same one built again): what it knew of a
    /// polygon is forgotten, whatever the numbers of the polygon and the mesh.
    void Forget() { shapeRef_ = 0; }
    /// Follows `count` polygons to `target`, keeping the place.
    void SetCorridor(const Vector3& target, const uint32_t* polys, int count);
    /// Moves the place towards `goal` along the mesh (walls stop it), the polygons left behind
    /// dropped; false (and nothing moved) when the mesh refuses the move. `generation` numbers the
    /// mesh, so what the corridor knows of its first polygon lasts while it holds.
    bool MovePosition(const Vector3& goal, const dtNavMesh& mesh, const dtNavMeshQuery& query,
                      const dtQueryFilter& filter, uint64_t generation);
    /// The corners along the corridor from the place on, as Detour's corridor finds them.
    int FindCorners(float* corners, unsigned char* flags, uint32_t* refs, int max, const dtNavMeshQuery& query) const;

    const Vector3& Pos() const { return pos_; }
    const Vector3& Target() const { return target_; }
    uint32_t FirstPoly() const { return count_ ? path_[0] : 0; }
    const uint32_t* Path() const { return path_.data(); }
    int PathCount() const { return count_; }

private:
    /// True when the first polygon is known level (its points all at one height) and `goal`,
    /// a finite point, lies inside it from above.
    bool LandsInFirst(const Vector3& goal, const dtNavMesh& mesh, uint64_t generation);

    Vector3 pos_{0.0f};
    Vector3 target_{0.0f};
    std::vector<uint32_t> path_;
    int count_ = 0;
    // The first polygon as last looked at: its corners, and whether every point of it (its
    // detail too) stands at `levelY_`.
    uint32_t shapeRef_ = 0;
    uint64_t shapeGeneration_ = 0;
    bool level_ = false;
    float levelY_ = 0.0f;
    int shapeCount_ = 0;
    float shape_[6 * 3] = {};
};

} // namespace engine
