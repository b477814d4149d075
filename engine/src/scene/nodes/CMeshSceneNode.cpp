// The mesh node: material copies, registration by material transparency, per-pass drawing and debug data.
#include "CMeshSceneNode.h"

#include "IAnimatedMesh.h"
#include "IAttributes.h"
#include "IMeshCache.h"
#include "IMaterialRenderer.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "normalArrowMatrix.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
// Draws a shared, reference-counted mesh with either the node's own copies of its materials or, in
// read-only mode, the mesh's materials directly. Registration sorts the materials into solid and
// transparent and enters the node for the passes it needs, so render may run twice a frame and
// picks the matching buffers each time. PassCount, reset at registration and raised by render,
// confines debug drawing to the first of those calls. Materials is indexed like the mesh's
// buffers, and replacing the mesh has to refresh it.
const video::SColor BUFFER_BOX_COLOR(255, 190, 128, 128);
// The arrow mesh is both created and looked up under this name, so the two calls have to agree.
const c8* const DEBUG_NORMAL_NAME = "__debugnormal";
} // namespace

// A null mesh is accepted and leaves the node without one; setMesh can supply it later.
CMeshSceneNode::CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position,
                               const core::quaternion& rotation, const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale)
{
	if (!mesh)
		return;
	Mesh = mesh;
	copyMaterials();
	Mesh->grab();
}

CMeshSceneNode::~CMeshSceneNode()
{
	if (Mesh)
		Mesh->drop();
}

// Null is ignored and keeps the current mesh. Any material changes made on this node are lost, as
// the copies are taken afresh.
void CMeshSceneNode::setMesh(IMesh* mesh)
{
	if (!mesh)
		return;
	// Grabbed before the old mesh is dropped: if both are the same object and this node holds the
	// last reference, the reverse order would destroy it.
	mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
	copyMaterials();
}

core::stringc CMeshSceneNode::cachedMeshName() const
{
	IMeshCache* cache = SceneManager && Mesh ? SceneManager->getMeshCache() : nullptr;
	return core::stringc(cache ? cache->getMeshFilename(Mesh) : nullptr);
}

void CMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	IMeshSceneNode::serializeAttributes(out, options);
	// The mesh is saved by its cache name and not by its geometry, so loading depends on the scene
	// manager finding that name again.
	out->addString("Mesh", cachedMeshName().c_str());
	out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
}

void CMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const core::stringc oldName = cachedMeshName();
	const core::stringc newName = in->getAttributeAsString("Mesh");
	ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
	// An empty or unchanged name skips the reload, which would also reset the node's material
	// copies.
	if (SceneManager && newName.size() > 0 && !(newName == oldName))
	{
		IAnimatedMesh* animated = SceneManager->getMesh(newName.c_str());
		// When the mesh cannot be obtained, the node keeps the one it has.
		if (IMesh* mesh = animated ? animated->getMesh(0, 255, -1, -1) : nullptr)
			setMesh(mesh);
	}
	IMeshSceneNode::deserializeAttributes(in, options);
}

void CMeshSceneNode::copyMaterials()
{
	Materials.clear();
	if (!Mesh)
		return;
	// Declared outside the loop so that a null buffer repeats the material before it, or the
	// default if it is first. With three buffers and the second null, entry 1 repeats entry 0 and
	// entry 2 still belongs to buffer 2.
	video::SMaterial material;
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		if (IMeshBuffer* buffer = Mesh->getMeshBuffer(i))
			material = buffer->getMaterial();
		Materials.push_back(material);
	}
}

