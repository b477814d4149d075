// zaz::collada::IRootSceneNode: what the root of a built scene collects while the scene is built.
#ifndef ZAZ_I_ROOT_SCENE_NODE_H
#define ZAZ_I_ROOT_SCENE_NODE_H

#include "collada/CColladaDatabase.h"
#include "zazList.h"

namespace zaz
{
namespace scene
{
class CColladaSkinnedMesh;
} // namespace scene
namespace collada
{
class CCameraSceneNode;
class CColladaMorphingMesh;
class CImage;
class CLightSceneNode;
class CMaterial;
class CParticleSystemSceneNode;

//! Lists in insertion order. Materials and images hold one reference each (shared by every node of the
//! scene that binds them); particle systems, skins, morphs, cameras and lights are plain
//! pointers, owned by the scene graph.
class IRootSceneNode
{
public:
	virtual ~IRootSceneNode() = default;

	//! The handle on the file the scene was built from; materials and images are made through it.
	virtual const CColladaDatabase& getRootDatabase() const = 0;

	//! Collects a skin to be bound to its joints once the scene is built.
	virtual void addSkinnedMesh(scene::CColladaSkinnedMesh* skin) { m_SkinnedMeshs.push_back(skin); }

	//! The material of that id in m_Materials, or null (ids compared byte for byte).
	CMaterial* findMaterial(const c8* id) const;
	//! The image of that id in m_Images, or null.
	CImage* findImage(const c8* id) const;

	core::list<CParticleSystemSceneNode*> m_ParticleSystems;
	core::list<scene::CColladaSkinnedMesh*> m_SkinnedMeshs;
	core::list<CColladaMorphingMesh*> m_MorphingMeshs;
	core::list<CCameraSceneNode*> m_Cameras;
	core::list<CLightSceneNode*> m_Lights;
	core::list<CMaterial*> m_Materials;
	core::list<CImage*> m_Images;
};
} // namespace collada
} // namespace zaz

#endif
