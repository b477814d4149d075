// The online UI's fixed-point perspective camera: position, angles, field of view, viewport, and the view and
// orientation matrices, frustum side planes and screen projections derived from them.
#ifndef KESTRA_C_KESTRA_GL_3D_CAMERA_H
#define KESTRA_C_KESTRA_GL_3D_CAMERA_H

#include "GLTmatrix.h"
#include "GLTtypes.h"

#include <cstdint>

class CKestra;

namespace kestra
{

//! Values are 16.16 fixed point and angles 16.16 degrees (360 degrees is 23592960) unless stated. The near
//! plane's half-height is near x tan(field of view), so a field of view of 21.0 sees 42 degrees vertically.
//! Screen positions are 16.16 pixels measured from the viewport's origin, y down.
class CKestraGL3DCamera
{
public:
	static constexpr int kASinTableSize = 1024;
	//! Entry i = 65536 x arcsin(i / 1023) in degrees, rounded; entry 1023 is 90.0.
	static const int32_t kASinTable[kASinTableSize];

	// Bottom, top, left and right side planes, by index.
	enum Side
	{
		kBottom,
		kTop,
		kLeft,
		kRight
	};

	CKestraGL3DCamera();
	virtual ~CKestraGL3DCamera() {}
	//! A camera that moves by itself would step here; this one is placed by its setters.
	virtual void Update(int) {}

	//! Near 1.5, far 129.0, field of view 21.0, viewport (0, 0, 480, 320), both matrices the identity.
	void Init(CKestra* host, bool);
	void InvertAspect(CKestra* host, bool flag) { Init(host, flag); }

	void SetFov(int degrees);
	void SetNearFarPlane(int nearPlane, int farPlane);
	//! Position and angles: x pitch, y yaw, z roll.
	void Set(const GLTvec3D& position, const GLTvec3D& angles);
	//! Places the camera at the eye, turned toward the target, rolled 90 degrees; 0 and nothing changed when
	//! the target is straight above or below the eye, else 1.
	int SetLookAt(const GLTvec3D& eye, const GLTvec3D& target);
	//! The yaw that turns from one point toward another (0 straight above or below).
	int GetAlignmentRotation(const GLTvec3D& from, const GLTvec3D& to) const;
	int GetRotationYToAllignToCamera(const GLTvec3D& point) const { return GetAlignmentRotation(m_position, point); }

	//! 160 x cos / sin of the field of view: the distance at which half the 320-pixel height fills it.
	int GetFocalLength() const;
	//! The view matrix (world to camera) and orientation matrix (camera to world, no translation).
	void ComputeMatrix() const;
	GLTmatrix GetMatrix() const;
	GLTmatrix GetInvMatrixNoTrans() const;
	//! Loads OpenGL ES's projection (a frustum of the field of view) and model-view (the view) matrices.
	void ApplyTransform() const;
	//! The side planes' unit normals for a near half-height h.
	void ComputeFrustrumBTLR(int, int h, int, int) const;
	const GLTvec3D& GetFrustumPlane(Side side) const { return m_planes[side]; }

	//! The point on the screen; a point not in front of the near plane comes back unprojected with z 0.
	GLTvec3D GetScreenPosition(const GLTvec3D& point) const;
	//! The same for count points; for a point not in front of the near plane only z (0) is written.
	void GetScreenPosition(int count, const GLTvec3D* in, GLTvec3D* out) const;
	//! The world point at the focal distance behind the screen position; 1.
	int ScreenPositionToWorld(const GLTvec3D& screen, GLTvec3D& out) const;
	//! The viewing direction (-z of the camera) from the pitch and yaw.
	void GetDirectionFromRot(GLTvec3D& out) const;

	//! No point is tested against the frustum: false.
	bool TestVisibility(const GLTvec3D&) const { return false; }

	//! (a / 4096) x b, truncated.
	static int FX_MUL(int a, int b);
	//! The angle in 16.16 degrees of a 16.16 sine, from kASinTable.
	static int ASin(int s);

	const GLTvec3D& GetPosition() const { return m_position; }
	const GLTvec3D& GetAngles() const { return m_angles; }
	int GetFov() const { return m_fov; }
	int GetNear() const { return m_near; }
	int GetFar() const { return m_far; }

private:
	GLTvec3D m_position = {0, 0, 0};
	GLTvec3D m_angles = {0, 0, 0};
	int m_fov;
	int m_near = 0, m_far = 0;
	int m_viewportX = 0, m_viewportY = 0, m_viewportWidth = 0, m_viewportHeight = 0;
	// Derived on demand.
	mutable bool m_dirty = true;
	mutable GLTmatrix m_view;
	mutable GLTmatrix m_orientation;
	mutable GLTvec3D m_planes[4] = {};
};

} // namespace kestra

#endif
