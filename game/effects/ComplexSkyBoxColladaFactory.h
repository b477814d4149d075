// ComplexSkyBoxColladaFactory: builds a sky scene whose plain mesh nodes are sky-box nodes.
#ifndef GAME_EFFECTS_COMPLEX_SKY_BOX_COLLADA_FACTORY_H
#define GAME_EFFECTS_COMPLEX_SKY_BOX_COLLADA_FACTORY_H

#include "collada/CColladaFactory.h"

class ComplexSkyBoxColladaFactory : public zaz::collada::CColladaFactory
{
public:
	~ComplexSkyBoxColladaFactory() override = default;

	//! A ComplexSkyBoxSceneNode for mesh, with no parent, id -1 and the identity placement.
	zaz::scene::CColladaMeshSceneNode* createMeshNode(const zaz::collada::CColladaDatabase& db,
	                                                  zaz::scene::IColladaMesh* mesh,
	                                                  zaz::collada::IRootSceneNode* root,
	                                                  void* userProperty) override;
};

#endif
