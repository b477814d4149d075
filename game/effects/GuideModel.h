// GuideModel: a level object showing one small model that accompanies the skater (the guide arrow, the
// blob shadow), drawn over the scene with its named part movable and its visibility switchable.
#ifndef GAME_EFFECTS_GUIDE_MODEL_H
#define GAME_EFFECTS_GUIDE_MODEL_H

#include "world/LevelObject.h"

#include "EMaterialFlags.h"

#include <initializer_list>
#include <utility>

class GuideModel : public LevelObject
{
public:
	using FlagSetting = std::pair<zaz::video::E_MATERIAL_FLAG, bool>;

	//! Loads model into the root node, switches its culling off, sets flags on its whole subtree in order,
	//! and finds the part named partName (letter case ignored, the root excluded).
	GuideModel(const char* model, const char* partName, std::initializer_list<FlagSetting> flags);
	~GuideModel() override = default;

	//! The part's position relative to the model's root; nothing without the part.
	void setPosition(const zaz::core::vector3df& position);

protected:
	//! Shows or hides the part, then the whole model.
	void setModelVisible(bool visible);

	//! The named part of the displayed model, or null when the model has none.
	zaz::scene::ISceneNode* m_partNode = nullptr;
};

#endif
