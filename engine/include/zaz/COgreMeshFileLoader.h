// zaz::scene::COgreMeshFileLoader: the loader of binary Ogre meshes and the material scripts beside them.
#ifndef ZAZ_C_OGRE_MESH_FILE_LOADER_H
#define ZAZ_C_OGRE_MESH_FILE_LOADER_H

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
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
class IMeshBuffer;
class SMesh;
class SOgreReader;

//! Reads a binary Ogre mesh (serializer versions 1.30 and 1.40, either byte order) into a static mesh of
//! one buffer per submesh, with the first pass of the material its submesh names in the script beside
//! the file. Ogre is right-handed: positions and normals are read with X negated and each triangle's
//! corners reversed, the left-handed frame every model loader gives, which the scene manager turns back.
//! Every chunk stays inside its parent and the file; data that names a vertex or float the file does not
//! hold is left out.
class COgreMeshFileLoader : public IMeshLoader
{
public:
	//! The file system is grabbed; the driver is not (the scene manager that owns the loader holds it).
	//! Either may be null: then no script or no texture is read.
	COgreMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver);
	~COgreMeshFileLoader() override;
	COgreMeshFileLoader(const COgreMeshFileLoader&) = delete;
	COgreMeshFileLoader& operator=(const COgreMeshFileLoader&) = delete;

	//! True when the name contains ".mesh".
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The mesh (owned by the caller), or null for a file without the mesh header.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! One pass of a material script; only a material's first pass reaches a buffer, and of it only the
	//! material and the texture file name.
	struct OgrePass
	{
		video::SMaterial Material;
		core::stringc TextureFileName;
		core::stringc TextureAlias;
		//! The second, third and fourth values of the "texture" line, empty where the line has none.
		core::stringc TextureType, TextureMipMaps, TextureAlpha;
		//! Set for a colour given as "vertexcolour".
		bool AmbientVertexColor = false, DiffuseVertexColor = false, SpecularVertexColor = false,
		     EmissiveVertexColor = false;
		bool ColourWrite = true;
		u32 MaxLights = 8;
		f32 PointSize = 1.f;
		bool PointSprites = false;
		u32 PointSizeMin = 0, PointSizeMax = 0;
	};
	struct OgreTechnique
	{
		core::stringc Name;
		std::vector<OgrePass> Passes;
	};
	struct OgreMaterial
	{
		core::stringc Name;
		bool ReceiveShadows = true;
		bool TransparencyCastsShadows = false;
		std::vector<OgreTechnique> Techniques;
	};
	//! The materials of every script read since the loader was made, in reading order.
	const std::vector<OgreMaterial>& materials() const { return Materials; }

private:
	struct OgreVertexElement
	{
		u16 Source = 0, Type = 0, Semantic = 0, Offset = 0, Index = 0; // Offset in floats
	};
	struct OgreVertexBuffer
	{
		u16 BindIndex = 0;
		u16 VertexSize = 0; // in floats
		std::vector<f32> Data;
	};
	struct OgreGeometry
	{
		u32 NumVertex = 0;
		std::vector<OgreVertexElement> Elements;
		std::vector<OgreVertexBuffer> Buffers;
		u32 TextureSets = 0;
	};
	//! A texture alias of a submesh: kept as read, no material uses it.
	struct OgreTextureAlias
	{
		core::stringc AliasName;
		core::stringc TextureName;
	};
	struct OgreSubMesh
	{
		core::stringc Material;
		bool SharedVertices = false;
		std::vector<u32> Indices;
		OgreGeometry Geometry;
		//! The operation chunk's value, sign-extended; every submesh is built as a triangle list.
		s32 Operation = 0;
		std::vector<OgreTextureAlias> TextureAliases;
		bool Indices32Bit = false;
	};
	struct OgreMesh
	{
		//! Read, not used: the mesh is built static.
		bool SkeletalAnimation = false;
		OgreGeometry Geometry;
		std::vector<OgreSubMesh> SubMeshes;
		//! The bounds chunk as stored, read and not used.
		core::vector3df BBoxMinEdge, BBoxMaxEdge;
		f32 BBoxRadius = 0.f;
	};

	void readMesh(SOgreReader& chunk, OgreMesh& mesh);
	void readSubMesh(SOgreReader& chunk, OgreSubMesh& subMesh);
	void readGeometry(SOgreReader& chunk, OgreGeometry& geometry);
	//! A buffer of S3DVertex for geometry of fewer than two texture-coordinate sets.
	IMeshBuffer* composeMeshBuffer(const OgreSubMesh& subMesh, const OgreGeometry& geometry) const;
	//! A buffer of S3DVertex2TCoords, the second set in TCoords2, for geometry of two sets or more.
	IMeshBuffer* composeMeshBufferLightMap(const OgreSubMesh& subMesh, const OgreGeometry& geometry) const;
	template <class TBuffer>
	IMeshBuffer* fillMeshBuffer(TBuffer* buffer, const OgreSubMesh& subMesh, const OgreGeometry& geometry) const;

	// ---- material scripts
	void loadMaterials(const core::stringc& meshFileName);
	void composeMeshBufferMaterial(IMeshBuffer* buffer, const core::stringc& name) const;
	//! The first material of the name with a pass: the current script's first, then the earlier ones'.
	const OgreMaterial* findMaterial(const core::stringc& name) const;

	io::IFileSystem* FileSystem;
	video::IVideoDriver* Driver;
	core::stringc Folder;
	std::vector<OgreMaterial> Materials;
	//! Where the materials of the script read with the current mesh begin in Materials.
	size_t ScriptMaterials = 0;
	//! Set by a chunk id that ends reading of the whole file.
	bool Stopped = false;
};
} // namespace scene
} // namespace zaz

#endif
