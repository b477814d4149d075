// zaz::scene::CTriangleSelector: the triangles of a mesh, kept in the node's object space and handed out transformed.
#ifndef ZAZ_C_TRIANGLE_SELECTOR_H
#define ZAZ_C_TRIANGLE_SELECTOR_H

#include "ITriangleSelector.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
class IMesh;
class IMeshBuffer;
class ISceneNode;

//! The mesh is copied at construction (later changes to it are not seen); the node's absolute
//! transformation is read on every query. The node is not grabbed: a selector must not be queried after
//! its node is gone.
class CTriangleSelector : public ITriangleSelector
{
public:
	//! Copies every triangle of mesh, the vertex order of each reversed (see appendMeshTriangles).
	CTriangleSelector(const IMesh* mesh, const ISceneNode* node);
	//! An empty selector for node; subclasses fill the list.
	explicit CTriangleSelector(const ISceneNode* node);
	//! An empty selector for node: the box is not used.
	CTriangleSelector(const core::aabbox3df& box, const ISceneNode* node);

	s32 getTriangleCount() const override { return s32(Triangles.size()); }
	//! The first triangles of the list, as many as fit, transformed by transform × the node's transformation.
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::matrix4* transform = nullptr) const override;
	//! The box and line queries answer with every triangle, through the all-triangles query.
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::line3df& line, const core::matrix4* transform = nullptr) const override;

protected:
	//! transform (or the identity) multiplied on the right by the node's absolute transformation.
	core::matrix4 getQueryTransformation(const core::matrix4* transform) const;
	static core::triangle3df transformed(const core::triangle3df& triangle, const core::matrix4& m);

	const ISceneNode* SceneNode;
	core::array<core::triangle3df> Triangles;

private:
	void appendMeshTriangles(const IMesh* mesh);
	void appendBufferTriangles(const IMeshBuffer* buffer);
};
} // namespace scene
} // namespace zaz

#endif
