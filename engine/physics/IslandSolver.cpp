/*
 * Lets Bullet set up a batch of contacts, then iterates the rows itself when they can be divided
 * among at least two islands. The set-up has to come first, because it fills the row pools and
 * order arrays from which the per-island lists are built, and those lists hold for that batch
 * only. Each iteration solves the listed contacts, then their friction, and notes the largest
 * squared residual of each island. Islands at or under the threshold lose their rows, and the
 * largest residual goes back to Bullet's loop, which decides whether to iterate again.
 */
#include "engine/physics/IslandSolver.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

btScalar IslandSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                    btPersistentManifold** manifolds, int numManifolds,
                                                    btTypedConstraint** constraints, int numConstraints,
                                                    const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // Randomized order makes Bullet reshuffle its order arrays between iterations, which lists
    // copied once would not follow. When an early test fails, the lists keep an earlier batch's
    // rows, and the false flag keeps them unread.
    byIsland_ = numConstraints == 0 && !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER |
                                                              SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) &&
                SortRowsByIsland();
    return result;
}

int IslandSolver::IslandOf(int solverBody) const {
    const btRigidBody* body = m_tmpSolverBodyPool[solverBody].m_originalBody;
    // Without this, two piles resting on one floor would seem to share the floor's island.
    if (!body || body->isStaticOrKinematicObject())
        return -1;
    return body->getIslandTag();
}

bool IslandSolver::SortRowsByIsland() {
    // The iteration by island walks only the contact and friction pools, so rows in these two
    // would stay unsolved.
    if (m_tmpSolverNonContactConstraintPool.size() || m_tmpSolverContactRollingFrictionConstraintPool.size())
        return false;
    const int rows = m_tmpSolverContactConstraintPool.size();
    contactIsland_.resize(static_cast<size_t>(rows));
    tagsSeen_.clear();
    int islands = 0;
    bool sorted = true;
    for (int i = 0; i < rows && sorted; ++i) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[i];
        int tag = IslandOf(row.m_solverBodyIdA);
        // Either side will do when both move, since touching bodies that move share an island; B
        // matters when A is the floor.
        if (tag < 0)
            tag = IslandOf(row.m_solverBodyIdB);
        if (tag < 0) {
            sorted = false;
            break;
        }
        const auto slot = static_cast<size_t>(tag);
        if (slot >= dense_.size())
            dense_.resize(slot + 1, -1);
        // Islands are numbered in order of first appearance: rows tagged 7, 7, 3 get 0, 0, 1, so
        // the per-island arrays need two entries and not eight.
        if (dense_[slot] < 0) {
            dense_[slot] = islands++;
            tagsSeen_.push_back(tag);
        }
        contactIsland_[static_cast<size_t>(i)] = dense_[slot];
    }
    // Clears just the slots used, so the cost follows the islands and not the highest tag. It must
    // come before the return below, even after a broken-off loop, or the next batch would take
    // these numbers for its own.
    for (const int tag : tagsSeen_)
        dense_[static_cast<size_t>(tag)] = -1;
    if (!sorted || islands < 2)
        return false;
    active_.assign(static_cast<size_t>(islands), 1);
    residual_.resize(static_cast<size_t>(islands));
    contacts_.clear();
    for (int j = 0; j < rows; ++j) {
        // contactIsland_ goes by pool index, not by place in the solving order, so the lookup uses
        // index and not j.
        const int index = m_orderTmpConstraintPool[j];
        contacts_.push_back({index, contactIsland_[static_cast<size_t>(index)]});
    }
    frictions_.clear();
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; ++j) {
        const int index = m_orderFrictionConstraintPool[j];
        // For a friction row m_frictionIndex is its contact's index in the contact pool: a row
        // with 2 there joins the island of contact 2.
        const int contact = m_tmpSolverContactFrictionConstraintPool[index].m_frictionIndex;
        frictions_.push_back({index, contactIsland_[static_cast<size_t>(contact)]});
    }
    return true;
}

// The remaining rows stay in sequence, which matters because each row starts from the velocities
// the rows before it left.
void IslandSolver::KeepActive(std::vector<Row>& rows, const std::vector<uint8_t>& active) {
    std::erase_if(rows, [&active](const Row& row) { return !active[static_cast<size_t>(row.island)]; });
}

btScalar IslandSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                            btPersistentManifold** manifolds, int numManifolds,
                                            btTypedConstraint** constraints, int numConstraints,
                                            const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (!byIsland_) {
        rowsSolved_ += static_cast<uint64_t>(m_tmpSolverContactConstraintPool.size() +
                                             m_tmpSolverContactFrictionConstraintPool.size());
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    }
    // As Bullet's iteration without joints: past its count (an override for joints asked for more)
    // an iteration solves nothing.
    if (iteration >= info.m_numIterations)
        return btScalar(0);
    for (size_t island = 0; island < residual_.size(); ++island)
        residual_[island] = btScalar(0);
    // The contacts first, then their friction with the contacts' impulses of this iteration, as
    // Bullet orders them; only the rows of islands still iterating are on the lists. The row
    // solvers are Bullet's own, called as its iteration calls them.
    for (const Row& entry : contacts_) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[entry.index];
        const btScalar residual = m_resolveSingleConstraintRowLowerLimit(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                                         m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        btScalar& largest = residual_[static_cast<size_t>(entry.island)];
        // Squaring lets corrections of either sign count: residuals of -0.3 and 0.2 leave 0.09.
        largest = btMax(largest, residual * residual);
    }
    for (const Row& entry : frictions_) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[entry.index];
        const btScalar totalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (totalImpulse > btScalar(0)) {
            // The limits must be set before the row is solved, as they clamp its impulse: friction
            // 0.5 under a contact impulse of 4 allows -2 to 2.
            row.m_lowerLimit = -(row.m_friction * totalImpulse);
            row.m_upperLimit = row.m_friction * totalImpulse;
            const btScalar residual = m_resolveSingleConstraintRowGeneric(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                                          m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
            btScalar& largest = residual_[static_cast<size_t>(entry.island)];
            largest = btMax(largest, residual * residual);
        }
    }
    rowsSolved_ += contacts_.size() + frictions_.size();
    // An island settles when its own rows do, as it would solved alone; the batch's iterations
    // end when the last one has.
    btScalar largest = btScalar(0);
    bool settled = false;
    for (size_t island = 0; island < residual_.size(); ++island) {
        if (!active_[island])
            continue;
        if (residual_[island] <= info.m_leastSquaresResidualThreshold) {
            active_[island] = 0;
            settled = true;
        }
        // An island that settled just now still counts here, but cannot prolong the batch. With a
        // threshold of 0.01 and residuals 0.004 and 0.25, the first island is dropped and 0.25 is
        // returned.
        largest = btMax(largest, residual_[island]);
    }
    if (settled) {
        KeepActive(contacts_, active_);
        KeepActive(frictions_, active_);
    }
    return largest;
}

} // namespace engine
