// The mesh node of a binary scene: shared materials per buffer, one registration per buffer, one draw per call.
#include "collada/CColladaMeshSceneNode.h"

#include "FactoryModelColors.h"
#include "IMaterialRenderer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "collada/CMaterial.h"
#include "collada/IRootSceneNode.h"

#include <cstdint>
#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
//! Render data name buffers from 1, so that 0 never names one.
void* renderDataOf(u32 buffer) { return reinterpret_cast<void*>(static_cast<uintptr_t>(buffer) + 1); }
// Takes the 1 off again: buffer 2 travels as the pointer value 3 and comes back as 2. The pointer
// only carries a number and is not to be dereferenced.
u32 bufferOf(void* renderData) { return static_cast<u32>(reinterpret_cast<uintptr_t>(renderData) - 1); }

// Without a driver, or when the driver has no renderer for the material type, the material counts
// as solid.
bool isTransparent(video::IVideoDriver* driver, const video::SMaterial& material)
{
	video::IMaterialRenderer* renderer = driver ? driver->getMaterialRenderer(material.MaterialType) : nullptr;
	return renderer && renderer->isTransparent();
}
} // namespace

CColladaMeshSceneNode::CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, collada::SNode* node,
                                             s32 id, const core::vector3df& position,
                                             const core::quaternion& rotation, const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), m_pNode(node), m_pMesh(mesh), m_pRootNode(root)
{
	// The reference taken here is given back in the destructor. The mesh is used without a null
	// test, so a node cannot be made without one.
	m_pMesh->grab();
}

CColladaMeshSceneNode::~CColladaMeshSceneNode()
{
	dropMaterials();
	m_pMesh->drop();
}

void CColladaMeshSceneNode::dropMaterials()
{
	for (u32 i = 0; i < m_Materials.size(); ++i)
		if (m_Materials[i])
			m_Materials[i]->drop();
	m_Materials.clear();
}

void CColladaMeshSceneNode::prepareMaterial()
{
	// Drops the references of an earlier call first, so calling this again refills the list and
	// does not lengthen it.
	dropMaterials();
	notifyMaterialChanged();
	for (u32 i = 0; i < m_pMesh->getMeshBufferCount(); ++i)
	{
		const collada::SMaterial* record = i < m_pMesh->m_BufferMaterials.size() ? m_pMesh->m_BufferMaterials[i]
		                                                                         : nullptr;
		collada::CMaterial* material = nullptr;
		if (record && m_pRootNode)
		{
			// Looking the id up at the root first lets nodes with the same material id share one
			// CMaterial.
			material = m_pRootNode->findMaterial(record->id.c_str());
			if (!material)
			{
				// A material of another file is made through that file's handle, which holds the record.
				material = m_pMesh->Collada.constructMaterial(const_cast<collada::SMaterial*>(record), m_pRootNode);
				if (material)
					m_pRootNode->m_Materials.push_back(material);
			}
		}
		if (material)
			material->grab();
		// A null is stored too, which keeps m_Materials[i] in step with mesh buffer i; the readers
		// of the list test for it.
		m_Materials.push_back(material);
	}
}

const video::SMaterial& CColladaMeshSceneNode::drawnMaterial(u32 i)
{
	collada::CMaterial* material = i < m_Materials.size() ? m_Materials[i] : nullptr;
	// The fallback dereferences the mesh buffer without a test, so callers check that buffer i
	// exists first.
	if (m_ReadOnlyMaterials || !material)
		return m_pMesh->getMeshBuffer(i)->getMaterial();
	material->updateAnimatedTexture();
	return material->m_VideoMaterial;
}

video::SMaterial* CColladaMeshSceneNode::getMaterial(u32 i)
{
	// m_ReadOnlyMaterials is not consulted here: while it is set, drawnMaterial uses the buffer's
	// own material even where this returns a shared one.
	collada::CMaterial* material = i < m_Materials.size() ? m_Materials[i] : nullptr;
	if (material)
	{
		material->updateAnimatedTexture();
		return &material->m_VideoMaterial;
	}
	IMeshBuffer* buffer = m_pMesh->getMeshBuffer(i);
	return buffer ? &buffer->getMaterial() : nullptr;
}

void CColladaMeshSceneNode::onMaterialChanged()
{
	m_TransparentCount = m_SolidCount = 0;
	const u32 count = m_pMesh->getMeshBufferCount();
	m_IsTransparent.set_used(count);
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	for (u32 i = 0; i < count; ++i)
	{
		// A missing buffer counts as solid, and the && keeps drawnMaterial from being called for
		// it. The two counts therefore add up to the buffer count.
		m_IsTransparent[i] = m_pMesh->getMeshBuffer(i) && isTransparent(driver, drawnMaterial(i));
		++(m_IsTransparent[i] ? m_TransparentCount : m_SolidCount);
	}
}

