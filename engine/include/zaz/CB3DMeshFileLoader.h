// zaz::scene::CB3DMeshFileLoader: the loader of B3D chunk files into a skinned mesh.
#ifndef ZAZ_C_B3D_MESH_FILE_LOADER_H
#define ZAZ_C_B3D_MESH_FILE_LOADER_H

#include "IMeshLoader.h"
#include "ISkinnedMesh.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "zazString.h"

#include <vector>

namespace zaz
{
namespace scene
{
class CSkinnedMesh;
class ISceneManager;
class SBinaryCursor;
struct SSkinMeshBuffer;

//! Reads a B3D file into a skinned mesh: a joint per node (nested as the nodes are), a buffer per
//! triangle list, weights from bone chunks, keys from key chunks, materials from brushes and textures.
//! The file's left-handed frame is kept: the scene manager turns the mesh into the engine's. Every
//! chunk ends at its parent's end and the file's; ids naming no brush, texture or vertex are refused
//! without reading outside a table, and a buffer that would need indices past 16 bits fails the load.
class CB3DMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager (not grabbed) gives the video driver for textures; it may be null.
	explicit CB3DMeshFileLoader(ISceneManager* sceneManager);
	~CB3DMeshFileLoader() override;
	CB3DMeshFileLoader(const CB3DMeshFileLoader&) = delete;
	CB3DMeshFileLoader& operator=(const CB3DMeshFileLoader&) = delete;

	//! True when the name contains ".b3d".
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The finalised skinned mesh (owned by the caller), or null.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	struct STexture
	{
		core::stringc Name;
		s32 Flags = 0;
		s32 Blend = 0;
		f32 ScaleX = 1.f;
		f32 ScaleY = 1.f;
	};
	struct SBrush
	{
		video::SMaterial Material;
		f32 Red = 1.f, Green = 1.f, Blue = 1.f, Alpha = 1.f;
		f32 Shininess = 0.f;
		s32 Fx = 0;
		//! The texture ids the brush gives, up to four.
		u32 TextureCount = 0;
		//! Places in the texture table; -1 for none.
		s32 Textures[4] = {-1, -1, -1, -1};
	};

	bool load(SBinaryCursor& file);
	bool readChunkNODE(SBinaryCursor& chunk, ISkinnedMesh::SJoint* parent, u32 depth);
	bool readChunkMESH(SBinaryCursor& chunk, ISkinnedMesh::SJoint* joint);
	bool readChunkVRTS(SBinaryCursor& chunk, const ISkinnedMesh::SJoint* joint, bool& normalsPresent);
	bool readChunkTRIS(SBinaryCursor& chunk, SSkinMeshBuffer* buffer, u32 bufferIndex, s64 firstVertex);
	void computeNormals(SSkinMeshBuffer* buffer, u32 firstVertex);
	void readChunkBONE(SBinaryCursor& chunk, ISkinnedMesh::SJoint* joint);
	void readChunkKEYS(SBinaryCursor& chunk, ISkinnedMesh::SJoint* joint);
	void readChunkTEXS(SBinaryCursor& chunk);
	void readChunkBRUS(SBinaryCursor& chunk);
	void chooseMaterial(SBrush& brush) const;
	void loadTextures(SBrush& brush);
	const STexture* texture(s32 place) const;
	//! The brush an id names, or null for -1 and for ids past the table.
	SBrush* brush(s32 id);

	ISceneManager* SceneManager;
	CSkinnedMesh* Mesh = nullptr;
	core::stringc FileName;
	std::vector<SBrush> Brushes;
	std::vector<STexture> Textures;
	std::vector<video::S3DVertex2TCoords> Vertices;
	//! Per vertex: its index in the buffer holding it, and that buffer's place; -1 while none does.
	std::vector<s32> BufferIndexLinks;
	std::vector<s32> BufferLinks;
	bool TooManyTexturesWarning = true;
};
} // namespace scene
} // namespace zaz

#endif
