// The billboard: size and colours, registration, and the camera-facing corners drawn in world space.
#include "CBillboardSceneNode.h"

#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace scene
{
namespace
{
//! Any non-null value: render with it draws, render with null only moves the corners.
void* const DRAW_RENDER_DATA = reinterpret_cast<void*>(1);

// A zero vector comes back unchanged, because dividing by its length would fill the corners with
// NaN. The view vector is zero when the camera's target equals its position.
core::vector3df normalisedUnlessZero(const core::vector3df& v)
{
	const f32 len = v.getLength();
	return len != 0.0f ? v / len : v;
}

//! Turns v by the quaternion (x, y, z, w) the way the node's relative matrix turns a row vector.
core::vector3df rotated(const core::vector3df& v, const core::quaternion& q)
{
	// Needs a unit quaternion. With a = (x, y, z) and s = v x a the result is v + 2w s + 2 (s x
	// a), which turns the opposite way to the usual column-vector formula. A quarter turn about Z,
	// q = (0, 0, 0.707, 0.707), takes (1, 0, 0) to (0, -1, 0).
	const core::vector3df axis(q.X, q.Y, q.Z);
	const core::vector3df s = v.crossProduct(axis);
	return v + s * (2.0f * q.W) + s.crossProduct(axis) * 2.0f;
}
} // namespace

CBillboardSceneNode::CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2df& size,
                                         video::SColor colorTop, video::SColor colorBottom)
    : IBillboardSceneNode(id, position)
{
	const core::vector3df origin(0, 0, 0);
	// The order is bottom right, top right, top left, bottom left. The colour methods and
	// rebuildCorners rely on it. Positions and normals stay at the origin until the first render.
	Vertices[0] = video::S3DVertex(origin, origin, colorBottom, core::vector2d<f32>(1, 1));
	Vertices[1] = video::S3DVertex(origin, origin, colorTop, core::vector2d<f32>(1, 0));
	Vertices[2] = video::S3DVertex(origin, origin, colorTop, core::vector2d<f32>(0, 0));
	Vertices[3] = video::S3DVertex(origin, origin, colorBottom, core::vector2d<f32>(0, 1));
	setSize(size);
}

void CBillboardSceneNode::setSize(const core::dimension2df& size)
{
	// The half side of the culling cube is a sixth of width plus height, so 12 by 6 gives 3. It is
	// taken from the size as passed, before zero sides are replaced.
	const f32 d = (size.Width + size.Height) * (1.0f / 6.0f);
	BBox = core::aabbox3df(-d, -d, -d, d, d, d);
	Size = size;
	if (Size.Width == 0.0f)
		Size.Width = 1.0f;
	if (Size.Height == 0.0f)
		Size.Height = 1.0f;
}

void CBillboardSceneNode::setColor(const video::SColor& overall)
{
	for (video::S3DVertex& vertex : Vertices)
		vertex.Color = overall;
}

void CBillboardSceneNode::setColor(const video::SColor& top, const video::SColor& bottom)
{
	Vertices[0].Color = bottom;
	Vertices[1].Color = top;
	Vertices[2].Color = top;
	Vertices[3].Color = bottom;
}

void CBillboardSceneNode::getColor(video::SColor& top, video::SColor& bottom) const
{
	// The vertices are the only store of the colours, so one vertex of each pair answers for it.
	top = Vertices[1].Color;
	bottom = Vertices[0].Color;
}

ISceneNode* CBillboardSceneNode::clone()
{
	CBillboardSceneNode* copy = new CBillboardSceneNode(ID, Position, Size);
	copy->cloneMembers(this);
	copy->Material = Material;
	return copy;
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IBillboardSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addFloat("Width", Size.Width);
	out->addFloat("Height", Size.Height);
	out->addColor("Shade_Top", Vertices[1].Color);
	out->addColor("Shade_Down", Vertices[0].Color);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IBillboardSceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	Size.Width = in->getAttributeAsFloat("Width");
	Size.Height = in->getAttributeAsFloat("Height");
	Vertices[1].Color = in->getAttributeAsColor("Shade_Top");
	Vertices[0].Color = in->getAttributeAsColor("Shade_Down");
	// Passing the member to its own setter rebuilds the box from the loaded size and replaces a
	// zero side with 1.
	setSize(Size);
}

void CBillboardSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, &Material, DRAW_RENDER_DATA, ESNRP_AUTOMATIC, nullptr,
		                                       NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void CBillboardSceneNode::rebuildCorners(const core::vector3df& view, const core::vector3df& up)
{
	// For view +Z and up +Y, h becomes -X, which is the right of the picture, and w below becomes
	// -Y, which is down. Each is then scaled to half a side.
	core::vector3df h = view.crossProduct(up);
	// Looking straight along the up vector leaves no cross product, so up itself serves as the
	// horizontal direction.
	if (h.getLength() == 0.0f)
		h = up;
	h = normalisedUnlessZero(h) * (Size.Width * 0.5f);
	const core::vector3df w = normalisedUnlessZero(view.crossProduct(h)) * (Size.Height * 0.5f);
	const core::vector3df corners[4] = {h + w, h - w, -h - w, -h + w};
	const core::vector3df p = getAbsolutePosition();
	for (u32 i = 0; i < 4; ++i)
	{
		// The node's rotation is applied about the billboard's centre after the quad has been
		// turned to the camera, so any rotation other than identity moves it away from exact
		// facing. The normal does not follow that turn.
		Vertices[i].Pos = p + rotated(corners[i], Rotation);
		Vertices[i].Normal = -view;
	}
}

void CBillboardSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!driver || !camera)
		return;
	const core::vector3df view = normalisedUnlessZero(camera->getTarget() - camera->getAbsolutePosition());
	rebuildCorners(view, camera->getUpVector());
	if (!renderData)
		return;
	// The corners already hold world positions, so the node's own transformation must not be
	// applied again.
	driver->setTransform(video::ETS_WORLD, core::matrix4());
	driver->setMaterial(Material);
	driver->drawVertexPrimitiveList(Vertices, Indices, 0, 4, 2, video::EVT_STANDARD, EPT_TRIANGLES, video::EIT_16BIT,
	                                nullptr);
}
} // namespace scene
} // namespace zaz
