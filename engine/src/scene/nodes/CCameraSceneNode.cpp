// The camera: projection from field of view or half-height, look-at view matrix, frustum and camera pass.
#include "CCameraSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
core::vector3df normalisedUnlessZero(core::vector3df v)
{
	const f32 len = v.getLength();
	return len != 0.0f ? v / len : v;
}
} // namespace

CCameraSceneNode::CCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat)
    : ICameraSceneNode(id, position), Target(lookat)
{
	recalculateProjectionMatrix();
}

video::IVideoDriver* CCameraSceneNode::getDriver() const
{
	// Null while the camera belongs to no scene manager, so callers have to test the result.
	return SceneManager ? SceneManager->getVideoDriver() : nullptr;
}

// Stores the matrix as given. It lasts only until something calls recalculateProjectionMatrix,
// such as the setters for near, far, aspect and field of view.
void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
	IsOrthogonal = isOrthogonal;
	ViewArea.Matrices[video::ETS_PROJECTION] = projection;
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
	if (!InputReceiverEnabled)
		return false;
	// The first animator that consumes the event ends the loop, so later ones do not see it.
	for (ISceneNodeAnimator* animator : Animators)
		if (animator->isEventReceiverEnabled() && animator->OnEvent(event))
			return true;
	return false;
}

void CCameraSceneNode::setNearValue(f32 zn)
{
	ZNear = zn;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zf)
{
	ZFar = zf;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
	Aspect = aspect;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
	Fovy = fovy;
	recalculateProjectionMatrix();
}

void CCameraSceneNode::setMAG(f32 halfHeight)
{
	// Shares its field with setFOV: the orthogonal projection reads the value as half the visible
	// height, the perspective one as an angle in radians.
	Fovy = halfHeight;
	recalculateProjectionMatrix();
}

// Near and far must differ, and neither the aspect nor Fovy may be zero, as they end up in
// divisors.
void CCameraSceneNode::recalculateProjectionMatrix()
{
	core::matrix4& m = ViewArea.Matrices[video::ETS_PROJECTION];
	for (u32 i = 0; i < 16; ++i)
		m[i] = 0.0f;
	if (isOrthogonal())
	{
		// Half the height times the aspect is half the width. A half-height of 10 at aspect 1.5
		// maps x = 15 to 1 and y = 10 to 1.
		m[0] = 2.0f / (2.0f * Fovy * Aspect);
		m[5] = 2.0f / (2.0f * Fovy);
		// Depth runs from 0 at the near plane to 1 at the far plane. Near 1 and far 101 give 0.01
		// and -0.01 in m[14], so z = 1 becomes 0 and z = 101 becomes 1.
		m[10] = 1.0f / (ZFar - ZNear);
		m[14] = ZNear / (ZNear - ZFar);
		m[15] = 1.0f;
	}
	else
	{
		// The cotangent of half the vertical angle: 90 degrees gives 1, so a point as high as it
		// is far away lands on the picture's edge.
		const f32 h = f32(1.0 / std::tan(f64(Fovy) / 2.0));
		m[0] = h / Aspect;
		m[5] = h;
		m[10] = ZFar / (ZFar - ZNear);
		// Copies the view depth into w for the perspective divide. With near 1 and far 101, z =
		// 101 gives (102.01 - 1.01) / 101 = 1.
		m[11] = 1.0f;
		m[14] = -ZNear * ZFar / (ZFar - ZNear);
	}
	m.setDefinitelyIdentityMatrix(false);
	if (video::IVideoDriver* driver = getDriver())
		driver->Orientation3DProjectionTransform(m.pointer(), driver->getOrientation3D());
}

