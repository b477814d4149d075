// Shadow: the flat blob shadow under the skater.
#ifndef GAME_EFFECTS_SHADOW_H
#define GAME_EFFECTS_SHADOW_H

#include "effects/GuideModel.h"

//! "./PlayerShadow.bdae", drawn without depth test and with both faces, its part "Player_Shadow"; the
//! world shows and hides it through its root node.
class Shadow : public GuideModel
{
public:
	Shadow();
	~Shadow() override = default;

	void setPosition(const zaz::core::vector3df& position) override { placePart(m_shadowNode, position); }

private:
	//! The part "Player_Shadow" of the displayed model, or null; not owned.
	zaz::scene::ISceneNode* m_shadowNode = nullptr;
};

#endif
