// zaz::scene::CMeshCache: filing, finding, renaming and releasing cached meshes.
#include "CMeshCache.h"


namespace zaz
{
namespace scene
{
namespace
{
// Adding and lookup by name both lower the name here, so "Tree.MD2" and "tree.md2" meet in the
// same entry.
core::stringc loweredName(const c8* filename)
{
	core::stringc name(filename);
	name.make_lower();
	return name;
}
} // namespace

CMeshCache::~CMeshCache()
{
	clear();
}

// Takes one reference per entry, given back by removeEntry or clear. Duplicates are not checked:
// adding one mesh twice makes two entries with a reference each, and removeMesh then takes out
// just the first match.
void CMeshCache::addMesh(const c8* filename, IAnimatedMesh* mesh)
{
	// Callers add only meshes they have just loaded or built, never null.
	mesh->grab();
	MeshEntry entry;
	entry.Name = loweredName(filename);
	entry.Mesh = mesh;
	Meshes.push_back(entry);
}

// Accepts the -1 that getMeshIndex returns for a mesh that is not filed and does nothing then; any
// other index must be below Meshes.size().
void CMeshCache::removeEntry(s32 index)
{
	if (index < 0)
		return;
	Meshes[index].Mesh->drop();
	Meshes.erase(static_cast<u32>(index));
}

void CMeshCache::removeMesh(const IAnimatedMesh* mesh)
{
	if (mesh)
		removeEntry(getMeshIndex(mesh));
}

void CMeshCache::removeMesh(const IMesh* mesh)
{
	if (mesh)
		removeEntry(getMeshIndex(mesh));
}

s32 CMeshCache::getMeshIndex(const IAnimatedMesh* mesh) const
{
	for (u32 i = 0; i < Meshes.size(); ++i)
		if (Meshes[i].Mesh == mesh)
			return static_cast<s32>(i);
	return -1;
}

// Compares with what firstFrameOf gives for each entry, so a caller holding just that plain mesh
// can find its animated mesh.
s32 CMeshCache::getMeshIndex(const IMesh* mesh) const
{
	for (u32 i = 0; i < Meshes.size(); ++i)
		if (firstFrameOf(Meshes[i].Mesh) == mesh)
			return static_cast<s32>(i);
	return -1;
}

IAnimatedMesh* CMeshCache::getMeshByIndex(u32 index)
{
	return index < Meshes.size() ? Meshes[index].Mesh : nullptr;
}

IAnimatedMesh* CMeshCache::getMeshByFilename(const c8* filename)
{
	MeshEntry key;
	key.Name = loweredName(filename);
	key.Mesh = nullptr;
	const s32 index = Meshes.binary_search(key);
	return index < 0 ? nullptr : Meshes[index].Mesh;
}

const c8* CMeshCache::getMeshFilename(u32 index) const
{
	return index < Meshes.size() ? Meshes[index].Name.c_str() : nullptr;
}

const c8* CMeshCache::getMeshFilename(const IAnimatedMesh* mesh) const
{
	const s32 index = getMeshIndex(mesh);
	return index < 0 ? nullptr : Meshes[index].Name.c_str();
}

const c8* CMeshCache::getMeshFilename(const IMesh* mesh) const
{
	const s32 index = getMeshIndex(mesh);
	return index < 0 ? nullptr : Meshes[index].Name.c_str();
}

// Sorting may move entries, so an index taken before a rename may name another mesh afterwards.
bool CMeshCache::setMeshFilename(u32 index, const c8* filename)
{
	if (index >= Meshes.size())
		return false;
	Meshes[index].Name = filename;
	// Lookups by name search the sorted array, so the new name is put in its place at once.
	Meshes.set_sorted(false);
	Meshes.sort();
	return true;
}

bool CMeshCache::setMeshFilename(const IAnimatedMesh* mesh, const c8* filename)
{
	const s32 index = getMeshIndex(mesh);
	return index >= 0 && setMeshFilename(static_cast<u32>(index), filename);
}

bool CMeshCache::setMeshFilename(const IMesh* mesh, const c8* filename)
{
	const s32 index = getMeshIndex(mesh);
	return index >= 0 && setMeshFilename(static_cast<u32>(index), filename);
}

bool CMeshCache::isMeshLoaded(const c8* filename)
{
	return getMeshByFilename(filename) != nullptr;
}

void CMeshCache::clear()
{
	for (u32 i = 0; i < Meshes.size(); ++i)
		Meshes[i].Mesh->drop();
	Meshes.clear();
}

void CMeshCache::clearUnusedMeshes()
{
	u32 i = 0;
	while (i < Meshes.size())
	{
		// A count of 1 means the cache holds the last reference. After a removal i stays put,
		// because the next entry has moved into that slot: with counts 1, 1, 2 the first two go at
		// i = 0 and the third stays.
		if (Meshes[i].Mesh->getReferenceCount() == 1)
			removeEntry(static_cast<s32>(i));
		else
			++i;
	}
}
} // namespace scene
} // namespace zaz
