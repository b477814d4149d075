// zaz::scene::CMeshCache: meshes filed by name in an array sorted lazily for binary search.
#ifndef ZAZ_C_MESH_CACHE_H
#define ZAZ_C_MESH_CACHE_H

#include "IMeshCache.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
//! Additions only append; the first lookup by name after them sorts the array once. Lookups by mesh
//! or index walk the array.
class CMeshCache : public IMeshCache
{
public:
	//! Drops every mesh, as clear does.
	~CMeshCache() override;

	void addMesh(const c8* filename, IAnimatedMesh* mesh) override;
	void removeMesh(const IAnimatedMesh* mesh) override;
	void removeMesh(const IMesh* mesh) override;
	u32 getMeshCount() const override { return Meshes.size(); }
	s32 getMeshIndex(const IAnimatedMesh* mesh) const override;
	s32 getMeshIndex(const IMesh* mesh) const override;
	IAnimatedMesh* getMeshByIndex(u32 index) override;
	IAnimatedMesh* getMeshByFilename(const c8* filename) override;
	const c8* getMeshFilename(u32 index) const override;
	const c8* getMeshFilename(const IAnimatedMesh* mesh) const override;
	const c8* getMeshFilename(const IMesh* mesh) const override;
	bool setMeshFilename(u32 index, const c8* filename) override;
	bool setMeshFilename(const IAnimatedMesh* mesh, const c8* filename) override;
	bool setMeshFilename(const IMesh* mesh, const c8* filename) override;
	bool isMeshLoaded(const c8* filename) override;
	void clear() override;
	void clearUnusedMeshes() override;

	struct MeshEntry
	{
		//! Lowered by addMesh, kept as given by the renaming operations.
		core::stringc Name;
		IAnimatedMesh* Mesh;

		bool operator<(const MeshEntry& other) const { return Name < other.Name; }
	};

	core::array<MeshEntry> Meshes;

private:
	void removeEntry(s32 index);
	//! Frame 0 at full detail, as the IMesh forms compare it.
	static const IMesh* firstFrameOf(IAnimatedMesh* mesh) { return mesh->getMesh(0, 255, -1, -1); }
};
} // namespace scene
} // namespace zaz

#endif
