// zaz::scene::IMeshCache: the store of loaded meshes under their file names.
#ifndef ZAZ_I_MESH_CACHE_H
#define ZAZ_I_MESH_CACHE_H

#include "IAnimatedMesh.h"

namespace zaz
{
namespace scene
{
//! The cache holds one reference on every mesh it stores; none of the getters grabs what it returns.
//! Indices are positions in the cache and change when entries are sorted or removed.
class IMeshCache : public virtual IReferenceCounted
{
public:
	//! Files mesh under filename with 'A'..'Z' lowered; no check for an existing entry.
	virtual void addMesh(const c8* filename, IAnimatedMesh* mesh) = 0;
	//! Removes the first entry holding mesh (or, for an IMesh, whose frame 0 is mesh) and drops it.
	virtual void removeMesh(const IAnimatedMesh* mesh) = 0;
	virtual void removeMesh(const IMesh* mesh) = 0;
	virtual u32 getMeshCount() const = 0;
	//! Index of the first entry holding mesh, or -1.
	virtual s32 getMeshIndex(const IAnimatedMesh* mesh) const = 0;
	virtual s32 getMeshIndex(const IMesh* mesh) const = 0;
	//! Null when index is not below the count.
	virtual IAnimatedMesh* getMeshByIndex(u32 index) = 0;
	//! The mesh filed under filename, compared with 'A'..'Z' lowered; null when there is none.
	virtual IAnimatedMesh* getMeshByFilename(const c8* filename) = 0;
	//! The entry's name, valid until it is renamed or removed; null when there is no such entry.
	virtual const c8* getMeshFilename(u32 index) const = 0;
	virtual const c8* getMeshFilename(const IAnimatedMesh* mesh) const = 0;
	virtual const c8* getMeshFilename(const IMesh* mesh) const = 0;
	//! Renames an entry to filename exactly as given; false when there is no such entry.
	virtual bool setMeshFilename(u32 index, const c8* filename) = 0;
	virtual bool setMeshFilename(const IAnimatedMesh* mesh, const c8* filename) = 0;
	virtual bool setMeshFilename(const IMesh* mesh, const c8* filename) = 0;
	virtual bool isMeshLoaded(const c8* filename) = 0;
	//! Drops every mesh and empties the cache.
	virtual void clear() = 0;
	//! Drops and removes every mesh that only the cache still holds.
	virtual void clearUnusedMeshes() = 0;
};
} // namespace scene
} // namespace zaz

#endif
