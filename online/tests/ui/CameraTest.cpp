// The online UI's camera and renderer set-up: field of view and focal length, arcsine, look-at, projection
// to the screen and back, the matrices loaded into OpenGL ES, and the renderer's state on the real context.
#include "CKestraGL3DCamera.h"
#include "CKestraGlRenderer.h"
#include "GLTFixed.h"

#include "platform/gles_context.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>

using kestra::CKestraGL3DCamera;
using kestra::GLTvec3D;

namespace
{

const int kOne = 0x10000;
const double kPi = 3.14159265358979323846;

double Fixed(int value)
{
	return value / 65536.0;
}

CKestraGL3DCamera InitialisedCamera()
{
	CKestraGL3DCamera camera;
	camera.Init(nullptr, false);
	return camera;
}

} // namespace

TEST(Camera, InitSetsTheClientsFieldOfViewAndFocalLength)
{
	const CKestraGL3DCamera camera = InitialisedCamera();
	EXPECT_EQ(camera.GetFov(), 21 * kOne);
	EXPECT_EQ(camera.GetNear(), 0x18000);
	EXPECT_EQ(camera.GetFar(), 129 * kOne);
	EXPECT_EQ(kestra::GLTAngleIndex(camera.GetFov()), 238);
	// 160 x cos / sin of the table's entries for index 238.
	const double sine = std::round(65536 * std::sin(238 * 2 * kPi / 4096));
	const double cosine = std::round(65536 * std::sin((1024 - 238) * 2 * kPi / 4096));
	EXPECT_NEAR(Fixed(camera.GetFocalLength()), 160 * cosine / sine, 1.0 / 1024) << "within the reciprocal's rounding";
	EXPECT_NEAR(Fixed(camera.GetFocalLength()), 418.61, 0.01);
}

TEST(Camera, ArcSineTable)
{
	EXPECT_EQ(CKestraGL3DCamera::ASin(kOne), 90 * kOne);
	EXPECT_EQ(CKestraGL3DCamera::ASin(-kOne), -90 * kOne);
	EXPECT_EQ(CKestraGL3DCamera::ASin(2 * kOne), 90 * kOne);
	EXPECT_EQ(CKestraGL3DCamera::ASin(0x8000), CKestraGL3DCamera::kASinTable[512]);
	EXPECT_NEAR(Fixed(CKestraGL3DCamera::kASinTable[512]), std::asin(512.0 / 1023) * 180 / kPi, 1.0 / 65536);
	EXPECT_EQ(CKestraGL3DCamera::ASin(-0x8000), -CKestraGL3DCamera::kASinTable[512]);
	EXPECT_EQ(CKestraGL3DCamera::kASinTable[1023], 90 * kOne);
}

TEST(Camera, LookAtTurnsTowardTheTargetAndLeavesAStraightUpTargetAlone)
{
	CKestraGL3DCamera camera = InitialisedCamera();
	const GLTvec3D eye = {kOne, 2 * kOne, 3 * kOne};
	EXPECT_EQ(camera.SetLookAt(eye, {kOne, 9 * kOne, 3 * kOne}), 0);
	EXPECT_EQ(camera.GetPosition().x, 0);
	EXPECT_EQ(camera.GetAngles().y, 0);

	// Ahead down -z: no yaw; to the right (+x) and ahead: yaw -45 degrees; up 45 degrees: pitch 45.
	EXPECT_EQ(camera.SetLookAt(eye, {kOne, 2 * kOne, -7 * kOne}), 1);
	EXPECT_EQ(camera.GetPosition().z, 3 * kOne);
	EXPECT_EQ(camera.GetAngles().y, 0);
	EXPECT_EQ(camera.GetAngles().z, 90 * kOne);
	camera.SetLookAt(eye, {5 * kOne, 2 * kOne, -kOne});
	EXPECT_NEAR(Fixed(camera.GetAngles().y), -45.0, 0.01);
	camera.SetLookAt(eye, {kOne, 6 * kOne, -kOne});
	EXPECT_NEAR(Fixed(camera.GetAngles().x), 45.0, 0.01);
	// Behind (+z): 180 degrees added.
	EXPECT_NEAR(Fixed(camera.GetAlignmentRotation(eye, {5 * kOne, 0, 7 * kOne})), 225.0, 0.1);
	EXPECT_EQ(camera.GetAlignmentRotation(eye, {kOne, 0, 3 * kOne}), 0);
}

