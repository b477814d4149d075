// The oct-tree selector: building the tree and the box and line queries over it.
#include "COctTreeTriangleSelector.h"
#include "collisionGeometry.h"

#include "ISceneNode.h"
#include "osPrinter.h"
#include "osTimer.h"

#include <cstdio>

namespace zaz
{
namespace scene
{
namespace
{
//! A box whose corners coincide within this on every axis cannot be divided.
constexpr f32 EmptyBoxTolerance = 0.000001f;

// One axis above the tolerance is enough, so a flat floor with no height can still be divided.
bool canBeDivided(const core::aabbox3df& box)
{
	const core::vector3df e = box.getExtent();
	return e.X > EmptyBoxTolerance || e.Y > EmptyBoxTolerance || e.Z > EmptyBoxTolerance;
}

bool sameBox(const core::aabbox3df& a, const core::aabbox3df& b)
{
	return a.MinEdge == b.MinEdge && a.MaxEdge == b.MaxEdge;
}

// The array must not be empty, because the box starts from its first vertex. Starting there keeps
// the origin out of the bounds when no triangle reaches it.
core::aabbox3df boundsOfTriangles(const core::array<core::triangle3df>& triangles)
{
	core::aabbox3df box(triangles[0].pointA);
	for (u32 i = 0; i < triangles.size(); ++i)
	{
		box.addInternalPoint(triangles[i].pointA);
		box.addInternalPoint(triangles[i].pointB);
		box.addInternalPoint(triangles[i].pointC);
	}
	return box;
}
} // namespace

// Cleared pointers let the destructor and the tree walks treat an unused octant as null.
COctTreeTriangleSelector::SOctTreeNode::SOctTreeNode()
{
	for (SOctTreeNode*& child : Child)
		child = nullptr;
}

// A node owns its children, so deleting one frees its whole subtree.
COctTreeTriangleSelector::SOctTreeNode::~SOctTreeNode()
{
	for (SOctTreeNode* child : Child)
		delete child;
}

// The base class fills Triangles from the mesh. Without triangles no root is made, and both
// queries test for that.
COctTreeTriangleSelector::COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node, s32 minimalPolysPerNode)
    : CTriangleSelector(mesh, node), MinimalPolysPerNode(minimalPolysPerNode)
{
	if (Triangles.empty())
		return;
	const u32 start = os::Timer::getRealTime();
	Root = new SOctTreeNode();
	// The root works on a copy, because building the tree moves triangles out of a node's list
	// into its children.
	Root->Triangles = Triangles;
	constructOctTree(Root, nullptr);
	const u32 end = os::Timer::getRealTime();
	c8 message[128];
	std::snprintf(message, sizeof(message), "Needed %ums to create OctTreeTriangleSelector.(%d nodes, %u polys)",
	              end - start, NodeCount, Triangles.size());
	os::Printer::log(message, ELL_INFORMATION);
}

COctTreeTriangleSelector::~COctTreeTriangleSelector() { delete Root; }

// Each triangle ends up in exactly one node: the deepest one whose octant holds it whole, or the
// node where it straddles octants. In a box from 0 to 8 on every axis the middle is 4, so a
// triangle reaching from x = 3 to x = 5 stays at that node.
void COctTreeTriangleSelector::constructOctTree(SOctTreeNode* node, const core::aabbox3df* parentBox)
{
	++NodeCount;
	// Taken before any triangle is handed down, so the box also covers the whole subtree and a
	// query that misses it can skip all the children.
	node->Box = boundsOfTriangles(node->Triangles);
	// A box that did not shrink from its parent's cannot be divided any further.
	// Intended: crash: at coordinates so large that the middle rounds onto a corner, every split handed the same triangles down until the stack overflowed.
	const bool madeProgress = !parentBox || !sameBox(*parentBox, node->Box);
	if (!madeProgress || !canBeDivided(node->Box) || s32(node->Triangles.size()) <= MinimalPolysPerNode)
		return;

	const core::vector3df middle = node->Box.getCenter();
	core::vector3df corners[8];
	node->Box.getEdges(corners);
	core::array<core::triangle3df> kept;
	for (s32 octant = 0; octant < 8; ++octant)
	{
		// The octant's box spans from the middle to one corner of the node's box.
		core::aabbox3df octantBox(middle);
		octantBox.addInternalPoint(corners[octant]);
		SOctTreeNode* child = new SOctTreeNode();
		kept.set_used(0);
		for (u32 i = 0; i < node->Triangles.size(); ++i)
		{
			if (node->Triangles[i].isTotalInsideBox(octantBox))
				child->Triangles.push_back(node->Triangles[i]);
			else
				kept.push_back(node->Triangles[i]);
		}
		// Later octants see only what earlier ones left, so a triangle that fits two octants is
		// not stored twice.
		node->Triangles = kept;
		// An empty child must not be recursed into, as its bounds would be read from a first
		// triangle it does not have.
		if (child->Triangles.empty())
		{
			delete child;
			continue;
		}
		node->Child[octant] = child;
		constructOctTree(child, &node->Box);
	}
}

// The tree is kept in the mesh's own space, so the box is brought there first. Triangles are
// transformed only as they are written out.
void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::aabbox3df& box, const core::matrix4* transform) const
{
	core::aabbox3df objectBox(box);
	if (SceneNode)
		collision::worldToObject(SceneNode->getAbsoluteTransformation()).transformBoxEx(objectBox);
	SQuery query{triangles, arraySize, 0, getQueryTransformation(transform)};
	if (Root)
		getTrianglesFromOctTree(Root, query, objectBox);
	outTriangleCount = query.Written;
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::line3df& line, const core::matrix4* transform) const
{
	core::line3df objectLine(line);
	if (SceneNode)
	{
		const core::matrix4 toObject = collision::worldToObject(SceneNode->getAbsoluteTransformation());
		toObject.transformVect(objectLine.start);
		toObject.transformVect(objectLine.end);
	}
	SQuery query{triangles, arraySize, 0, getQueryTransformation(transform)};
	// The bounds come from the line after its ends were moved, so that they match the space of the
	// node boxes.
	if (Root)
		getTrianglesFromOctTree(Root, query, objectLine, collision::boundsOf(objectLine));
	outTriangleCount = query.Written;
}

