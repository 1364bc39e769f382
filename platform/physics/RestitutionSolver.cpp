#include "platform/physics/Internal.h"

namespace physics {
namespace {

float NormalVelocity(const btSolverBody& body, const btVector3& normal, const btVector3& relPosCrossNormal) {
    if (!body.m_originalBody) return 0;
    return normal.dot(body.m_linearVelocity + body.m_externalForceImpulse) +
           relPosCrossNormal.dot(body.m_angularVelocity + body.m_externalTorqueImpulse);
}

}  // namespace

void RestitutionSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
    const btScalar h = info.m_timeStep;
    for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
        btSolverConstraint& c = m_tmpSolverContactConstraintPool[i];
        const auto* point = static_cast<const btManifoldPoint*>(c.m_originalContactPoint);
        if (!point || point->m_combinedRestitution <= 0) continue;
        const btScalar gap = point->getDistance() + info.m_linearSlop;
        if (gap <= 0) continue;
        // Approach speed along the normal, as the solver set the constraint up with it.
        const btScalar approach =
            -(NormalVelocity(m_tmpSolverBodyPool[c.m_solverBodyIdA], c.m_contactNormal1, c.m_relpos1CrossNormal) +
              NormalVelocity(m_tmpSolverBodyPool[c.m_solverBodyIdB], c.m_contactNormal2, c.m_relpos2CrossNormal));
        // Only bodies that close the gap within this step bounce now; slower ones are left to
        // Bullet, which lets them arrive first.
        if (approach < info.m_restitutionVelocityThreshold || approach * h < gap) continue;
        c.m_rhs += gap / h * c.m_jacDiagABInv;
    }
}

}  // namespace physics
