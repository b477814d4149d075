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
};

#endif
