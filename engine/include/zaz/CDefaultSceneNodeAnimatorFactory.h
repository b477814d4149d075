// zaz::scene::CDefaultSceneNodeAnimatorFactory: the stock animators, made through the scene manager.
#ifndef ZAZ_C_DEFAULT_SCENE_NODE_ANIMATOR_FACTORY_H
#define ZAZ_C_DEFAULT_SCENE_NODE_ANIMATOR_FACTORY_H

#include "ISceneNodeAnimatorFactory.h"

namespace zaz
{
namespace gui
{
class ICursorControl;
} // namespace gui
namespace scene
{
class ISceneManager;

//! Names of the stock animator types in value order, null-terminated.
extern const c8* const SceneNodeAnimatorTypeNames[];

class CDefaultSceneNodeAnimatorFactory : public ISceneNodeAnimatorFactory
{
public:
	CDefaultSceneNodeAnimatorFactory(ISceneManager* manager, gui::ICursorControl* cursorControl);
	~CDefaultSceneNodeAnimatorFactory() override;

	CDefaultSceneNodeAnimatorFactory(const CDefaultSceneNodeAnimatorFactory&) = delete;
	CDefaultSceneNodeAnimatorFactory& operator=(const CDefaultSceneNodeAnimatorFactory&) = delete;

	ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) override;
	ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) override;
	u32 getCreatableSceneNodeAnimatorTypeCount() const override { return ESNAT_COUNT; }
	ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 index) const override;
	const c8* getCreateableSceneNodeAnimatorTypeName(u32 index) const override;
	const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const override;

	//! The type named exactly name; ESNAT_UNKNOWN when none is.
	ESCENE_NODE_ANIMATOR_TYPE getTypeFromName(const c8* name) const;

private:
	//! A new animator of type with the factory's settings, or null for a type this factory cannot make.
	ISceneNodeAnimator* createStockAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target);

	ISceneManager* Manager;
	gui::ICursorControl* CursorControl;
};
} // namespace scene
} // namespace zaz

#endif
