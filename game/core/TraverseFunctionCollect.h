// TraverseFunctionCollect: a scene-walk visitor that lists the nodes meeting a condition, such as the nodes
// whose user properties carry given keys (how the world, the menus and the challenge givers find theirs).
#ifndef GAME_CORE_TRAVERSE_FUNCTION_COLLECT_H
#define GAME_CORE_TRAVERSE_FUNCTION_COLLECT_H

#include "core/TraverseFunction.h"

#include "zazList.h"

class TraverseFunctionCollect : public TraverseFunction
{
public:
	class CollectCondition
	{
	public:
		virtual ~CollectCondition() = default;
		virtual bool isTrue(zaz::scene::ISceneNode* node) = 0;
	};

	//! True when every key begins some line of the node's user-property text (a line ends at '\r' or
	//! '\n'); with no keys, true for every node. The keys are the caller's.
	class CollectConditionUserPropertyContains : public CollectCondition
	{
	public:
		CollectConditionUserPropertyContains(const char** keys, int count) : m_arrayStr(keys), m_numProperties(count) {}
		bool isTrue(zaz::scene::ISceneNode* node) override;

	private:
		const char** m_arrayStr;
		int m_numProperties;
	};

	//! Appends to `list` (the caller's) every visited node that meets `condition` (every node when null).
	TraverseFunctionCollect(zaz::core::list<zaz::scene::ISceneNode*>* list, CollectCondition* condition)
		: m_list(list), m_condition(condition)
	{
	}
	void execute(zaz::scene::ISceneNode* node) override;

private:
	zaz::core::list<zaz::scene::ISceneNode*>* m_list;
	CollectCondition* m_condition;
};

#endif
