// The online UI's fixed-point perspective camera.
#include "CKestraGL3DCamera.h"

#include "GLTFixed.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

namespace kestra
{

namespace
{

int Degrees(int whole)
{
	return whole * GLT_ONE;
}

const int kRightAngle = 90 * GLT_ONE;
const int kHalfTurn = 180 * GLT_ONE;
//! 16.16 degrees a radian: 65536 x 180 / pi.
const double kDegreesPerRadian = 3754936.206181307;
//! Half the 320-pixel screen height, for the focal length.
const int kHalfScreenHeight = 160;

//! The 16.16 square root of a sum of 16.16 squares, kept inside what the square root takes.
int Length(int64_t a, int64_t b)
{
	// Each square is shifted back to 16.16 before adding, so inputs under 256 (1/256 of a unit)
	// count as zero. The sum stops at INT32_MAX, which makes about 181.0 the longest length
	// returned.
	const int64_t sum = (a * a >> 16) + (b * b >> 16);
	return GLTSqrt(static_cast<int>(std::min<int64_t>(sum, INT32_MAX)));
}

//! The angle of a sine in 16.16 degrees by the library arcsine.
int ArcSine(double sine)
{
	return static_cast<int>(std::asin(std::min(sine, 1.0)) * kDegreesPerRadian);
}

} // namespace

CKestraGL3DCamera::CKestraGL3DCamera() : m_fov(Degrees(5))
{
	m_view = GLTmatrix::Identity();
	m_orientation = GLTmatrix::Identity();
}

void CKestraGL3DCamera::Init(CKestra*, bool)
{
	// Position and angles are left alone, so the identity matrices last only until the next
	// ComputeMatrix, which rebuilds them from those two.
	m_near = 0x18000; // 1.5
	m_far = Degrees(129);
	m_fov = Degrees(21);
	m_viewportX = m_viewportY = 0;
	m_viewportWidth = 480;
	m_viewportHeight = 320;
	m_view = GLTmatrix::Identity();
	m_orientation = GLTmatrix::Identity();
	m_dirty = true;
}

void CKestraGL3DCamera::SetFov(int degrees)
{
	// The value is stored as 16.16, so 21 degrees is passed as 1376256.
	m_fov = degrees;
	m_dirty = true;
}

void CKestraGL3DCamera::SetNearFarPlane(int nearPlane, int farPlane)
{
	m_near = nearPlane;
	m_far = farPlane;
	m_dirty = true;
}

void CKestraGL3DCamera::Set(const GLTvec3D& position, const GLTvec3D& angles)
{
	m_position = position;
	m_angles = angles;
	m_dirty = true;
}

int CKestraGL3DCamera::SetLookAt(const GLTvec3D& eye, const GLTvec3D& target)
{
	const int dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
	const int d = Length(dx, dz);
	// Leaving before the first assignment keeps the old pose whole and avoids dividing by zero
	// below.
	if (d == 0)
		return 0;
	m_position = eye;
	const int yaw = ArcSine(static_cast<double>(dx) / d);
	// An arcsine covers only -90 to 90 degrees, so the sign of dz picks the half circle. With dx =
	// 1, dz = -1 the arcsine is 45 and the yaw -45; with dz = 1 it is 225.
	m_angles.y = dz <= 0 ? -yaw : yaw + kHalfTurn;
	const int distance = Length(d, dy);
	m_angles.x = ArcSine(static_cast<double>(dy) / distance);
	// This overwrites a roll given earlier through Set.
	m_angles.z = kRightAngle;
	m_dirty = true;
	return 1;
}

int CKestraGL3DCamera::GetAlignmentRotation(const GLTvec3D& from, const GLTvec3D& to) const
{
	const int dx = to.x - from.x, dz = to.z - from.z;
	const int d = Length(dx, dz);
	if (d == 0)
		return 0;
	const int a = ASin(GLTDiv(dx, d));
	return dz <= 0 ? -a : a + kHalfTurn;
}

int CKestraGL3DCamera::ASin(int s)
{
	// Handling both ends first keeps the index within the table: 65535 >> 6 is 1023, the last
	// entry. A sine of 0.5 (32768) reads entry 512, about 30.03 degrees.
	if (s >= GLT_ONE)
		return kRightAngle;
	if (s <= -GLT_ONE)
		return -kRightAngle;
	return s >= 0 ? kASinTable[s >> 6] : -kASinTable[(-s) >> 6];
}

int CKestraGL3DCamera::FX_MUL(int a, int b)
{
	return static_cast<int>(a / 4096.0f * b);
}

int CKestraGL3DCamera::GetFocalLength() const
{
	// At 21 degrees this gives 160 / 0.3839, about 416.8.
	const int index = GLTAngleIndex(m_fov);
	return GLTDiv(static_cast<int64_t>(kHalfScreenHeight) * GLTCos(index), GLTSin(index));
}

void CKestraGL3DCamera::ComputeMatrix() const
{
	if (!m_dirty)
		return;
	// The view undoes the camera's placement, hence the negated angles. ApplyTransform issues the
	// same rotations in the same order; change both together, or projected points will no longer
	// match what OpenGL draws.
	GLTmatrix roll, pitch, yaw;
	roll.SetRotate(-m_angles.z, 0, 0, GLT_ONE);
	pitch.SetRotate(-m_angles.x, GLT_ONE, 0, 0);
	yaw.SetRotate(-m_angles.y, 0, GLT_ONE, 0);
	m_view = GLTmatrix::Multiply(GLTmatrix::Multiply(roll, pitch), yaw);
	// view = rotation x translation by -position.
	const GLTvec3D moved = m_view.RotateVector({-m_position.x, -m_position.y, -m_position.z});
	m_view.m[12] = moved.x;
	m_view.m[13] = moved.y;
	m_view.m[14] = moved.z;

	// The rotations take angle indices; the camera's angles are 16.16 degrees.
	m_orientation = GLTmatrix::Identity();
	m_orientation.RotateY(GLTAngleIndex(m_angles.y));
	m_orientation.RotateX(GLTAngleIndex(m_angles.x));
	m_orientation.RotateZ(GLTAngleIndex(m_angles.z));
	m_dirty = false;
}

GLTmatrix CKestraGL3DCamera::GetMatrix() const
{
	ComputeMatrix();
	return m_view;
}

GLTmatrix CKestraGL3DCamera::GetInvMatrixNoTrans() const
{
	ComputeMatrix();
	return m_orientation;
}

void CKestraGL3DCamera::ApplyTransform() const
{
	// 5760 is 360 degrees in 16.16 divided by 4096, so 21 degrees becomes step 238.
	const int index = (m_fov / 5760) & (GLT_ANGLE_STEPS - 1);
	const int h = GLTMul(m_near, GLTDiv(GLTSin(index), GLTCos(index)));
	const int w = m_viewportHeight ? static_cast<int>(static_cast<int64_t>(h) * m_viewportWidth / m_viewportHeight) : h;
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glFrustumx(-w, w, -h, h, m_near, m_far);
	ComputeMatrix();
	// The planes are not covered by m_dirty: a setter leaves them as they were until this call
	// runs again.
	ComputeFrustrumBTLR(h, h, m_near, m_far);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glRotatex(-m_angles.z, 0, 0, GLT_ONE);
	glRotatex(-m_angles.x, GLT_ONE, 0, 0);
	glRotatex(-m_angles.y, 0, GLT_ONE, 0);
	glTranslatex(-m_position.x, -m_position.y, -m_position.z);
}

void CKestraGL3DCamera::ComputeFrustrumBTLR(int, int h, int, int) const
{
	const int k = m_viewportWidth ? static_cast<int>(static_cast<int64_t>(h) * m_viewportHeight / m_viewportWidth) : h;
	const auto unitLength = [](int slope) {
		const int length = Length(slope, GLT_ONE);
		return length == 0 ? GLT_ONE : length;
	};
	const int l = unitLength(k), m = unitLength(h);
	// For k = 0.75 the length is 1.25 and the components are 0.8 and 0.6. A point on the viewing
	// axis, (0, 0, -1), gives -0.6, so the normals point outward.
	m_planes[kLeft] = {-GLTDiv(GLT_ONE, l), 0, GLTDiv(k, l)};
	m_planes[kRight] = {GLTDiv(GLT_ONE, l), 0, GLTDiv(k, l)};
	m_planes[kBottom] = {0, -GLTDiv(GLT_ONE, m), GLTDiv(h, m)};
	m_planes[kTop] = {0, GLTDiv(GLT_ONE, m), GLTDiv(h, m)};
}

GLTvec3D CKestraGL3DCamera::GetScreenPosition(const GLTvec3D& point) const
{
	ComputeMatrix();
	const GLTvec3D v = m_view.TransformPoint(point);
	// The camera looks along -z. The limit is a fixed 1.0, not m_near, and it keeps the divisor
	// below away from zero.
	if (v.z >= -GLT_ONE)
		return {v.x, v.y, 0};
	// With v.z negative, q is negative too: subtracting keeps x to the right, adding turns y
	// downward. For v = (1, 1, -4) and focal length 416.8, the offsets are 104.2 and -104.2.
	const int q = GLTDiv(GetFocalLength(), v.z);
	return {m_viewportX * GLT_ONE - GLTMul(v.x, q), m_viewportY * GLT_ONE + GLTMul(v.y, q), v.z};
}

void CKestraGL3DCamera::GetScreenPosition(int count, const GLTvec3D* in, GLTvec3D* out) const
{
	for (int i = 0; in && out && i < count; ++i)
	{
		// The point is projected before out[i] is written, so both arrays may be the same.
		const GLTvec3D projected = GetScreenPosition(in[i]);
		if (projected.z == 0)
			out[i].z = 0;
		else
			out[i] = projected;
	}
}

int CKestraGL3DCamera::ScreenPositionToWorld(const GLTvec3D& screen, GLTvec3D& out) const
{
	ComputeMatrix();
	// At a depth equal to the focal length the projection's scale is 1, so pixel offsets serve
	// directly as camera coordinates.
	const GLTvec3D camera = {screen.x - m_viewportX * GLT_ONE, m_viewportY * GLT_ONE - screen.y, -GetFocalLength()};
	const GLTvec3D turned = m_orientation.RotateVector(camera);
	out = {turned.x + m_position.x, turned.y + m_position.y, turned.z + m_position.z};
	return 1;
}

void CKestraGL3DCamera::GetDirectionFromRot(GLTvec3D& out) const
{
	GLTmatrix m = GLTmatrix::Identity();
	// Roll is left out because turning about the viewing axis does not move that axis.
	m.RotateX(GLTAngleIndex(m_angles.x));
	m.RotateY(GLTAngleIndex(m_angles.y));
	out = {-m.m[8], -m.m[9], -m.m[10]};
}

} // namespace kestra
