// Quaternion: normalising, slerp along the shorter arc, and agreement with the matrix rotations.
#include "quaternion.h"

#include <gtest/gtest.h>

#include <random>

namespace zaz
{
namespace core
{
namespace
{
::testing::AssertionResult matricesAgree(const matrix4& a, const matrix4& b, f32 tolerance)
{
	// The first element outside the tolerance ends the comparison and is named in the failure
	// message.
	for (u32 i = 0; i < 16; ++i)
		if (!equals(a[i], b[i], tolerance))
			return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i];
	return ::testing::AssertionSuccess();
}

TEST(Quaternion, NormalizeLeavesUnitLengthAloneAndMendsZero)
{
	quaternion unit(0, 0, 0, 1);
	unit.normalize();
	EXPECT_EQ(quaternion(0, 0, 0, 1), unit);

	// The length is sqrt(9 + 16) = 5, so the components become 3 / 5 and 4 / 5.
	quaternion q(0, 0, 3, 4);
	q.normalize();
	EXPECT_TRUE(q.equals(quaternion(0, 0, 0.6f, 0.8f)));

	quaternion zero(0, 0, 0, 0);
	zero.normalize();
	EXPECT_EQ(quaternion(0, 0, 0, 1), zero) << "a zero quaternion becomes the identity, not NaN";
}

TEST(Quaternion, SlerpOfOppositeQuaternionsStaysAtTheSecond)
{
	quaternion q(0.5f, 0.5f, 0.5f, 0.5f);
	// The dot product is 4 * 0.5 * -0.5 = -1, so slerp negates the first quaternion. Both ends are
	// then equal, and the time makes no difference.
	const quaternion minusQ = q * -1.f;
	for (f32 time : {0.f, 0.3f, 1.f})
	{
		quaternion result;
		result.slerp(q, minusQ, time);
		EXPECT_TRUE(result.equals(minusQ)) << "time " << time;
	}
}

TEST(Quaternion, SlerpEndsAndMiddle)
{
	const quaternion q1 = quaternion().fromAngleAxis(0.f, vector3df(0, 0, 1));
	// A quarter turn about Z, so the midpoint tested below is an eighth of a turn about the same
	// axis.
	const quaternion q2 = quaternion().fromAngleAxis(HALF_PI, vector3df(0, 0, 1));
	quaternion result;
	EXPECT_TRUE(result.slerp(q1, q2, 0.f).equals(q1));
	EXPECT_TRUE(result.slerp(q1, q2, 1.f).equals(q2));
	EXPECT_TRUE(result.slerp(q1, q2, 0.5f).equals(quaternion().fromAngleAxis(HALF_PI / 2, vector3df(0, 0, 1)), 1e-6f));

	// With a negative dot product the first quaternion is negated: time 0 gives -q1.
	EXPECT_TRUE(result.slerp(q1 * -1.f, q2, 0.f).equals(q1, 1e-6f));
}

TEST(Quaternion, MatrixTurnsRowVectorsTheOppositeWayToTheTextbookRotation)
{
	// Half a radian about Z: the textbook rotation takes +X toward +Y; the matrix, as scene nodes build it
	// and as the mesh files' keys expect, has -sin 0.5 in element 1 and takes +X toward -Y.
	const quaternion q(0, 0, std::sin(0.25f), std::cos(0.25f));
	const matrix4 m = q.getMatrix();
	EXPECT_NEAR(m[1], -0.4794255f, 1e-6f);
	EXPECT_NEAR(m[4], 0.4794255f, 1e-6f);
	EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
	vector3df p(1, 0, 0);
	m.rotateVect(p);
	EXPECT_TRUE(p.equals(vector3df(std::cos(0.5f), -std::sin(0.5f), 0), 1e-6f));
	EXPECT_TRUE((q * vector3df(1, 0, 0)).equals(p, 1e-6f)) << "turning a vector agrees with the matrix";
}

TEST(Quaternion, EulerAnglesGiveTheTransposeOfTheMatrixRotation)
{
	std::mt19937 random(7);
	std::uniform_real_distribution<f32> angle(-PI, PI);
	for (int round = 0; round < 200; ++round)
	{
		const vector3df euler(angle(random), angle(random), angle(random));
		matrix4 rotation;
		rotation.setRotationRadians(euler);
		// The matrix built from a quaternion turns the opposite way to setRotationRadians, and the
		// transpose of a pure rotation is its inverse.
		const matrix4 expected(rotation, matrix4::EM4CONST_TRANSPOSED);
		const quaternion q(euler.X, euler.Y, euler.Z);
		ASSERT_TRUE(matricesAgree(expected, q.getMatrix(), 1e-5f)) << "round " << round;

		const quaternion fromMatrix(expected);
		// Matrices are compared rather than quaternions because q and -q describe the same
		// rotation.
		EXPECT_TRUE(matricesAgree(expected, fromMatrix.getMatrix(), 1e-5f)) << "round " << round;

		const vector3df p(1, 2, 3);
		vector3df viaMatrix;
		expected.transformVect(viaMatrix, p);
		EXPECT_TRUE((q * p).equals(viaMatrix, 1e-5f));

		vector3df back;
		q.toEuler(back);
		// Angles drawn from the full range may come back as a different triple for the same
		// rotation, so the rebuilt matrix is compared and not the angles.
		EXPECT_TRUE(matricesAgree(expected, quaternion(back).getMatrix(), 1e-4f)) << "round " << round;
	}
}

TEST(Quaternion, ProductTurnsByTheLeftFactorFirst)
{
	const quaternion a(0.3f, -1.2f, 2.f);
	const quaternion b(1.f, 0.4f, -0.7f);
	// The matrix product applies its right factor first, so a stands on the right here, although
	// it is the left factor of the quaternion product.
	EXPECT_TRUE(matricesAgree(b.getMatrix() * a.getMatrix(), (a * b).getMatrix(), 1e-5f));
}

TEST(Quaternion, AngleAxisRoundTrip)
{
	const quaternion q = quaternion().fromAngleAxis(1.f, vector3df(0, 1, 0));
	// Both variables are outputs that toAngleAxis fills, so they need no starting value.
	f32 angle;
	vector3df axis;
	q.toAngleAxis(angle, axis);
	EXPECT_FLOAT_EQ(1.f, angle);
	EXPECT_TRUE(axis == vector3df(0, 1, 0));
	vector3df euler;
	quaternion(0.1f, 0.2f, 0.3f).toEuler(euler);
	// With angles this small the triple is unambiguous, so it can be compared directly.
	EXPECT_TRUE(euler.equals(vector3df(0.1f, 0.2f, 0.3f), 1e-5f));
}
} // namespace
} // namespace core
} // namespace zaz
