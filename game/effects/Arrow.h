// Arrow: the guide arrow pointing the skater to the goal of a running challenge.
#ifndef GAME_EFFECTS_ARROW_H
#define GAME_EFFECTS_ARROW_H

#include "effects/GuideModel.h"

//! "./playerArrow.bdae", drawn without depth test and with both faces, its part "arrow".
class Arrow : public GuideModel
{
public:
	Arrow();
	~Arrow() override = default;

	void setPosition(const zaz::core::vector3df& position) override { placePart(m_arrowNode, position); }
	//! Shows or hides the displayed arrow.
	void setVisible(bool visible) { setModelVisible(m_arrowNode, visible); }

private:
	//! The part "arrow" of the displayed model, or null; not owned.
	zaz::scene::ISceneNode* m_arrowNode = nullptr;
};

#endif
