// MySegment: a batch segment of the level, which knows the scene node it came from and its
// level-of-detail record.
#ifndef GAME_WORLD_MY_SEGMENT_H
#define GAME_WORLD_MY_SEGMENT_H

#include "ISceneNode.h"
#include "SBoundedSegment.h"

struct BatchLodInformation;

struct MySegment : public zaz::scene::SBoundedSegment
{
	MySegment(zaz::u16 vertexStart, zaz::u16 vertexEnd, zaz::u32 indexStart, zaz::u32 indexEnd)
		: SBoundedSegment(vertexStart, vertexEnd, indexStart, indexEnd)
	{
	}

	//! The node whose mesh made the segment (an identity only: the node may be gone).
	zaz::scene::ISceneNode* m_node = nullptr;
	//! The level-of-detail record of that node's parent, or null (not owning).
	BatchLodInformation* m_batchNodeInformation = nullptr;
};

#endif