TEST(Camera, PointsProjectByTheFocalLengthAndComeBackOnTheirRay)
{
	CKestraGL3DCamera camera = InitialisedCamera();
	camera.Set({0, 0, 10 * kOne}, {0, 0, 0}); // at z 10 looking down -z
	const double f = Fixed(camera.GetFocalLength());
	const GLTvec3D ahead = camera.GetScreenPosition({0, 0, 0});
	EXPECT_EQ(ahead.x, 0);
	EXPECT_EQ(ahead.y, 0);
	EXPECT_EQ(ahead.z, -10 * kOne);
	const GLTvec3D offAxis = camera.GetScreenPosition({2 * kOne, kOne, 0});
	EXPECT_NEAR(Fixed(offAxis.x), f * 2 / 10, 0.05) << "right of the origin";
	EXPECT_NEAR(Fixed(offAxis.y), -f / 10, 0.05) << "above it: screen y grows downward";
	const GLTvec3D behind = camera.GetScreenPosition({3 * kOne, 0, 20 * kOne});
	EXPECT_EQ(behind.z, 0);
	EXPECT_EQ(behind.x, 3 * kOne) << "unprojected: the point in camera space";
	// The array form projects the point ahead and writes only z over the point behind.
	const GLTvec3D points[2] = {{2 * kOne, kOne, 0}, {3 * kOne, 0, 20 * kOne}};
	GLTvec3D projected[2] = {{7, 7, 7}, {7, 7, 7}};
	camera.GetScreenPosition(2, points, projected);
	EXPECT_EQ(projected[0].x, offAxis.x);
	EXPECT_EQ(projected[0].z, offAxis.z);
	EXPECT_EQ(projected[1].x, 7);
	EXPECT_EQ(projected[1].y, 7);
	EXPECT_EQ(projected[1].z, 0);

	GLTvec3D world;
	EXPECT_EQ(camera.ScreenPositionToWorld(offAxis, world), 1);
	// On the ray from the camera through (2, 1, 0), at the focal distance.
	EXPECT_NEAR(Fixed(world.z), 10 - f, 0.05);
	EXPECT_NEAR(Fixed(world.x) / (10 - Fixed(world.z)), 0.2, 0.002);
	EXPECT_NEAR(Fixed(world.y) / (10 - Fixed(world.z)), 0.1, 0.002);

	GLTvec3D direction;
	camera.Set({0, 0, 0}, {0, 90 * kOne, 0}); // yawed a quarter turn left (angle index 1023, just short)
	camera.GetDirectionFromRot(direction);
	EXPECT_NEAR(Fixed(direction.x), -1.0, 0.001);
	EXPECT_NEAR(Fixed(direction.z), 0.0, 0.002);
}

namespace
{

class RendererSetUp : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(context.create(false)) << context.error(); }

	static int ModelViewDepth()
	{
		GLint depth = 0;
		glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
		return depth;
	}

	platform::gles_context context;
};

} // namespace

TEST_F(RendererSetUp, InitLeavesTheModelViewStackAtDepthOneWithoutErrors)
{
	kestra::CKestraGlRenderer renderer;
	for (int pushes : {0, 1, 5})
	{
		glMatrixMode(GL_MODELVIEW);
		for (int i = 0; i < pushes; ++i)
			glPushMatrix();
		ASSERT_EQ(ModelViewDepth(), 1 + pushes);
		EXPECT_EQ(renderer.Init(nullptr, nullptr), 1);
		EXPECT_EQ(ModelViewDepth(), 1) << pushes << " pushed";
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << pushes << " pushed";
	}
	EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
	EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(RendererSetUp, TheCamerasMatricesReachOpenGL)
{
	CKestraGL3DCamera camera = InitialisedCamera();
	camera.Set({kOne, 2 * kOne, 3 * kOne}, {10 * kOne, 30 * kOne, 90 * kOne});
	kestra::CKestraGlRenderer renderer;
	renderer.Init(nullptr, nullptr);
	renderer.SetCamera(&camera);
	renderer.BeginRender();
	GLfloat projection[16], modelView[16];
	glGetFloatv(GL_PROJECTION_MATRIX, projection);
	glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
	// A frustum of half-height near x tan(field of view), 480 : 320; 21 degrees is angle index 238.
	const double cotangent = 1 / std::tan(238 * 2 * kPi / 4096);
	EXPECT_NEAR(projection[5], cotangent, 0.01);
	EXPECT_NEAR(projection[0], cotangent / 1.5, 0.01);
	EXPECT_FLOAT_EQ(projection[11], -1.0f);
	// OpenGL's model-view is the camera's own view matrix, whose angles are whole angle indices.
	const kestra::GLTmatrix view = camera.GetMatrix();
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(modelView[i], Fixed(view.m[i]), 0.01) << "element " << i;
	EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
	renderer.EndRender();
}
