// The root of a built scene: its shared materials and images, the binding after construction, culling as one.
#include "collada/CRootSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "collada/CCameraSceneNode.h"
#include "collada/CColladaMorphingMesh.h"
#include "collada/CColladaSkinnedMesh.h"
#include "collada/CImage.h"
#include "collada/CLightSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/CParticleSystemSceneNode.h"
#include "collada/CResFile.h"

#include <cstring>

namespace zaz
{
namespace collada
{
namespace
{
// Keeps the shared materials and images of a built scene and treats its meshes as one box for
// culling. Records are found by comparing id strings along the lists. onPostLoad runs after the
// tree is built: it measures the scene box, attaches skins and particle systems and points cameras
// at their targets. After that, m_AnimationMode decides whether the nodes animate in OnAnimate or
// only while registering. The getters for animation targets return pointers into the live objects,
// which must therefore outlive whoever writes through them.
template <class T>
T* findById(const core::list<T*>& list, const c8* id)
{
	for (T* entry : list)
		if (id && std::strcmp(entry->UID, id) == 0)
			return entry;
	return nullptr;
}
} // namespace

CMaterial* IRootSceneNode::findMaterial(const c8* id) const { return findById(m_Materials, id); }

CImage* IRootSceneNode::findImage(const c8* id) const { return findById(m_Images, id); }

CRootSceneNode::CRootSceneNode(const CColladaDatabase& collada) : CSceneNode(collada, nullptr)
{
	setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

CRootSceneNode::~CRootSceneNode()
{
	// The nodes below bind the materials: they go first.
	removeAll();
	// The lists hold plain pointers, so clearing them releases nothing; each material and image
	// has to be dropped first.
	for (CMaterial* material : m_Materials)
		material->drop();
	for (CImage* image : m_Images)
		image->drop();
	m_ParticleSystems.clear();
	m_SkinnedMeshs.clear();
	m_MorphingMeshs.clear();
	m_Cameras.clear();
	m_Lights.clear();
	m_Materials.clear();
	m_Images.clear();
}

const c8* CRootSceneNode::getUID() const
{
	// Without a resource file the result is null, whereas a CSceneNode without a record returns an
	// empty string.
	return Collada.getResFile() ? Collada.getResFile()->getName().c_str() : nullptr;
}

void CRootSceneNode::addSkinnedMesh(scene::CColladaSkinnedMesh* skin)
{
	IRootSceneNode::addSkinnedMesh(skin);
	// Until onPostLoad has run, a skin is only listed and gets attached there. One that arrives
	// later has to be attached here.
	if (m_Ready)
		skin->attach(this);
}

void CRootSceneNode::OnAnimate(u32 timeMs)
{
	if (m_AnimationMode == 1)
		CSceneNode::OnAnimate(timeMs);
	else
		updateAbsolutePosition(false);
	// Kept for mode 0, which animates the nodes in OnRegisterSceneNode, where no time is passed
	// in.
	m_LastAnimationTime = timeMs;
}

void CRootSceneNode::OnRegisterSceneNode()
{
	if (m_AnimationMode != 0)
	{
		CSceneNode::OnRegisterSceneNode();
		return;
	}
	if (isSceneBoxCulled())
		return;
	// Mode 0 animates the subtree only once the box has passed culling, and before registration,
	// so the children register with the pose of this frame.
	CSceneNode::OnAnimate(m_LastAnimationTime);
	CSceneNode::OnRegisterSceneNode();
}

bool CRootSceneNode::isSceneBoxCulled() const
{
	if (!SceneManager)
		return false;
	// The box is copied because the transform works in place and m_SceneBox must stay as
	// onPostLoad measured it.
	core::aabbox3df box = m_SceneBox;
	AbsoluteTransformation.transformBoxEx(box);
	return SceneManager->isCulled(box, scene::EAC_FRUSTUM_BOX);
}

void CRootSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CSceneNode::serializeAttributes(out, options);
	out->addString("Source", getUID());
}

void CRootSceneNode::onPostLoad()
{
	// Transforms are refreshed first because the scene box is gathered from the transformed boxes
	// of the meshes.
	updateAbsolutePosition(true);
	computeBoundingBox(m_SceneBox);
	for (scene::CColladaSkinnedMesh* skin : m_SkinnedMeshs)
		skin->attach(this);
	bindCameraTargets();
	for (CParticleSystemSceneNode* system : m_ParticleSystems)
		system->attach(this);
	m_Ready = true;
}

// ---- animation targets

f32* CRootSceneNode::getMorphTargetWeight(const c8* morphId, u32 target)
{
	// Targets count from 0 after the base, so target 0 is entry 1. A mesh with 3 entries accepts
	// targets 0 and 1; target 2 gives null.
	CColladaMorphingMesh* morph = findById(m_MorphingMeshs, morphId);
	// Entry 0 of the mesh's list is its base.
	if (!morph || target + 1 >= morph->m_Targets.size())
		return nullptr;
	return &morph->m_Targets[target + 1].Weight;
}

s32* CRootSceneNode::getImageFrame(const c8* name)
{
	CImage* image = findImage(name);
	if (!image && name)
	{
		// An image built on demand joins m_Images, so the destructor drops it with the rest. If
		// construction fails, the caller gets null.
		image = Collada.constructImage(name, this);
		if (image)
			m_Images.push_back(image);
	}
	return image ? &image->m_Frame : nullptr;
}

video::SColorf* CRootSceneNode::getLightDiffuseColor(const c8* lightId)
{
	for (CLightSceneNode* light : m_Lights)
		if (lightId && std::strcmp(light->getLightID()->id.c_str(), lightId) == 0)
			return &light->getLightData().DiffuseColor;
	return nullptr;
}

video::SMaterial* CRootSceneNode::getEffectMaterial(const c8* effectId)
{
	// Several materials may use the same effect; the first one in list order is returned.
	for (CMaterial* material : m_Materials)
	{
		const SEffect* effect = material->m_pMaterial->instanceEffect.pEffect.get();
		if (effectId && effect && std::strcmp(effect->id.c_str(), effectId) == 0)
			return &material->m_VideoMaterial;
	}
	return nullptr;
}

void CRootSceneNode::bindCameraTargets()
{
	for (CCameraSceneNode* camera : m_Cameras)
	{
		// The first character is skipped before the lookup, so "#eye" searches for "eye". An empty
		// target leaves the camera untouched.
		const c8* target = camera->getCameraRecord()->target.c_str();
		if (!target[0])
			continue;
		camera->setTargetNode(getSceneNodeFromUID(target + 1));
	}
}
} // namespace collada
} // namespace zaz
