#pragma once
// Bullet's sequential impulse solver, with each island of touching bodies stopping its iterations
// on its own. Bullet hands the solver the small islands of a step as one batch (one set-up, one
// write-back), and the batch iterates until every row of every island has settled: one island
// still rocking keeps all the others iterating, each iteration of a settled island changing
// nothing. Here a batch's rows are told apart by island and an island whose rows settled is left
// out of the iterations that follow, which is what solving it alone would do; the batch keeps its
// single set-up. Islands never share a body that moves (a static or kinematic body takes no
// impulse), so every row gets the same numbers as in Bullet's batch, in the same order.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <cstdint>
#include <vector>

namespace engine {

class IslandSolver : public btSequentialImpulseConstraintSolver {
public:
    /// Rows the iterations have taken since the solver was made (a row once per iteration that
    /// solves it), for tests.
    uint64_t RowsSolved() const { return rowsSolved_; }

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;

private:
    /// Numbers the islands of the rows set up; false when the batch holds something this solver
    /// leaves to Bullet's own iterations (joints, rolling friction, a shuffled or interleaved
    /// order, a row between two bodies that take no impulse) or a single island.
    bool SortRowsByIsland();
    /// The island of the body behind a solver body; -1 for the shared fixed body and for static
    /// and kinematic bodies.
    int IslandOf(int solverBody) const;

    /// A row still iterating: its index in its pool and its island.
    struct Row {
        int index;
        int island;
    };
    /// Keeps the rows of the islands that still iterate, in their order.
    static void KeepActive(std::vector<Row>& rows, const std::vector<uint8_t>& active);

    bool byIsland_ = false;
    // The dense island of each contact row, by its index in the contact pool.
    std::vector<int> contactIsland_;
    // The contact and friction rows of the islands still iterating, in Bullet's order of each.
    std::vector<Row> contacts_;
    std::vector<Row> frictions_;
    // Per island: whether it still iterates, and its largest squared residual this iteration.
    std::vector<uint8_t> active_;
    std::vector<btScalar> residual_;
    // Bullet's island tags to dense numbers, grown as needed; -1 where unused.
    std::vector<int> dense_;
    std::vector<int> tagsSeen_;
    uint64_t rowsSolved_ = 0;
};

} // namespace engine
