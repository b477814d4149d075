// The sphere node: its mesh from the geometry creator, drawing, attributes and cloning.
#include "CSphereSceneNode.h"

#include "CGeometryCreator.h"
#include "IAttributes.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SMesh.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
// Draws a sphere whose mesh is built from a radius and two polygon counts. The constructor and
// deserializeAttributes both build it through rebuildMesh, and the bounding box, material 0 and
// drawing all read from that one mesh. Registration queues the node with its material, and render
// later draws mesh buffer 0. This constant is the floor deserializeAttributes puts under a radius
// it reads.
const f32 SMALLEST_RADIUS = 0.0001f;
} // namespace

CSphereSceneNode::CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode*, ISceneManager*, s32 id,
                                   const core::vector3df& position, const core::vector3df& rotation,
                                   const core::vector3df& scale)
    : IMeshSceneNode(id, position, quaternionFromEulerRadians(rotation), scale), Radius(radius),
      PolyCountX(polyCountX), PolyCountY(polyCountY)
{
	rebuildMesh();
}

CSphereSceneNode::~CSphereSceneNode()
{
	if (SphereMesh)
		SphereMesh->drop();
}

void CSphereSceneNode::rebuildMesh()
{
	if (SphereMesh)
		SphereMesh->drop();
	// The node owns one reference to the new mesh, dropped by the next rebuild or the destructor.
	// Material 0 lives in the mesh's buffer, so a rebuild replaces it too.
	SphereMesh = CGeometryCreator::createSphereMesh(Radius, PolyCountX, PolyCountY);
}

const core::aabbox3df& CSphereSceneNode::getBoundingBox() const
{
	return SphereMesh ? SphereMesh->getBoundingBox() : FallbackBox;
}

video::SMaterial* CSphereSceneNode::getMaterial(u32 i)
{
	IMeshBuffer* buffer = i == 0 && SphereMesh && SphereMesh->getMeshBufferCount() ? SphereMesh->getMeshBuffer(0)
	                                                                                 : nullptr;
	return buffer ? &buffer->getMaterial() : IMeshSceneNode::getMaterial(i);
}

void CSphereSceneNode::OnRegisterSceneNode()
{
	// Any render data but null tells render to draw.
	if (IsVisible && SceneManager)
		SceneManager->registerNodeForRendering(this, getMaterial(0), this, ESNRP_AUTOMATIC, nullptr, NODE_OWN_LAYER);
	IMeshSceneNode::OnRegisterSceneNode();
}

void CSphereSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || !SphereMesh || !SphereMesh->getMeshBufferCount())
		return;
	// Null render data still sets the world transform but draws nothing.
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	if (!renderData)
		return;
	IMeshBuffer* buffer = SphereMesh->getMeshBuffer(0);
	driver->setMaterial(buffer->getMaterial());
	driver->drawMeshBuffer(buffer);
}

void CSphereSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	IMeshSceneNode::serializeAttributes(out, options);
	out->addFloat("Radius", Radius, false);
	out->addInt("PolyCountX", s32(PolyCountX), false);
	out->addInt("PolyCountY", s32(PolyCountY), false);
}

void CSphereSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const f32 oldRadius = Radius;
	const u32 oldX = PolyCountX, oldY = PolyCountY;
	Radius = in->getAttributeAsFloat("Radius");
	PolyCountX = u32(in->getAttributeAsInt("PolyCountX"));
	PolyCountY = u32(in->getAttributeAsInt("PolyCountY"));
	const s32 both = in->getAttributeAsInt("PolyCount");
	// PolyCount counts only when both separate values are zero: 0, 0 and 16 give 16 by 16, while 0
	// and 8 stay as read.
	if (!PolyCountX && !PolyCountY)
		PolyCountX = PolyCountY = u32(both);
	// The negated comparison also catches not-a-number, which a plain less-than would let through.
	if (!(Radius >= SMALLEST_RADIUS))
		Radius = SMALLEST_RADIUS;
	// Compared after the clamp, so reading radius 0 into a node already at 0.0001 rebuilds
	// nothing.
	if (std::fabs(oldRadius - Radius) > 1e-6f || oldX != PolyCountX || oldY != PolyCountY)
		rebuildMesh();
	IMeshSceneNode::deserializeAttributes(in, options);
}

ISceneNode* CSphereSceneNode::clone(ISceneNode*, ISceneManager*)
{
	CSphereSceneNode* copy = new CSphereSceneNode(Radius, PolyCountX, PolyCountY, nullptr, nullptr, ID, Position);
	copy->cloneMembers(this);
	// The copy built its own mesh, so the material is copied by value into that mesh's buffer.
	if (video::SMaterial* material = getMaterial(0))
		if (video::SMaterial* target = copy->getMaterial(0))
			*target = *material;
	return copy;
}
} // namespace scene
} // namespace zaz
