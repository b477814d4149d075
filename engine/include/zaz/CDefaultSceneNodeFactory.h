// zaz::scene::CDefaultSceneNodeFactory: the engine's general node kinds, made through the scene manager.
#ifndef ZAZ_C_DEFAULT_SCENE_NODE_FACTORY_H
#define ZAZ_C_DEFAULT_SCENE_NODE_FACTORY_H

#include "ISceneNodeFactory.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace scene
{
class ISceneManager;

class CDefaultSceneNodeFactory : public ISceneNodeFactory
{
public:
	//! The manager is not grabbed: it owns the factory.
	explicit CDefaultSceneNodeFactory(ISceneManager* manager);

	ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = nullptr) override;
	ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) override;
	u32 getCreatableSceneNodeTypeCount() const override { return SupportedTypes.size(); }
	ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const override;
	const c8* getCreateableSceneNodeTypeName(u32 index) const override;
	const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const override;

	//! The type of the row named exactly name; ESNT_UNKNOWN when none is.
	ESCENE_NODE_TYPE getTypeFromName(const c8* name) const;

private:
	struct SSceneNodeTypePair
	{
		ESCENE_NODE_TYPE Type;
		core::stringc TypeName;
	};

	core::array<SSceneNodeTypePair> SupportedTypes;
	ISceneManager* Manager;
};
} // namespace scene
} // namespace zaz

#endif
