// The particle system node: shared materials made fit for particles and links to the force nodes.
#include "collada/CParticleSystemSceneNode.h"

#include "collada/CForceSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/IRootSceneNode.h"

namespace zaz
{
namespace collada
{
namespace
{
//! The material kinds particles are drawn with: alpha kinds become texture-and-vertex alpha.
video::E_MATERIAL_TYPE particleKindOf(video::E_MATERIAL_TYPE type)
{
	switch (type)
	{
	case video::EMT_TRANSPARENT_ALPHA_CHANNEL:
	case video::EMT_TRANSPARENT_VERTEX_ALPHA:
	case video::EMT_TRANSPARENT_REFLECTION_2_LAYER:
	case video::EMT_2D_ALPHA:
		return video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;
	// Other kinds pass through untouched, the mapped kind included, so a type run through here
	// twice stays the same.
	default:
		return type;
	}
}
} // namespace

// The emitter and the force names are kept as pointers, not copied, so both have to outlive the
// node. Without a root the node goes unregistered, and prepareMaterial() then skips every record.
CParticleSystemSceneNode::CParticleSystemSceneNode(const CColladaDatabase& collada, SEmitter& emitter,
                                                   res::vector<res::String>* forceNames, IRootSceneNode* root)
    : ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1))
    , IObject(emitter.id.c_str(), collada)
    , m_pEmitter(&emitter)
    , m_pForceNames(forceNames)
    , m_pRootNode(root)
{
	if (root)
		root->m_ParticleSystems.push_back(this);
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
	for (u32 i = 0; i < m_Materials.size(); ++i)
		m_Materials[i]->drop();
}

const core::aabbox3df& CParticleSystemSceneNode::getBoundingBox() const
{
	static const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
	return box;
}

video::SMaterial* CParticleSystemSceneNode::getMaterial(u32 i)
{
	// The index counts the materials prepareMaterial() gathered, not the stored records: if the
	// first record was skipped, index 0 gives the second record's material.
	if (i >= m_Materials.size())
		return nullptr;
	m_Materials[i]->updateAnimatedTexture();
	return &m_Materials[i]->m_VideoMaterial;
}

void CParticleSystemSceneNode::prepareMaterial()
{
	for (u32 i = 0; i < m_StoredMaterials.size(); ++i)
	{
		const SMaterial* record = m_StoredMaterials[i];
		if (!record || !m_pRootNode)
			continue;
		// The root is asked by id first, so nodes naming the same material share one object. A
		// found material is used as it stands; the kind is converted just once, when the material
		// is built below.
		CMaterial* material = m_pRootNode->findMaterial(record->id.c_str());
		if (!material)
		{
			material = Collada.constructMaterial(const_cast<SMaterial*>(record), m_pRootNode);
			if (!material)
				continue;
			m_pRootNode->m_Materials.push_back(material);
			material->updateAnimatedTexture();
			material->m_VideoMaterial.setMaterialType(particleKindOf(material->m_VideoMaterial.MaterialType));
		}
		// This reference belongs to the node and is dropped in the destructor. A second call would
		// append and grab the same materials again.
		material->grab();
		m_Materials.push_back(material);
	}
}

void CParticleSystemSceneNode::attach(scene::ISceneNode* root)
{
	if (!m_pForceNames || !root)
		return;
	for (const res::String& name : *m_pForceNames)
	{
		const c8* url = name.c_str();
		// The first character is skipped, so "#wind" looks up "wind". An empty name is passed
		// whole, since one step further would leave the string.
		scene::ISceneNode* holder = root->getSceneNodeFromUID(url[0] ? url + 1 : url);
		if (!holder)
			continue;
		for (scene::ISceneNode* child : holder->getChildren())
			if (child->getType() == scene::ESNT_COLLADA_FORCE)
				static_cast<particle_system::CForceSceneNode*>(child)->bind(this);
	}
}
} // namespace collada
} // namespace zaz
