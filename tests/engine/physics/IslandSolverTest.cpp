// The island solver stops each island's iterations when its own rows settle: the poses must stay
// those of Bullet's solver, which iterates the whole batch until its last island settles, to the
// bit, while a settled island's rows are left out of the iterations a rocking one still takes.

#include "engine/physics/IslandSolver.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Bullet's own solver, counting the rows its iterations take as IslandSolver counts them.
class CountingSolver : public btSequentialImpulseConstraintSolver {
public:
    uint64_t rows = 0;

protected:
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override {
        rows += static_cast<uint64_t>(m_tmpSolverContactConstraintPool.size() +
                                      m_tmpSolverContactFrictionConstraintPool.size());
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    }
};

// A ground (static or kinematic) under balls resting still, which settle at once, and balls
// whose mass sits at their bottom, tipped and spinning, which rock and keep iterating.
class Scene {
public:
    Scene(btConstraintSolver& solver, bool kinematicGround)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver, &config_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape_);
        groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -1, 0));
        auto ground = std::make_unique<btRigidBody>(groundInfo);
        if (kinematicGround) {
            ground->setCollisionFlags(ground->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            ground->setActivationState(DISABLE_DEACTIVATION);
        }
        Add(std::move(ground));
        child_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.15f, 0)), &ball_);
        for (int i = 0; i < 3; ++i) {
            Ball(&ball_, btVector3(btScalar(i) * 2, 0.15f, 0), btVector3(0, 0, 0));
            Ball(&child_, btVector3(btScalar(i) * 2, 0, 4), btVector3(0.5f * btScalar(i + 1), 0, 0.3f));
        }
    }
    ~Scene() {
        for (auto& body : bodies_)
            world_.removeRigidBody(body.get());
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world_.stepSimulation(btScalar(1) / 60, 0);
    }
    /// Every body's pose, as bytes.
    std::vector<unsigned char> Poses() const {
        std::vector<unsigned char> bytes;
        for (const auto& body : bodies_) {
            const btTransform& pose = body->getWorldTransform();
            const btQuaternion turn = pose.getRotation();
            const btScalar parts[] = {pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z(),
                                      turn.x(), turn.y(), turn.z(), turn.w()};
            const auto* raw = reinterpret_cast<const unsigned char*>(parts);
            bytes.insert(bytes.end(), raw, raw + sizeof parts);
        }
        return bytes;
    }

private:
    void Ball(btCollisionShape* shape, const btVector3& at, const btVector3& spin) {
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        body->setAngularVelocity(spin);
        Add(std::move(body));
    }
    void Add(std::unique_ptr<btRigidBody> body) {
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btDiscreteDynamicsWorld world_;
    btBoxShape groundShape_{btVector3(20, 1, 20)};
    btSphereShape ball_{0.15f};
    btCompoundShape child_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

class IslandSolverTest : public ::testing::TestWithParam<bool> {};

TEST_P(IslandSolverTest, SettledIslandsStopIteratingAndThePosesStayBulletsToTheBit) {
    CountingSolver batch;
    IslandSolver islands;
    Scene batched(batch, GetParam());
    Scene split(islands, GetParam());
    for (int second = 0; second < 4; ++second) {
        batched.Steps(60);
        split.Steps(60);
        const std::vector<unsigned char> expected = batched.Poses();
        const std::vector<unsigned char> actual = split.Poses();
        ASSERT_EQ(expected.size(), actual.size());
        ASSERT_EQ(0, std::memcmp(expected.data(), actual.data(), expected.size())) << "after " << second + 1 << " s";
    }
    // The resting balls settle at the first iterations; the rocking ones take many more.
    EXPECT_GT(batch.rows, 0u);
    EXPECT_LT(islands.RowsSolved(), batch.rows * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Grounds, IslandSolverTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& ground) {
                             return ground.param ? "Kinematic" : "Static";
                         });

} // namespace
