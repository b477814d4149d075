// zaz::collada::CColladaFactory: makes every object the scene database builds from a binary scene file.
#ifndef ZAZ_C_COLLADA_FACTORY_H
#define ZAZ_C_COLLADA_FACTORY_H

#include "collada/CColladaDatabase.h"

namespace zaz
{
namespace scene
{
class ISceneNode;
class IColladaMesh;
class CColladaSkinnedMesh;
class CColladaModularSkinnedMesh;
class CColladaMeshSceneNode;
} // namespace scene
namespace collada
{
class CAnimationTrack;
class CCameraSceneNode;
class CColladaMorphingMesh;
class CLightSceneNode;
class CMaterial;
class CParticleSystemSceneNode;
class CRootSceneNode;
class CSceneNodeAnimator;
class IRootSceneNode;
namespace particle_system
{
class CForceSceneNode;
} // namespace particle_system

//! A subclass replaces a kind of object by overriding its operation; the database passes its own handle
//! (db) to each. Every result carries one reference that belongs to the caller.
class CColladaFactory
{
public:
	virtual ~CColladaFactory() = default;

	//! No kind of object of its own by default: null.
	virtual CAnimationTrack* createAnimation() { return nullptr; }
	//! The animator of db's file over its clip library.
	virtual CSceneNodeAnimator* createAnimator(const CColladaDatabase& db, const res::vector<SAnimationClip>& clips);
	//! A light node made from the record.
	virtual CLightSceneNode* createLight(const CColladaDatabase& db, SLight* light);
	//! The runtime material of the record, prepared for root (its images are shared through root).
	virtual CMaterial* createMaterial(const CColladaDatabase& db, SMaterial* material, IRootSceneNode* root);
	//! The static mesh of a geometry record.
	virtual scene::IColladaMesh* createGeometry(const CColladaDatabase& db, SGeometry* geometry);
	//! The morphing mesh of a morph controller.
	virtual CColladaMorphingMesh* createMorph(const CColladaDatabase& db, SController* controller);
	//! A plain node carrying node (which may be null).
	virtual scene::ISceneNode* createNode(const CColladaDatabase& db, SNode* node);
	//! A node that turns toward the active camera, for a record with billboard data.
	virtual scene::ISceneNode* createBillboard(const CColladaDatabase& db, SNode* node);
	virtual CCameraSceneNode* createCameraNode(const CColladaDatabase& db, SCamera* camera);
	//! The node that draws mesh, with no parent, id -1 and the identity placement; userProperty is the
	//! stored node's user word, for subclasses that read it.
	virtual scene::CColladaMeshSceneNode* createMeshNode(const CColladaDatabase& db, scene::IColladaMesh* mesh,
	                                                     IRootSceneNode* root, void* userProperty);
	//! The node that draws a skinned mesh; arguments as createMeshNode.
	virtual scene::CColladaMeshSceneNode* createSkinNode(const CColladaDatabase& db, scene::IColladaMesh* mesh,
	                                                     IRootSceneNode* root, void* userProperty);
	//! The node that draws a modular skinned mesh; arguments as createMeshNode.
	virtual scene::CColladaMeshSceneNode* createModularSkinNode(const CColladaDatabase& db,
	                                                            scene::IColladaMesh* mesh, IRootSceneNode* root,
	                                                            void* userProperty);
	//! The root every built scene hangs below.
	virtual CRootSceneNode* createScene(const CColladaDatabase& db);
	//! The skinned mesh of a skin controller; the database gives no skeleton names.
	virtual scene::CColladaSkinnedMesh* createSkin(const CColladaDatabase& db, SController* controller,
	                                               res::vector<res::String>* skeletons, IRootSceneNode* root);
	//! The modular skinned mesh of an instance, wearing each category's stored selection.
	virtual scene::CColladaModularSkinnedMesh* createModularSkin(const CColladaDatabase& db,
	                                                             SInstanceModularSkin* instance, IRootSceneNode* root);
	//! The node of an emitter, joined to root's particle systems; forceNames is the instance's list.
	virtual CParticleSystemSceneNode* createParticleSystem(const CColladaDatabase& db, SEmitter* emitter,
	                                                       res::vector<res::String>* forceNames, IRootSceneNode* root);
	virtual particle_system::CForceSceneNode* createParticleSystemGravityForce(const CColladaDatabase& db,
	                                                                          SForce* force);
	virtual particle_system::CForceSceneNode* createParticleSystemWindForce(const CColladaDatabase& db,
	                                                                       SForce* force);
	virtual particle_system::CForceSceneNode* createParticleSystemDeflectorForce(const CColladaDatabase& db,
	                                                                            SForce* force);
};
} // namespace collada
} // namespace zaz

#endif
