// zaz::OctTree<T>: a static oct tree over the triangles of a mesh's buffers, queried by view frustum.
#ifndef ZAZ_OCT_TREE_H
#define ZAZ_OCT_TREE_H

#include "SViewFrustum.h"
#include "aabbox3d.h"
#include "zazArray.h"

#include <cstring>

namespace zaz
{
//! T is S3DVertex, S3DVertex2TCoords or S3DVertexTangents; only its position is read. The tree keeps
//! indices into the chunks it was built from, which stay alive and unchanged while it is used. Every
//! triangle is stored at exactly one node, so a chunk's results never pass its own index count.
template <class T>
class OctTree
{
public:
	//! The copy of one mesh buffer: a triangle list whose indices lie below the vertex count.
	struct SMeshChunk
	{
		core::array<T> vertices;
		core::array<u16> indices;
		s32 materialIndex = 0;
	};

	//! The triangles of one chunk stored at one node.
	struct SIndexChunk
	{
		core::array<u16> indices;
		s32 materialIndex = 0;
	};

	//! A query's result for one chunk: usedCount indices in a block of capacity (the chunk's index count).
	struct SIndexData
	{
		u16* indices = nullptr;
		s32 usedCount = 0;
		s32 capacity = 0;
	};

	// Intended: crash: at large coordinates rounding could keep a triangle set fitting one cell after another, splitting until the stack overflowed; splitting stops this deep.
	static constexpr u32 MAX_DEPTH = 32;
	//! A box is empty when each side is at most this long.
	static constexpr f32 EMPTY_EXTENT = 1e-6f;

	class OctTreeNode
	{
	public:
		//! Builds the node and its subtree from given (taken over: kept or deleted), counting every node built.
		OctTreeNode(u32& nodeCount, const core::array<SMeshChunk>& chunks, core::array<SIndexChunk>* given,
		            s32 minimalPolysPerNode, u32 depth = 0);
		~OctTreeNode();
		OctTreeNode(const OctTreeNode&) = delete;
		OctTreeNode& operator=(const OctTreeNode&) = delete;

		//! Appends the triangles of every node of the subtree that the frustum's planes do not cull to the
		//! per-chunk results, node by node in pre-order, children in corner order.
		void getPolys(const scene::SViewFrustum& frustum, SIndexData* results) const;
		//! Appends the box of every node reached through nodes whose box meets query (touching counts).
		void getBoundingBoxes(const core::aabbox3df& query, core::array<const core::aabbox3df*>& boxes) const;

		core::aabbox3df box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
		//! One per chunk; null for a node built without triangles.
		core::array<SIndexChunk>* indexChunks = nullptr;
		OctTreeNode* children[8] = {};

	private:
		//! Corner k has the maximum X when bit 2 is set, Z when bit 1 is, Y when bit 0 is.
		void getCorners(core::vector3df corners[8]) const;
		void split(u32& nodeCount, const core::array<SMeshChunk>& chunks, core::array<SIndexChunk>& given,
		           s32 minimalPolysPerNode, u32 depth);
	};

	OctTree(const core::array<SMeshChunk>& chunks, s32 minimalPolysPerNode = 128);
	~OctTree();
	OctTree(const OctTree&) = delete;
	OctTree& operator=(const OctTree&) = delete;

	//! Empties every result, then fills them for frustum.
	void calculatePolys(const scene::SViewFrustum& frustum);