// Writes the triangles of every node the box touches without testing them one by one, so the
// result may include some that lie outside the box.
void COctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, SQuery& query,
                                                       const core::aabbox3df& box) const
{
	if (!node->Box.intersectsWithBox(box))
		return;
	const s32 room = query.Capacity - query.Written;
	// Clips to the space left: 10 triangles with room for 3 give 3, and a zero or negative room
	// gives 0.
	const s32 count = s32(node->Triangles.size()) < room ? s32(node->Triangles.size()) : (room > 0 ? room : 0);
	for (s32 i = 0; i < count; ++i)
		query.Out[query.Written++] = transformed(node->Triangles[i], query.Transform);
	for (const SOctTreeNode* child : node->Child)
		if (child)
			getTrianglesFromOctTree(child, query, box);
}

void COctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, SQuery& query,
                                                       const core::line3df& line,
                                                       const core::aabbox3df& lineBounds) const
{
	// The bounds test is joined by a segment test, because a diagonal line's bounds can overlap a
	// box that the line itself passes by.
	if (!node->Box.intersectsWithBox(lineBounds) || collision::segmentMissesBox(node->Box, line))
		return;
	const s32 room = query.Capacity - query.Written;
	const s32 count = s32(node->Triangles.size()) < room ? s32(node->Triangles.size()) : (room > 0 ? room : 0);
	for (s32 i = 0; i < count; ++i)
		if (!collision::triangleOutsideBounds(node->Triangles[i], lineBounds))
			query.Out[query.Written++] = transformed(node->Triangles[i], query.Transform);
	for (const SOctTreeNode* child : node->Child)
		if (child)
			getTrianglesFromOctTree(child, query, line, lineBounds);
}
} // namespace scene
} // namespace zaz