ISceneNode* CMeshSceneNode::clone()
{
	// The constructor takes its own reference to the mesh, so both nodes share the geometry.
	CMeshSceneNode* copy = new CMeshSceneNode(Mesh, ID, Position, Rotation, Scale);
	copy->cloneMembers(this);
	copy->ReadOnlyMaterials = ReadOnlyMaterials;
	// Replaces the materials just copied from the mesh, so changes made on this node reach the
	// copy.
	copy->Materials = Materials;
	return copy;
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const { return Mesh ? Mesh->getBoundingBox() : Box; }

// In read-only mode the caller gets a scratch copy, so writing to it does not change the mesh. The
// next such call reuses the same object, so the pointer should not be kept across calls.
video::SMaterial* CMeshSceneNode::getMaterial(u32 i)
{
	if (Mesh && ReadOnlyMaterials && i < Mesh->getMeshBufferCount())
	{
		if (IMeshBuffer* buffer = Mesh->getMeshBuffer(i))
			ReadOnlyMaterial = buffer->getMaterial();
		return &ReadOnlyMaterial;
	}
	if (i < Materials.size())
		return &Materials[i];
	return ISceneNode::getMaterial(i);
}

u32 CMeshSceneNode::getMaterialCount() const
{
	return Mesh && ReadOnlyMaterials ? Mesh->getMeshBufferCount() : Materials.size();
}

bool CMeshSceneNode::isTransparent(video::IVideoDriver* driver, const video::SMaterial& material) const
{
	video::IMaterialRenderer* renderer = driver->getMaterialRenderer(u32(material.MaterialType));
	// A material type without a renderer counts as solid.
	return renderer && renderer->isTransparent();
}

video::SMaterial& CMeshSceneNode::drawingMaterial(u32 i, IMeshBuffer* buffer)
{
	// The size check covers a mesh that has more buffers than it had when the materials were
	// copied.
	if (ReadOnlyMaterials || i >= Materials.size())
		return buffer->getMaterial();
	return Materials[i];
}

void CMeshSceneNode::OnRegisterSceneNode()
{
	// Returning here also skips the base class's registration step below.
	if (!IsVisible)
		return;
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// A new round of render calls starts, so the next one counts as the first again.
	PassCount = 0;
	u32 solid = 0, transparent = 0;
	auto count = [&](const video::SMaterial& material) {
		if (driver && isTransparent(driver, material))
			++transparent;
		else
			++solid;
	};
	if (ReadOnlyMaterials && Mesh)
	{
		// Only whether each count is zero matters, so the loop stops once both kinds have been
		// seen.
		for (u32 i = 0; i < Mesh->getMeshBufferCount() && !(solid && transparent); ++i)
		{
			IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
			if (buffer)
				count(buffer->getMaterial());
			else
				++solid;
		}
	}
	else
	{
		for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i)
			count(Materials[i]);
	}
	if (SceneManager)
	{
		// Transparent registered as solid (a static-batch compile): one solid call draws every buffer.
		// Intended: wrong result: registered twice as solid, a node drew its solid buffers twice and its transparent ones never, so they were missing from the baked level.
		const bool transparentAsSolid = SceneManager->isTransparentPassRegisteredAsSolid();
		if (solid || (transparent && transparentAsSolid))
			SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SOLID, nullptr, NODE_OWN_LAYER);
		if (transparent && !transparentAsSolid)
			SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_TRANSPARENT, nullptr,
			                                       NODE_OWN_LAYER);
	}
	ISceneNode::OnRegisterSceneNode();
}

void CMeshSceneNode::drawHalfTransparent(video::IVideoDriver* driver)
{
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
		if (!buffer)
			continue;
		// A copy, so forcing the additive type below leaves the stored material untouched.
		video::SMaterial material = i < Materials.size() ? Materials[i] : buffer->getMaterial();
		if (material.MaterialType != video::EMT_TRANSPARENT_ADD_COLOR)
			material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
		driver->setMaterial(material);
		driver->drawMeshBuffer(buffer);
	}
}

