// 4x4 matrix: constructor modes, identity short cuts, product order, rotations, scaling and inversion.
#include "matrix4.h"

#include <gtest/gtest.h>

#include <random>

namespace zaz
{
namespace core
{
namespace
{
// Checks matrix4 against hand-computed elements, transformed points and seeded random matrices.
// Small helpers build a matrix from sixteen elements or an offset, and measure how far a product
// lies from the identity. Two notions of identity are kept apart throughout: a flag that lets
// operations take short cuts, and the element values themselves. Tests that change a matrix
// therefore check the flag as well as the numbers. Products apply their right factor first, which
// the rotation and parent-child tests rely on.
matrix4 fromElements(const f32 (&elements)[16])
{
	matrix4 m(matrix4::EM4CONST_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		m[i] = elements[i];
	return m;
}

matrix4 translation(f32 x, f32 y, f32 z)
{
	// A default matrix is the identity, so just the offset has to be set.
	matrix4 m;
	m.setTranslation(vector3df(x, y, z));
	return m;
}

::testing::AssertionResult isNearIdentity(const matrix4& m, f32 tolerance)
{
	for (s32 i = 0; i < 16; ++i)
	{
		// Indices 0, 5, 10 and 15 are the diagonal, the multiples of 5 below 16.
		const f32 expected = (i % 5 == 0) ? 1.f : 0.f;
		if (!equals(m[i], expected, tolerance))
			return ::testing::AssertionFailure() << "element " << i << " is " << m[i];
	}
	return ::testing::AssertionSuccess();
}

vector3df transformed(const matrix4& m, const vector3df& p)
{
	vector3df out;
	m.transformVect(out, p);
	return out;
}

// Not symmetric, so a mixed-up row and column shows, and its determinant is 2 * 12 + 1 * 1 = 25,
// so an inverse exists.
const f32 Sample[16] = {2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, 6, 7, 1};

TEST(Matrix4, ConstructorModes)
{
	const matrix4 source = fromElements(Sample);

	const matrix4 copy(source);
	EXPECT_EQ(source, copy);
	EXPECT_FALSE(copy.getDefinitelyIdentityMatrix());

	// The identity mode ignores the elements of the source and sets the flag.
	const matrix4 identity(source, matrix4::EM4CONST_IDENTITY);
	EXPECT_TRUE(identity.getDefinitelyIdentityMatrix());
	EXPECT_TRUE(identity.isIdentity());

	const matrix4 transposed(source, matrix4::EM4CONST_TRANSPOSED);
	for (s32 r = 0; r < 4; ++r)
		for (s32 c = 0; c < 4; ++c)
			EXPECT_EQ(source(c, r), transposed(r, c));

	const matrix4 inverse(source, matrix4::EM4CONST_INVERSE);
	EXPECT_FALSE(inverse.getDefinitelyIdentityMatrix());
	EXPECT_TRUE(isNearIdentity(source * inverse, 1e-5f));

	const matrix4 inverseTransposed(source, matrix4::EM4CONST_INVERSE_TRANSPOSED);
	// The combined mode must give the same result as inverting first and transposing afterwards.
	EXPECT_EQ(inverse.getTransposed(), inverseTransposed);

	const matrix4 ofIdentity(IdentityMatrix, matrix4::EM4CONST_INVERSE);
	EXPECT_TRUE(ofIdentity.getDefinitelyIdentityMatrix()) << "an identity source is copied";

	// Without a source, these four modes start as a flagged identity, whereas the copy mode leaves
	// the flag unset.
	for (auto mode : {matrix4::EM4CONST_IDENTITY, matrix4::EM4CONST_TRANSPOSED, matrix4::EM4CONST_INVERSE,
	                  matrix4::EM4CONST_INVERSE_TRANSPOSED})
		EXPECT_TRUE(matrix4(mode).getDefinitelyIdentityMatrix()) << "mode " << mode;
	EXPECT_FALSE(matrix4(matrix4::EM4CONST_COPY).getDefinitelyIdentityMatrix());
}

TEST(Matrix4, NearlySingularMatrixHasNoInverse)
{
	matrix4 m;
	// The determinant is 1e-7 * 1 * 1, small enough to be treated as zero.
	m.setScale(vector3df(1e-7f, 1, 1));
	matrix4 out = fromElements(Sample);
	EXPECT_FALSE(m.getInverse(out));
	EXPECT_EQ(fromElements(Sample), out) << "out stays untouched";

	// A constructor cannot return false, so a failed inversion shows as sixteen zeros with the
	// flag unset.
	const matrix4 inverse(m, matrix4::EM4CONST_INVERSE);
	for (s32 i = 0; i < 16; ++i)
		EXPECT_EQ(0.f, inverse[i]);
	EXPECT_FALSE(inverse.getDefinitelyIdentityMatrix());
	EXPECT_FALSE(m.makeInverse());
}

TEST(Matrix4, InverseOfATranslationTranslatesBack)
{
	matrix4 inverse;
	ASSERT_TRUE(translation(1, 2, 3).getInverse(inverse));
	EXPECT_TRUE(inverse.getTranslation() == vector3df(-1, -2, -3));
	// A tolerance of 0 works because these small whole numbers are exact in floating point.
	EXPECT_TRUE(isNearIdentity(inverse * translation(1, 2, 3), 0));
}

TEST(Matrix4, InverseTimesOriginalIsTheIdentity)
{
	// The fixed seed repeats the same generator sequence on each run, so a reported round can be
	// reproduced.
	std::mt19937 random(99);
	std::uniform_real_distribution<f32> unit(-1.f, 1.f);
	for (int round = 0; round < 500; ++round)
	{
		matrix4 m(matrix4::EM4CONST_NOTHING);
		if (round % 2 == 0)
		{
			// A scene transformation: rotation, non-uniform scale, translation.
			m.makeIdentity();
			m.setRotationRadians(vector3df(unit(random) * 3.f, unit(random) * 3.f, unit(random) * 3.f));
			// The first two factors lie between 0.2 and 4.2 and the third is 1.5, so the
			// determinant stays at about 0.06 or more and the inversion must succeed.
			m.postScale(vector3df(0.2f + 2.f * (unit(random) + 1.f), 0.2f + 2.f * (unit(random) + 1.f), 1.5f));
			m.setTranslation(vector3df(unit(random) * 10.f, unit(random) * 10.f, unit(random) * 10.f));
		}
		else
		{
			// A general matrix made well conditioned by a dominant diagonal.
			for (u32 i = 0; i < 16; ++i)
				m[i] = unit(random) + ((i % 5 == 0) ? 3.f : 0.f);
		}
		matrix4 inverse(matrix4::EM4CONST_NOTHING);
		ASSERT_TRUE(m.getInverse(inverse)) << "round " << round;
		// Both orders are checked, since a true inverse cancels from either side.
		EXPECT_TRUE(isNearIdentity(inverse * m, 1e-4f)) << "round " << round;
		EXPECT_TRUE(isNearIdentity(m * inverse, 1e-4f)) << "round " << round;
	}
}

TEST(Matrix4, RotationAboutZKeepsTheTranslation)
{
	matrix4 m = translation(5, 6, 7);
	m.setRotationDegrees(vector3df(0, 0, 90));
	EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
	EXPECT_TRUE(m.getTranslation() == vector3df(5, 6, 7));
	vector3df direction(1, 0, 0);
	// rotateVect leaves the translation out and gives (0, 1, 0); transforming the same vector as a
	// point adds (5, 6, 7) and gives (5, 7, 7).
	m.rotateVect(direction);
	EXPECT_TRUE(direction.equals(vector3df(0, 1, 0), 1e-6f));
	EXPECT_TRUE(transformed(m, vector3df(1, 0, 0)).equals(vector3df(5, 7, 7), 1e-5f));
}

TEST(Matrix4, RotationsApplyXThenYThenZ)
{
	matrix4 combined;
	combined.setRotationDegrees(vector3df(90, 90, 0));
	matrix4 aboutX, aboutY;
	aboutX.setRotationDegrees(vector3df(90, 0, 0));
	aboutY.setRotationDegrees(vector3df(0, 90, 0));
	const vector3df p(0, 1, 0);
	// X turns (0, 1, 0) into (0, 0, 1); Y then turns that into (1, 0, 0).
	EXPECT_TRUE(transformed(combined, p).equals(vector3df(1, 0, 0), 1e-6f));
	// The right factor acts first, so X before Y is written aboutY * aboutX.
	EXPECT_TRUE(transformed(aboutY * aboutX, p).equals(transformed(combined, p), 1e-6f));
}

TEST(Matrix4, RotationDegreesRoundTrip)
{
	// The angles are compared directly, so Y stays within -90 to 90 degrees. Beyond that another
	// triple describes the same turn: (0, 120, 0) equals (180, 60, 180).
	const vector3df cases[] = {{10, 20, 30}, {-45, 60, 170}, {0, 0, 90}, {120, -30, -100}};
	for (const vector3df& angles : cases)
	{
		matrix4 m;
		m.setRotationDegrees(angles);
		// The scale must be divided out before the angles are read, or unequal factors would
		// distort them.
		m.postScale(vector3df(2, 3, 4));
		EXPECT_TRUE(m.getRotationDegrees().equals(angles, 1e-3f)) << angles.X << " " << angles.Y << " " << angles.Z;
		EXPECT_TRUE(m.getScale().equals(vector3df(2, 3, 4), 1e-5f));
	}
}

TEST(Matrix4, ProductAppliesTheRightFactorFirst)
{
	matrix4 parent;
	parent.setRotationDegrees(vector3df(0, 0, 90));
	const matrix4 child = translation(1, 0, 0);
	// The child's offset is turned by the parent: (0,0,0) -> (1,0,0) -> (0,1,0).
	EXPECT_TRUE(transformed(parent * child, vector3df(0, 0, 0)).equals(vector3df(0, 1, 0), 1e-6f));
	matrix4 accumulated(parent);
	// Multiplying in place appends the factor on the right, so it matches parent * child and not
	// the reverse.
	accumulated *= child;
	EXPECT_EQ(parent * child, accumulated);
}

TEST(Matrix4, IdentityFlagShortCuts)
{
	const matrix4 other = fromElements(Sample);
	const matrix4 identity;
	EXPECT_EQ(other, identity * other);
	EXPECT_FALSE((identity * other).getDefinitelyIdentityMatrix());
	EXPECT_TRUE((identity * identity).getDefinitelyIdentityMatrix()) << "the copy keeps the flag";

	// Neither flagged: the product is the identity, but the flag stays false.
	matrix4 a = translation(1, 0, 0), b = translation(-1, 0, 0);
	const matrix4 product = a * b;
	// isIdentity looks at the elements, while the flag records what is known without looking. An
	// unset flag therefore does not mean that the matrix differs from the identity.
	EXPECT_TRUE(product.isIdentity());
	EXPECT_FALSE(product.getDefinitelyIdentityMatrix());

	matrix4 unchanged = other;
	unchanged *= identity;
	EXPECT_EQ(other, unchanged);
	matrix4 becomesOther;
	// Starting from a flagged identity, the result takes over the other matrix together with its
	// unset flag.
	becomesOther *= other;
	EXPECT_EQ(other, becomesOther);
	EXPECT_FALSE(becomesOther.getDefinitelyIdentityMatrix());
}

TEST(Matrix4, PostScaleScalesTheAxisRows)
{
	matrix4 flagged;
	flagged.postScale(vector3df(2, 3, 4));
	// Were the flag left set, later operations could take the identity short cut and lose the
	// scale.
	EXPECT_FALSE(flagged.getDefinitelyIdentityMatrix());
	EXPECT_TRUE(transformed(flagged, vector3df(1, 1, 1)) == vector3df(2, 3, 4));

	matrix4 m = fromElements(Sample);
	m.postScale(vector3df(2, 3, 4));
	// Row 0 is doubled, row 1 tripled and row 2 multiplied by 4, so (1, 3, 0, 0) becomes (3, 9, 0,
	// 0); the last row, 5 6 7 1, is unchanged.
	const f32 expected[16] = {4, 0, 2, 0, 3, 9, 0, 0, 0, 4, 16, 0, 5, 6, 7, 1};
	EXPECT_EQ(fromElements(expected), m);
}

TEST(Matrix4, TransformsPlanesAndBoxes)
{
	matrix4 m;
	m.setRotationDegrees(vector3df(0, 0, 45));
	// Unequal factors matter here: a normal turned and scaled like an ordinary direction would no
	// longer be perpendicular to the transformed plane.
	m.postScale(vector3df(1, 3, 1));
	m.setTranslation(vector3df(1, 2, 3));
	plane3df plane(vector3df(1, 1, 0), vector3df(1, 2, 0.5f));
	// Each point satisfies the plane equation: from (1, 1, 0) to (3, 0, 0) is (2, -1, 0), and 2 *
	// 1 - 1 * 2 = 0.
	const vector3df pointsOnPlane[] = {{1, 1, 0}, {3, 0, 0}, {1, 1.25f, -1}};
	m.transformPlane(plane);
	for (const vector3df& p : pointsOnPlane)
		EXPECT_NEAR(0.f, plane.getDistanceTo(transformed(m, p)), 1e-4f);

	aabbox3df box(0, 0, 0, 1, 2, 3);
	translation(10, 0, 0).transformBoxEx(box);
	EXPECT_TRUE(box.MinEdge == vector3df(10, 0, 0));
	EXPECT_TRUE(box.MaxEdge == vector3df(11, 2, 3));
}

TEST(Matrix4, ProcessWideIdentity)
{
	// Flag and elements are checked separately, because the short cuts go by the flag.
	EXPECT_TRUE(IdentityMatrix.getDefinitelyIdentityMatrix());
	EXPECT_TRUE(IdentityMatrix.isIdentity());
}
} // namespace
} // namespace core
} // namespace zaz
