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

	//! Loads model into the root node, switches its culling off and sets flags on its whole subtree in order.
	GuideModel(const char* model, std::initializer_list<FlagSetting> flags);
	~GuideModel() override = default;

	//! The named part's position relative to the model's root; nothing without the part.
	virtual void setPosition(const zaz::core::vector3df& position) = 0;

protected:
	//! The part of the displayed model named partName (letter case ignored, the root excluded), or null
	//! with a warning when the model has none.
	zaz::scene::ISceneNode* findPart(const char* partName) const;
	static void placePart(zaz::scene::ISceneNode* part, const zaz::core::vector3df& position);
	//! Shows or hides the part, then the whole model.
	void setModelVisible(zaz::scene::ISceneNode* part, bool visible);

private:
	const char* m_model;
};

#endif