bool CColladaMeshSceneNode::isTransparentBuffer(u32 i) const
{
	// A mesh whose buffers changed without a notification keeps the passes it had.
	return i < m_IsTransparent.size() && m_IsTransparent[i];
}

void CColladaMeshSceneNode::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	// Sorting into passes needs the driver, so it waits until here, and it must precede the loop
	// that reads isTransparentBuffer. A return above leaves the flag set for the next call.
	if (m_MaterialsChanged)
	{
		onMaterialChanged();
		m_MaterialsChanged = false;
	}
	if (SceneManager->isCulled(this))
		clearBufferVisibility(1);
	else
	{
		// The node was tested once: its buffers are not tested again.
		const E_CULLING_TYPE culling = AutomaticCulling;
		AutomaticCulling = EAC_OFF;
		for (u32 i = 0; i < m_pMesh->getMeshBufferCount(); ++i)
		{
			IMeshBuffer* buffer = m_pMesh->getMeshBuffer(i);
			if (!buffer)
				continue;
			buffer->setVisible(true);
			const video::SMaterial& material = drawnMaterial(i);
			// Registration goes ahead when the mesh can use its vertices as they are or has just
			// filled them; EPBR_NOTHING leaves the buffer out.
			const u32 prepared = m_pMesh->onPrepareBufferForRendering(EPBS_REGISTRATION, driver, i);
			if (prepared == EPBR_UNCHANGED || prepared == EPBR_FILLED)
				SceneManager->registerNodeForRendering(this, &material, renderDataOf(i),
				                                       isTransparentBuffer(i) ? ESNRP_TRANSPARENT : ESNRP_SOLID, nullptr,
				                                       0x7FFFFFFF);
			else if (prepared == EPBR_FILLED_BINDING)
				m_pMesh->getBoundingBox();
		}
		AutomaticCulling = culling;
	}
	ISceneNode::OnRegisterSceneNode();
}

void CColladaMeshSceneNode::OnAnimate(u32 timeMs)
{
	if (!isVisible())
		return;
	ISceneNode::OnAnimate(timeMs);
	// A hidden node returns before this, so its mesh is not animated either.
	m_pMesh->onAnimate(timeMs);
}

void CColladaMeshSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	const u32 index = bufferOf(renderData);
	IMeshBuffer* buffer = m_pMesh->getMeshBuffer(index);
	// The driver draws a factory model's vertex colours from a packed copy while the flag is up.
	video::isFactoryModel = std::strstr(m_pMesh->UID, "FCTYINS_ALPH_") != nullptr;
	if (!buffer)
		return;
	// The && skips the preparation when the mesh is already prepared, and release then stays
	// false. Otherwise a temporary process buffer may be filled here, and only in that case is it
	// released after the draw, which still reads it.
	const bool release =
	    !m_pMesh->m_BufferPrepared &&
	    (m_pMesh->onPrepareBufferForRendering(EPBS_RENDERING, driver, index) & EPBR_FILLED) != 0;
	// A deforming mesh that could not have a process buffer has no vertices to draw.
	const bool hasVertices = buffer->getVertexType() != video::EVT_COMPONENT_ARRAYS ||
	                         static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices())->Position;
	if (hasVertices)
	{
		driver->setMaterial(drawnMaterial(index));
		driver->drawMeshBuffer(buffer);
	}
	if (release)
		m_pMesh->releaseProcessBuffer(driver, index);
}

s32 CColladaMeshSceneNode::getRenderVertexCount(void* renderData)
{
	IMeshBuffer* buffer = m_pMesh->getMeshBuffer(bufferOf(renderData));
	return buffer ? s32(buffer->getVertexCount()) : 0;
}

void CColladaMeshSceneNode::clearBufferVisibility(u32 first)
{
	for (u32 i = first; i < m_pMesh->getMeshBufferCount(); ++i)
		if (IMeshBuffer* buffer = m_pMesh->getMeshBuffer(i))
			buffer->setVisible(false);
}

void CColladaMeshSceneNode::setVisible(bool visible)
{
	IMeshSceneNode::setVisible(visible);
	// Only hiding is passed on. After showing, buffers stay hidden until OnRegisterSceneNode marks
	// them visible again.
	if (!visible)
		clearBufferVisibility();
}

void CColladaMeshSceneNode::notifyVisibilityChanged(bool visible)
{
	IMeshSceneNode::notifyVisibilityChanged(visible);
	if (!visible)
		clearBufferVisibility();
}

// The string belongs to the scene record or the mesh, so the pointer is good only while that
// lives.
const c8* CColladaMeshSceneNode::getUID() const { return m_pNode ? m_pNode->id.c_str() : m_pMesh->UID; }
} // namespace scene
} // namespace zaz
