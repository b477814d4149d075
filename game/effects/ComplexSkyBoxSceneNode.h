// ComplexSkyBoxSceneNode: a mesh of the level's sky scene that stays centred on the active camera and
// draws its first buffer in the sky-box pass.
#ifndef GAME_EFFECTS_COMPLEX_SKY_BOX_SCENE_NODE_H
#define GAME_EFFECTS_COMPLEX_SKY_BOX_SCENE_NODE_H

#include "collada/CColladaMeshSceneNode.h"

//! Drawn after the solid nodes (the game's pass order): with the depth test on and depth writes off it
//! fills only the pixels no solid covered. Never culled.
class ComplexSkyBoxSceneNode : public zaz::scene::CColladaMeshSceneNode
{
public:
	ComplexSkyBoxSceneNode(zaz::scene::IColladaMesh* mesh, zaz::collada::IRootSceneNode* root,
	                       zaz::collada::SNode* node, zaz::s32 id, const zaz::core::vector3df& position,
	                       const zaz::core::quaternion& rotation, const zaz::core::vector3df& scale);
	~ComplexSkyBoxSceneNode() override = default;

	//! Moves to the active camera and registers buffer 0 for the sky-box pass, then the children; a
	//! hidden node registers nothing of its subtree.
	void OnRegisterSceneNode() override;
	//! Draws buffer 0 while there is an active camera.
	void render(void* renderData) override;
	zaz::scene::ESCENE_NODE_TYPE getType() const override { return zaz::scene::ESNT_SKY_BOX; }

private:
	//! Depth test on and depth writes off on the node's materials.
	void applySkyMaterialFlags();
};

#endif