void CCameraSceneNode::rebuildViewMatrix()
{
	const core::vector3df p = getAbsolutePosition();
	const core::vector3df z = normalisedUnlessZero(Target - p);
	core::vector3df u = normalisedUnlessZero(UpVector);
	// An up vector parallel to the view would make the cross product below zero, so it is tilted
	// along X. Looking straight down with up +Y, u becomes (0.5, 1, 0) and x comes out as (0, 0,
	// 1).
	const f32 alignment = std::fabs(u.dotProduct(z));
	if (alignment >= 0.999999f && alignment <= 1.000001f)
		u.X += 0.5f;
	// A right-handed frame seen as it is: x = z x u points to the viewer's right, so looking down +Z with
	// up +Y, world +X is on the left of the picture. Nothing is mirrored, so a triangle that is
	// counter-clockwise as seen from its front stays counter-clockwise on screen, which the driver takes
	// as the front face.
	const core::vector3df x = normalisedUnlessZero(z.crossProduct(u));
	// x and z are perpendicular unit vectors, so y has unit length without normalising.
	const core::vector3df y = x.crossProduct(z);

	core::matrix4& v = ViewArea.Matrices[video::ETS_VIEW];
	// The axes stand in the columns because points are multiplied as row vectors. The last row
	// moves the camera's position p to the origin.
	v[0] = x.X, v[1] = y.X, v[2] = z.X, v[3] = 0;
	v[4] = x.Y, v[5] = y.Y, v[6] = z.Y, v[7] = 0;
	v[8] = x.Z, v[9] = y.Z, v[10] = z.Z, v[11] = 0;
	v[12] = -x.dotProduct(p), v[13] = -y.dotProduct(p), v[14] = -z.dotProduct(p), v[15] = 1;
	v.setDefinitelyIdentityMatrix(false);
	if (video::IVideoDriver* driver = getDriver())
		driver->Orientation3DViewTransform(v.pointer(), driver->getOrientation3D());
}

void CCameraSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	// The frustum is derived from the view and projection matrices, so the view has to be rebuilt
	// before it.
	rebuildViewMatrix();
	ViewArea.setTransformState(video::ETS_VIEW);
	recalculateViewArea();
	// Other visible cameras still refresh their matrices and frustum, but only the active one gets
	// a camera pass, where render hands its matrices to the driver.
	if (SceneManager && SceneManager->getActiveCamera() == this)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_CAMERA, nullptr, NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void CCameraSceneNode::render(void*)
{
	video::IVideoDriver* driver = getDriver();
	if (!driver)
		return;
	driver->setTransform(video::ETS_PROJECTION, ViewArea.Matrices[video::ETS_PROJECTION]);
	driver->setTransform(video::ETS_VIEW, ViewArea.Matrices[video::ETS_VIEW]);
}

void CCameraSceneNode::recalculateViewArea() { ViewArea.recalculateFromViewProjection(getAbsolutePosition()); }

void CCameraSceneNode::adoptRenderTargetAspect()
{
	// Used when there is no driver or the target's height is 0. Otherwise the aspect is width over
	// height, so 1920 by 1080 gives about 1.78.
	Aspect = 4.0f / 3.0f;
	video::IVideoDriver* driver = getDriver();
	if (!driver)
		return;
	const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
	if (size.Height != 0)
		Aspect = f32(size.Width) / f32(size.Height);
}

void CCameraSceneNode::onChangedSceneManager()
{
	// Comes first because the projection uses the aspect and the frustum uses the projection. An
	// aspect set earlier is replaced here.
	adoptRenderTargetAspect();
	recalculateProjectionMatrix();
	recalculateViewArea();
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ICameraSceneNode::serializeAttributes(out, options);
	out->addVector3d("Target", Target);
	out->addVector3d("UpVector", UpVector);
	out->addFloat("Fovy", Fovy);
	out->addFloat("Aspect", Aspect);
	out->addFloat("ZNear", ZNear);
	out->addFloat("ZFar", ZFar);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	ICameraSceneNode::deserializeAttributes(in, options);
	Target = in->getAttributeAsVector3d("Target");
	UpVector = in->getAttributeAsVector3d("UpVector");
	// The fields are assigned directly rather than through the setters, so the projection is
	// computed once, after all of them are loaded.
	Fovy = in->getAttributeAsFloat("Fovy");
	ZNear = in->getAttributeAsFloat("ZNear");
	ZFar = in->getAttributeAsFloat("ZFar");
	// The saved aspect is not read back; the current render target decides it.
	adoptRenderTargetAspect();
	recalculateProjectionMatrix();
	recalculateViewArea();
}
} // namespace scene
} // namespace zaz
