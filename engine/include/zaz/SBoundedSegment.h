// zaz::scene::SBoundedSegment: a segment that may follow a dynamic source buffer and knows its visibility.
#ifndef ZAZ_S_BOUNDED_SEGMENT_H
#define ZAZ_S_BOUNDED_SEGMENT_H

#include "IMeshBuffer.h"
#include "SBasicSegment.h"

namespace zaz
{
namespace scene
{
//! A segment with a source buffer is dynamic: its content may be rewritten from that buffer and its box
//! is the buffer's own box, followed live. The source is not reference-counted; the batch mesh forgets
//! it when the buffer's driver binding goes.
struct SBoundedSegment : public SBasicSegment
{
	SBoundedSegment(u16 vertexStart, u16 vertexEnd, u32 indexStart, u32 indexEnd)
	    : SBasicSegment(vertexStart, vertexEnd, indexStart, indexEnd)
	{
	}
	SBoundedSegment(const SBoundedSegment&) = default;
	SBoundedSegment& operator=(const SBoundedSegment&) = default;
	~SBoundedSegment()
	{
		SourceBuffer = nullptr;
		BBox = nullptr;
	}

	//! Stores buffer and points the box at the buffer's own box (both null for a null buffer).
	void setSourceBuffer(const IMeshBuffer* buffer)
	{
		SourceBuffer = buffer;
		BBox = buffer ? &buffer->getBoundingBox() : nullptr;
	}
	const IMeshBuffer* getSourceBuffer() const { return SourceBuffer; }
	//! The live box of the source, or a box the owner set; null when there is none.
	const core::aabbox3df* getBoundingBox() const { return BBox; }

	//! Frame tick at which the segment was last found visible.
	u32 getVisibleFrame() const { return VisibleFrame; }
	void setVisibleFrame(u32 frame) { VisibleFrame = frame; }
	//! Whether the segment may be drawn at all.
	bool isVisible() const { return IsVisible; }
	void setVisible(bool visible) { IsVisible = visible; }

	const IMeshBuffer* SourceBuffer = nullptr;
	const core::aabbox3df* BBox = nullptr;
	u32 VisibleFrame = 0;
	bool IsVisible = true;
};
} // namespace scene
} // namespace zaz

#endif
