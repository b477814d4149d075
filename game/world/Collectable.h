// Collectable: one pickup model shown at one attach point per level area, hidden when collected and shown
// again when its respawn timer runs out.
#ifndef GAME_WORLD_COLLECTABLE_H
#define GAME_WORLD_COLLECTABLE_H

#include "world/SimpleAnimatedWorldObject.h"

class Collectable : public SimpleAnimatedWorldObject
{
public:
	static constexpr int MAX_AREAS = 12;

	struct SAttachInfo
	{
		void* sceneNodeInfo = nullptr; // the world's information record of the attach node
		bool visible = false;
		bool collected = true;
		int respawnTimer = -1; // ms; -1 when not counting
	};

	//! The model file is also its animation file. Hidden and collected everywhere until shown.
	explicit Collectable(const char* model);
	~Collectable() override;

	//! Hangs the model under `attachNode` for area `areaId` (shown when that point is visible) and loops
	//! the clip the node's world record names, if any; null
	//! detaches it (hidden, moved under s_detachedParent when set). Area ids outside 0-11 are refused.
	void SetAttachNode(zaz::scene::ISceneNode* attachNode, int areaId);
	zaz::scene::ISceneNode* GetAttachNode() const { return m_attachNode; }
	void SetCollected(bool collected, int areaId);
	//! True (collected) for an area id outside 0-11.
	bool IsCollected(int areaId) const;
	void ResetRespawnTimer(int time, int areaId);
	//! Counts the respawn timers down; a point whose timer reaches 0 shows the model again.
	void Update(int dt) override;

	SAttachInfo m_attachInfo[MAX_AREAS];
	zaz::scene::ISceneNode* m_attachNode = nullptr;
	//! Where a detached model waits (the level's scene root, set by the world); null: nowhere.
	static zaz::scene::ISceneNode* s_detachedParent;

private:
	//! False, with a log line, for an area id outside 0-11.
	static bool isArea(int areaId);
	void setVisible(bool visible);
	//! Loops the clip named by the attach node's world record (its "anim=" line), when there is one.
	void playAttachClip(const zaz::scene::ISceneNode* attachNode);
};

#endif
