// The default objects of a binary scene: the node, mesh and material kinds of the runtime.
#include "collada/CColladaFactory.h"

#include "collada/CBillboardSceneNode.h"
#include "collada/CCameraSceneNode.h"
#include "collada/CColladaMesh.h"
#include "collada/CColladaModularSkinnedMesh.h"
#include "collada/CModularSkinnedMeshSceneNode.h"
#include "collada/CColladaMorphingMesh.h"
#include "collada/CColladaMeshSceneNode.h"
#include "collada/CForceSceneNode.h"
#include "collada/CLightSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/CParticleSystemSceneNode.h"
#include "collada/CRootSceneNode.h"
#include "collada/CSceneNodeAnimator.h"
#include "collada/CColladaSkinnedMesh.h"
#include "collada/CSkinnedMeshSceneNode.h"

namespace zaz
{
namespace collada
{
// Turns stored records of a database into runtime objects, one allocation per call. The method
// called fixes the class that is built; the record's contents are not used to choose it. The
// factory keeps no pointer to the results, so the caller takes charge of them. Several methods
// answer null when their record or mesh is absent, so callers have to test the result, while the
// plain node, billboard and force methods pass the pointer on untested. Meshes come before their
// nodes, because the mesh node methods take a mesh that is already built.
CSceneNodeAnimator* CColladaFactory::createAnimator(const CColladaDatabase& db,
                                                   const res::vector<SAnimationClip>& clips)
{
	return new CSceneNodeAnimator(db, clips);
}

CLightSceneNode* CColladaFactory::createLight(const CColladaDatabase& db, SLight* light)
{
	// The constructor takes the light by reference, so the null test has to come before the
	// dereference.
	return light ? new CLightSceneNode(db, *light) : nullptr;
}

CMaterial* CColladaFactory::createMaterial(const CColladaDatabase& db, SMaterial* material, IRootSceneNode* root)
{
	return material ? new CMaterial(db, material, root) : nullptr;
}

scene::IColladaMesh* CColladaFactory::createGeometry(const CColladaDatabase& db, SGeometry* geometry)
{
	// Both the geometry and its mesh must be present. CColladaMesh itself accepts a geometry
	// without a mesh and ends up with zero buffers; the second test gives the caller null instead
	// of such an empty object.
	return geometry && geometry->pMesh.get() ? new scene::CColladaMesh(db, *geometry) : nullptr;
}

scene::ISceneNode* CColladaFactory::createNode(const CColladaDatabase& db, SNode* node)
{
	return new CSceneNode(db, node);
}

scene::ISceneNode* CColladaFactory::createBillboard(const CColladaDatabase& db, SNode* node)
{
	return new CBillboardSceneNode(db, node);
}

CCameraSceneNode* CColladaFactory::createCameraNode(const CColladaDatabase& db, SCamera* camera)
{
	return camera ? new CCameraSceneNode(db, *camera) : nullptr;
}

// The database and the last pointer are unnamed because nothing here uses them: the node is built
// from the mesh and the root alone.
scene::CColladaMeshSceneNode* CColladaFactory::createMeshNode(const CColladaDatabase&, scene::IColladaMesh* mesh,
                                                              IRootSceneNode* root, void*)
{
	if (!mesh)
		return nullptr;
	// The node starts with a neutral placement: a zero vector, a default quaternion and a factor
	// of one on each axis.
	return new scene::CColladaMeshSceneNode(mesh, root, nullptr, -1, core::vector3df(0, 0, 0), core::quaternion(),
	                                        core::vector3df(1, 1, 1));
}

scene::CColladaMeshSceneNode* CColladaFactory::createSkinNode(const CColladaDatabase&, scene::IColladaMesh* mesh,
                                                              IRootSceneNode* root, void*)
{
	if (!mesh)
		return nullptr;
	// Takes the same arguments as the node in createMeshNode and is returned through the same base
	// type, so callers can treat both kinds alike.
	return new CSkinnedMeshSceneNode(mesh, root, nullptr, -1, core::vector3df(0, 0, 0), core::quaternion(),
	                                 core::vector3df(1, 1, 1));
}

scene::CColladaSkinnedMesh* CColladaFactory::createSkin(const CColladaDatabase& db, SController* controller,
                                                        res::vector<res::String>* skeletons, IRootSceneNode* root)
{
	// The controller must hold a skin. One that holds just a morph gives null here and an object
	// from createMorph, which tests pMorph in the same way.
	return controller && controller->pSkin.get() ? new scene::CColladaSkinnedMesh(db, *controller, skeletons, root)
	                                             : nullptr;
}

CColladaMorphingMesh* CColladaFactory::createMorph(const CColladaDatabase& db, SController* controller)
{
	return controller && controller->pMorph.get() ? new CColladaMorphingMesh(db, *controller) : nullptr;
}

CParticleSystemSceneNode* CColladaFactory::createParticleSystem(const CColladaDatabase& db, SEmitter* emitter,
                                                                res::vector<res::String>* forceNames,
                                                                IRootSceneNode* root)
{
	if (!emitter)
		return nullptr;
	CParticleSystemSceneNode* system = new CParticleSystemSceneNode(db, *emitter, forceNames, root);
	// Initialisation is a separate step that needs the constructed object, so it runs before the
	// pointer is handed out and callers receive a system that is already initialised.
	system->initParticleSystem();
	return system;
}

scene::CColladaMeshSceneNode* CColladaFactory::createModularSkinNode(const CColladaDatabase&,
                                                                     scene::IColladaMesh* mesh, IRootSceneNode* root,
                                                                     void*)
{
	if (!mesh)
		return nullptr;
	// The mesh arrives through its general interface and its kind is not checked, so the caller
	// has to pick this method to suit the mesh.
	return new CModularSkinnedMeshSceneNode(mesh, root, nullptr, -1, core::vector3df(0, 0, 0), core::quaternion(),
	                                        core::vector3df(1, 1, 1));
}

scene::CColladaModularSkinnedMesh* CColladaFactory::createModularSkin(const CColladaDatabase& db,
                                                                      SInstanceModularSkin* instance,
                                                                      IRootSceneNode* root)
{
	return instance ? new scene::CColladaModularSkinnedMesh(db, *instance, root) : nullptr;
}

CRootSceneNode* CColladaFactory::createScene(const CColladaDatabase& db) { return new CRootSceneNode(db); }

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemGravityForce(const CColladaDatabase& db,
                                                                                   SForce* force)
{
	// The force goes on as a pointer without a test, so a null force still yields a node object
	// here, as in the wind and deflector methods.
	return new particle_system::CGravityForceSceneNode(db, force);
}

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemWindForce(const CColladaDatabase& db,
                                                                                SForce* force)
{
	return new particle_system::CWindForceSceneNode(db, force);
}

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemDeflectorForce(const CColladaDatabase& db,
                                                                                     SForce* force)
{
	return new particle_system::CDeflectorForceSceneNode(db, force);
}
} // namespace collada
} // namespace zaz