void CMeshSceneNode::drawBuffersOfPass(video::IVideoDriver* driver, bool transparentCall)
{
	// With transparent buffers registered as solid there is no transparent call to draw them, so
	// the solid call skips the filter.
	const bool everyBuffer = !transparentCall && SceneManager->isTransparentPassRegisteredAsSolid();
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
		if (!buffer)
			continue;
		const video::SMaterial& material = drawingMaterial(i, buffer);
		// Each buffer is drawn in the one call that matches its kind; without this test a mixed
		// mesh would draw everything twice.
		if (!everyBuffer && isTransparent(driver, material) != transparentCall)
			continue;
		driver->setMaterial(material);
		driver->drawMeshBuffer(buffer);
	}
}

core::matrix4 CMeshSceneNode::arrowMatrix(const core::vector3df& pos, const core::vector3df& normal) const
{
	// The arrow is placed on the vertex first, then with the vertex by the node.
	// Intended: wrong result: the node's transform applied before the arrow's put the arrows of a moved or turned node away from its vertices.
	return AbsoluteTransformation * normalArrowMatrix(pos, normal);
}

void CMeshSceneNode::drawNormalArrows(video::IVideoDriver* driver)
{
	IAnimatedMesh* arrow = SceneManager->addArrowMesh(DEBUG_NORMAL_NAME, video::SColor(255, 236, 236, 0),
	                                                  video::SColor(255, 153, 153, 0), 4, 8, 1.0f, 0.6f, 0.05f, 0.3f);
	// When adding yields nothing, the arrow is looked up under the same name, which covers one
	// made by an earlier call.
	if (!arrow)
		arrow = SceneManager->getMesh(DEBUG_NORMAL_NAME);
	IMesh* geometry = arrow ? arrow->getMesh(0, 255, -1, -1) : nullptr;
	if (!geometry)
		return;
	for (u32 b = 0; b < Mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = Mesh->getMeshBuffer(b);
		if (!buffer)
			continue;
		for (u32 i = 0; i != buffer->getVertexCount(); ++i)
		{
			// The world matrix changes for each vertex, so every arrow costs its own draw calls;
			// this is slow on large meshes.
			driver->setTransform(video::ETS_WORLD, arrowMatrix(buffer->getPosition(i), buffer->getNormal(i)));
			for (u32 k = 0; k < geometry->getMeshBufferCount(); ++k)
				driver->drawMeshBuffer(geometry->getMeshBuffer(k));
		}
	}
	// Puts the node's matrix back, as the wireframe drawn after the arrows relies on it.
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

void CMeshSceneNode::drawDebugData(video::IVideoDriver* driver)
{
	video::SMaterial debugMaterial;
	debugMaterial.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(debugMaterial);
	if (DebugDataVisible & 0x01)
		driver->draw3DBox(Box, video::SColor(255, 255, 255, 255));
	if (DebugDataVisible & 0x20)
		for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
			if (IMeshBuffer* buffer = Mesh->getMeshBuffer(i))
				driver->draw3DBox(buffer->getBoundingBox(), BUFFER_BOX_COLOR);
	if (DebugDataVisible & 0x02)
		drawNormalArrows(driver);
	if (DebugDataVisible & 0x08)
	{
		debugMaterial.setFlag(video::EMF_WIREFRAME, true);
		// The driver has to be given the material again after the wireframe flag changes.
		driver->setMaterial(debugMaterial);
		for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
			if (IMeshBuffer* buffer = Mesh->getMeshBuffer(i))
				driver->drawMeshBuffer(buffer);
	}
}

void CMeshSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || !Mesh)
		return;
	const bool transparentCall = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
	++PassCount;
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	// Refreshed here because drawDebugData draws this box.
	Box = Mesh->getBoundingBox();
	// A mixed mesh is rendered with PassCount 1 and then 2; debug data belongs to the first call,
	// so it is not drawn twice.
	const bool firstCall = DebugDataVisible && PassCount == 1;
	if (firstCall && (DebugDataVisible & 0x10))
		drawHalfTransparent(driver);
	else
		drawBuffersOfPass(driver, transparentCall);
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	if (firstCall)
		drawDebugData(driver);
}
} // namespace scene
} // namespace zaz
