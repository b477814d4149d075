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

	//! Shows or hides the displayed arrow.
	void setVisible(bool visible) { setModelVisible(visible); }
};

#endif