	OctTreeNode* rootNode = nullptr;
	SIndexData* indexResults = nullptr;
	u32 indexResultCount = 0;
	u32 nodeCount = 0;
};

template <class T>
OctTree<T>::OctTree(const core::array<SMeshChunk>& chunks, s32 minimalPolysPerNode)
{
	indexResultCount = chunks.size();
	indexResults = new SIndexData[indexResultCount];
	core::array<SIndexChunk>* all = new core::array<SIndexChunk>();
	all->reallocate(chunks.size());
	for (u32 i = 0; i < chunks.size(); ++i)
	{
		indexResults[i].capacity = s32(chunks[i].indices.size());
		indexResults[i].indices = new u16[chunks[i].indices.size() ? chunks[i].indices.size() : 1];
		SIndexChunk chunk;
		chunk.indices = chunks[i].indices;
		chunk.materialIndex = chunks[i].materialIndex;
		all->push_back(chunk);
	}
	nodeCount = 0;
	rootNode = new OctTreeNode(nodeCount, chunks, all, minimalPolysPerNode);
}

template <class T>
OctTree<T>::~OctTree()
{
	for (u32 i = 0; i < indexResultCount; ++i)
		delete[] indexResults[i].indices;
	delete[] indexResults;
	delete rootNode;
}

template <class T>
void OctTree<T>::calculatePolys(const scene::SViewFrustum& frustum)
{
	for (u32 i = 0; i < indexResultCount; ++i)
		indexResults[i].usedCount = 0;
	rootNode->getPolys(frustum, indexResults);
}

template <class T>
OctTree<T>::OctTreeNode::OctTreeNode(u32& nodeCount, const core::array<SMeshChunk>& chunks,
                                     core::array<SIndexChunk>* given, s32 minimalPolysPerNode, u32 depth)
{
	++nodeCount;
	u32 first = 0;
	while (given && first < given->size() && (*given)[first].indices.empty())
		++first;
	if (!given || first == given->size())
	{
		delete given;
		return;
	}
	box.reset(chunks[first].vertices[(*given)[first].indices[0]].Pos);
	s32 total = 0;
	for (u32 i = 0; i < given->size(); ++i)
	{
		const core::array<u16>& indices = (*given)[i].indices;
		for (u32 k = 0; k < indices.size(); ++k)
			box.addInternalPoint(chunks[i].vertices[indices[k]].Pos);
		total += s32(indices.size());
	}
	const core::vector3df extent = box.MaxEdge - box.MinEdge;
	const bool empty = extent.X <= EMPTY_EXTENT && extent.Y <= EMPTY_EXTENT && extent.Z <= EMPTY_EXTENT;
	if (minimalPolysPerNode < total && !empty && depth < MAX_DEPTH)
		split(nodeCount, chunks, *given, minimalPolysPerNode, depth);
	indexChunks = given;
}

template <class T>
OctTree<T>::OctTreeNode::~OctTreeNode()
{
	delete indexChunks;
	for (OctTreeNode* child : children)
		delete child;
}

template <class T>
void OctTree<T>::OctTreeNode::getCorners(core::vector3df corners[8]) const
{
	// Halves first: the sum of two huge coordinates would overflow.
	const core::vector3df c = box.MinEdge * 0.5f + box.MaxEdge * 0.5f;
	const core::vector3df h = c - box.MaxEdge;
	for (u32 k = 0; k < 8; ++k)
		corners[k] = core::vector3df(k & 4 ? c.X - h.X : c.X + h.X, k & 1 ? c.Y - h.Y : c.Y + h.Y,
		                             k & 2 ? c.Z - h.Z : c.Z + h.Z);
}

template <class T>
void OctTree<T>::OctTreeNode::split(u32& nodeCount, const core::array<SMeshChunk>& chunks,
                                    core::array<SIndexChunk>& given, s32 minimalPolysPerNode, u32 depth)
{
	core::vector3df corners[8];
	getCorners(corners);
	const core::vector3df centre = box.MinEdge * 0.5f + box.MaxEdge * 0.5f;
	core::array<u16> keep;
	for (u32 k = 0; k < 8; ++k)
	{
		core::aabbox3df cell(centre, centre);
		cell.addInternalPoint(corners[k]);
		auto inside = [&cell](const core::vector3df& p) {
			return p.X >= cell.MinEdge.X && p.X <= cell.MaxEdge.X && p.Y >= cell.MinEdge.Y && p.Y <= cell.MaxEdge.Y &&
			       p.Z >= cell.MinEdge.Z && p.Z <= cell.MaxEdge.Z;
		};
		core::array<SIndexChunk>* taken = new core::array<SIndexChunk>();
		taken->reallocate(given.size());
		bool any = false;
		for (u32 i = 0; i < given.size(); ++i)
		{
			SIndexChunk part;
			part.materialIndex = given[i].materialIndex;
			core::array<u16>& indices = given[i].indices;
			const core::array<T>& vertices = chunks[i].vertices;
			for (u32 t = 0; t + 2 < indices.size(); t += 3)
			{
				const u16 a = indices[t], b = indices[t + 1], c = indices[t + 2];
				core::array<u16>& to =
				    inside(vertices[a].Pos) && inside(vertices[b].Pos) && inside(vertices[c].Pos) ? part.indices : keep;
				to.push_back(a);
				to.push_back(b);
				to.push_back(c);
			}
			any = any || !part.indices.empty();
			indices.set_used(0);
			for (u32 t = 0; t < keep.size(); ++t)
				indices.push_back(keep[t]);
			keep.set_used(0);
			taken->push_back(part);
		}
		if (any)
			children[k] = new OctTreeNode(nodeCount, chunks, taken, minimalPolysPerNode, depth + 1);
		else
			delete taken;
	}
}

template <class T>
void OctTree<T>::OctTreeNode::getPolys(const scene::SViewFrustum& frustum, SIndexData* results) const
{
	core::vector3df corners[8];
	getCorners(corners);
	for (const core::plane3df& plane : frustum.planes)
	{
		bool allInFront = true;
		for (u32 k = 0; k < 8 && allInFront; ++k)
			allInFront = plane.Normal.dotProduct(corners[k]) + plane.D > EMPTY_EXTENT;
		if (allInFront)
			return;
	}
	if (indexChunks)
		for (u32 i = 0; i < indexChunks->size(); ++i)
		{
			const core::array<u16>& indices = (*indexChunks)[i].indices;
			if (indices.empty())
				continue;
			SIndexData& result = results[i];
			std::memcpy(result.indices + result.usedCount, indices.const_pointer(), indices.size() * sizeof(u16));
			result.usedCount += s32(indices.size());
		}
	for (const OctTreeNode* child : children)
		if (child)
			child->getPolys(frustum, results);
}

template <class T>
void OctTree<T>::OctTreeNode::getBoundingBoxes(const core::aabbox3df& query,
                                               core::array<const core::aabbox3df*>& boxes) const
{
	if (box.MinEdge.X > query.MaxEdge.X || box.MinEdge.Y > query.MaxEdge.Y || box.MinEdge.Z > query.MaxEdge.Z ||
	    box.MaxEdge.X < query.MinEdge.X || box.MaxEdge.Y < query.MinEdge.Y || box.MaxEdge.Z < query.MinEdge.Z)
		return;
	boxes.push_back(&box);
	for (const OctTreeNode* child : children)
		if (child)
			child->getBoundingBoxes(query, boxes);
}
} // namespace zaz

#endif
