// ComplexSkyBoxColladaFactory: the sky scene's mesh nodes.
#include "effects/ComplexSkyBoxColladaFactory.h"

#include "effects/ComplexSkyBoxSceneNode.h"

using namespace zaz;

// The database and user property go unused. The identity placement is only a start:
// OnRegisterSceneNode moves the visible node to the active camera before it registers the mesh
// buffer.
scene::CColladaMeshSceneNode* ComplexSkyBoxColladaFactory::createMeshNode(const collada::CColladaDatabase&,
                                                                          scene::IColladaMesh* mesh,
                                                                          collada::IRootSceneNode* root, void*)
{
	return new ComplexSkyBoxSceneNode(mesh, root, nullptr, -1, core::vector3df(0, 0, 0),
	                                  core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
}
