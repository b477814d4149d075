// zaz::scene::SBasicSegment: where one baked mesh buffer lies inside its batch buffer.
#ifndef ZAZ_S_BASIC_SEGMENT_H
#define ZAZ_S_BASIC_SEGMENT_H

#include "zazTypes.h"

namespace zaz
{
namespace scene
{
//! Ranges are [start, end); the storage ends mark what is reserved for the segment, which a rewrite
//! of its content may fill but never pass.
struct SBasicSegment
{
	SBasicSegment(u16 vertexStart, u16 vertexEnd, u32 indexStart, u32 indexEnd)
	    : VertexStart(vertexStart), VertexEnd(vertexEnd), VertexEndStorage(vertexEnd), IndexStart(indexStart),
	      IndexEnd(indexEnd), IndexEndStorage(indexEnd)
	{
	}

	s16 getRenderLayer() const { return RenderLayer; }
	void setRenderLayer(s16 layer) { RenderLayer = layer; }

	u16 getVertexStart() const { return VertexStart; }
	u16 getVertexEnd() const { return VertexEnd; }
	u16 getVertexEndStorage() const { return VertexEndStorage; }
	u32 getIndexStart() const { return IndexStart; }
	u32 getIndexEnd() const { return IndexEnd; }
	u32 getIndexEndStorage() const { return IndexEndStorage; }

	//! Moves the segment: the end and the storage end keep their distance to the start.
	void setVertexStart(u16 start)
	{
		VertexEnd = static_cast<u16>(start + (VertexEnd - VertexStart));
		VertexEndStorage = static_cast<u16>(start + (VertexEndStorage - VertexStart));
		VertexStart = start;
	}
	void setIndexStart(u32 start)
	{
		IndexEnd = start + (IndexEnd - IndexStart);
		IndexEndStorage = start + (IndexEndStorage - IndexStart);
		IndexStart = start;
	}
	//! Set the end only.
	void setVertexEnd(u16 end) { VertexEnd = end; }
	void setIndexEnd(u32 end) { IndexEnd = end; }

	//! Rendering layer of the scene node that drew the segment.
	s16 RenderLayer = 0;
	u16 VertexStart;
	u16 VertexEnd;
	u16 VertexEndStorage;
	u32 IndexStart;
	u32 IndexEnd;
	u32 IndexEndStorage;
};
} // namespace scene
} // namespace zaz

#endif
