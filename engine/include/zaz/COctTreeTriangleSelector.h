// zaz::scene::COctTreeTriangleSelector: a mesh selector that sorts its triangles into an oct tree for box and line queries.
#ifndef ZAZ_C_OCT_TREE_TRIANGLE_SELECTOR_H
#define ZAZ_C_OCT_TREE_TRIANGLE_SELECTOR_H

#include "CTriangleSelector.h"

namespace zaz
{
namespace scene
{
//! Keeps the flat list of CTriangleSelector for the all-triangles query and a tree, in object space, for
//! the box and line queries, which return the triangles of every tree node near the query.
class COctTreeTriangleSelector : public CTriangleSelector
{
public:
	//! A node is split while it holds more than minimalPolysPerNode triangles.
	COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node, s32 minimalPolysPerNode);
	~COctTreeTriangleSelector() override;

	COctTreeTriangleSelector(const COctTreeTriangleSelector&) = delete;
	COctTreeTriangleSelector& operator=(const COctTreeTriangleSelector&) = delete;

	using CTriangleSelector::getTriangles;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::line3df& line, const core::matrix4* transform = nullptr) const override;

	//! Tree nodes made by the build (octants that received nothing are not made).
	s32 getNodeCount() const { return NodeCount; }

private:
	struct SOctTreeNode
	{
		SOctTreeNode();
		~SOctTreeNode();

		//! The triangles lying in this node and in none of its children.
		core::array<core::triangle3df> Triangles;
		SOctTreeNode* Child[8];
		//! Bounds of every vertex the node held before it was split.
		core::aabbox3df Box;
	};

	//! Splits node into octants; parentBox is the box of the node it came from (null for the root).
	void constructOctTree(SOctTreeNode* node, const core::aabbox3df* parentBox);
	//! What a query writes: the room, the transformation to world space and the count written so far.
	struct SQuery
	{
		core::triangle3df* Out;
		s32 Capacity;
		s32 Written;
		core::matrix4 Transform;
	};
	void getTrianglesFromOctTree(const SOctTreeNode* node, SQuery& query, const core::aabbox3df& box) const;
	void getTrianglesFromOctTree(const SOctTreeNode* node, SQuery& query, const core::line3df& line,
	                             const core::aabbox3df& lineBounds) const;

	SOctTreeNode* Root = nullptr;
	s32 NodeCount = 0;
	s32 MinimalPolysPerNode;
};
} // namespace scene
} // namespace zaz

#endif
