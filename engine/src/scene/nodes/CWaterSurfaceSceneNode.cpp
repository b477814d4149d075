// The water surface: a copy of the rest mesh whose heights follow the wave at every registration.
#include "CWaterSurfaceSceneNode.h"

#include "IAttributes.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshCache.h"
#include "IMeshManipulator.h"
#include "ISceneManager.h"
#include "SMesh.h"
#include "osTimer.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
//! value / divisor, or 0 for a divisor of 0.
// Intended: wrong result: a speed of 0 freezes the wave and a length of 0 gives every vertex one phase, not NaN heights.
f32 phase(f32 value, f32 divisor)
{
	return divisor != 0.0f ? value / divisor : 0.0f;
}
} // namespace

CWaterSurfaceSceneNode::CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh,
                                               ISceneNode*, ISceneManager* sceneManager, s32 id,
                                               const core::vector3df& position, const core::vector3df& rotation,
                                               const core::vector3df& scale)
    : CMeshSceneNode(mesh, id, position, quaternionFromEulerRadians(rotation), scale), WaveLength(waveLength),
      WaveSpeed(waveSpeed), WaveHeight(waveHeight), Manager(sceneManager)
{
	showCopyOfMesh();
}

CWaterSurfaceSceneNode::~CWaterSurfaceSceneNode()
{
	if (RestMesh)
		RestMesh->drop();
}

void CWaterSurfaceSceneNode::showCopyOfMesh()
{
	IMesh* mesh = getMesh();
	IMeshManipulator* manipulator = Manager ? Manager->getMeshManipulator() : nullptr;
	if (!mesh || !manipulator)
		return;
	SMesh* copy = manipulator->createMeshCopy(mesh);
	if (!copy)
		return;
	mesh->grab();
	RestMesh = mesh;
	setMesh(copy);
	copy->drop();
}

void CWaterSurfaceSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	// Intended: wrong result: while transparent buffers are registered as solid (a static-batch compile) this registration gave the mesh node a second solid call that drew every buffer again, blending the transparent ones twice into the bake; it is left out then.
	if (SceneManager && !SceneManager->isTransparentPassRegisteredAsSolid())
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_AUTOMATIC, nullptr, NODE_OWN_LAYER);
	animateWaterSurface();
	// The mesh node registers the copy again, for its solid and transparent passes.
	CMeshSceneNode::OnRegisterSceneNode();
}

void CWaterSurfaceSceneNode::animateWaterSurface()
{
	IMesh* surface = getMesh();
	IMeshManipulator* manipulator = Manager ? Manager->getMeshManipulator() : nullptr;
	if (!surface || !RestMesh || surface == RestMesh)
		return;
	const f32 t = phase(f32(os::Timer::getTime()), WaveSpeed);
	const u32 buffers = core::min_(surface->getMeshBufferCount(), RestMesh->getMeshBufferCount());
	for (u32 b = 0; b < buffers; ++b)
	{
		IMeshBuffer* buffer = surface->getMeshBuffer(b);
		const IMeshBuffer* rest = RestMesh->getMeshBuffer(b);
		if (!buffer || !rest)
			continue;
		const u32 vertices = core::min_(buffer->getVertexCount(), rest->getVertexCount());
		for (u32 v = 0; v < vertices; ++v)
		{
			const core::vector3df& r = rest->getPosition(v);
			buffer->getPosition(v).Y =
			    r.Y + (std::sin(t + phase(r.X, WaveLength)) + std::cos(t + phase(r.Z, WaveLength))) * WaveHeight;
		}
		buffer->setDirty(EBT_VERTEX);
	}
	if (manipulator)
		manipulator->recalculateNormals(surface, false, false);
}

void CWaterSurfaceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	out->addFloat("WaveLength", WaveLength);
	out->addFloat("WaveSpeed", WaveSpeed);
	out->addFloat("WaveHeight", WaveHeight);
	CMeshSceneNode::serializeAttributes(out, options);
	// A file names the rest shape, not the private copy the cache does not know.
	const c8* name = SceneManager && RestMesh ? SceneManager->getMeshCache()->getMeshFilename(RestMesh) : nullptr;
	out->setAttribute("Mesh", name ? name : "");
}

void CWaterSurfaceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	WaveLength = in->getAttributeAsFloat("WaveLength");
	WaveSpeed = in->getAttributeAsFloat("WaveSpeed");
	WaveHeight = in->getAttributeAsFloat("WaveHeight");
	if (getMesh() && RestMesh)
	{
		setMesh(RestMesh);
		RestMesh->drop();
		RestMesh = nullptr;
	}
	CMeshSceneNode::deserializeAttributes(in, options);
	showCopyOfMesh();
}
} // namespace scene
} // namespace zaz
