// zaz::scene::C3DSMeshFileLoader: the loader of 3DS chunk files into one static mesh with a buffer per material.
#ifndef ZAZ_C_3DS_MESH_FILE_LOADER_H
#define ZAZ_C_3DS_MESH_FILE_LOADER_H

#include "IMeshLoader.h"
#include "SMaterial.h"
#include "zazString.h"

#include <vector>

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class ISceneManager;
class SBinaryCursor;
class SMesh;

//! Reads a 3DS file into an EAMT_3DS mesh of one frame. The file's Z-up axes become the left-handed
//! Y-up frame of the other model loaders (its y and z exchanged, every triangle's corners reversed); the
//! scene manager turns that into the engine's frame. Faces never share vertices: each gets its own flat
//! normal. Every chunk walk stays inside its parent and the file, and a chunk too short for its own header
//! ends the walk it is in, so damaged files give a partial mesh or null and never loop.
class C3DSMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager is not grabbed (it owns the loader); the file system is. Either may be null:
	//! then no texture is looked up.
	C3DSMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);
	~C3DSMeshFileLoader() override;
	C3DSMeshFileLoader(const C3DSMeshFileLoader&) = delete;
	C3DSMeshFileLoader& operator=(const C3DSMeshFileLoader&) = delete;

	//! True when the name contains ".3ds" or ".3DS".
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The mesh (owned by the caller), or null when the file does not start with the main chunk.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! One material record of the file, with the texture file names of its five map slots.
	struct SCurrentMaterial
	{
		video::SMaterial Material;
		core::stringc Name;
		core::stringc Filename[5];
		f32 Strength[5] = {0, 0, 0, 0, 0};
	};
	//! The materials of the last file read, in file order.
	const std::vector<SCurrentMaterial>& materials() const { return Materials; }

private:
	struct SMaterialGroup
	{
		core::stringc MaterialName;
		std::vector<u16> Faces;
	};
	//! The geometry of one named object while it is read.
	struct SObject
	{
		std::vector<f32> Vertices; // x, y, z per vertex
		std::vector<u16> Indices;  // three corners and a flags word per face
		std::vector<f32> TCoords;  // u, v per vertex
		std::vector<SMaterialGroup> Groups;
		u32 vertexCount() const { return static_cast<u32>(Vertices.size() / 3); }
		u32 faceCount() const { return static_cast<u32>(Indices.size() / 4); }
		u32 tcoordCount() const { return static_cast<u32>(TCoords.size() / 2); }
	};

	void readChunks(SBinaryCursor& parent, u32 depth);
	void readMaterial(SBinaryCursor& parent, SCurrentMaterial& material, s32& openSlot, u32 depth);
	void readObject(SBinaryCursor& parent, SObject& object, u32 depth);
	void readMaterialGroup(SBinaryCursor& chunk, SObject& object);
	void composeObject(const SObject& object);
	void loadMaterials();
	video::ITexture* findTexture(const core::stringc& name);
	void addObjectFaces(const SObject& object, const SMaterialGroup& group, u32 record, u32 vertexLimit);
	void finishBuffers();

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	std::vector<SCurrentMaterial> Materials;
	//! For each material record, the place in the mesh of the buffer its faces go to now.
	std::vector<u32> RecordBuffers;
	core::stringc ModelFileName;
	SMesh* Mesh = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
