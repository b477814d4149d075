// zaz::scene::CQ3LevelMesh: a Quake 3 level (BSP version 46) read into meshes, with its shaders and entities.
#ifndef ZAZ_C_Q3_LEVEL_MESH_H
#define ZAZ_C_Q3_LEVEL_MESH_H

#include "CMeshBuffer.h"
#include "IQ3LevelMesh.h"
#include "S3DVertex.h"
#include "SMesh.h"

#include <vector>

namespace zaz
{
namespace io
{
class IFileSystem;
class IReadFile;
} // namespace io
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace scene
{
class ISceneManager;

//! Reads the parts of a level that drawing needs: textures, lightmaps, vertices, faces, mesh-vertex
//! indices, entity text and effect names. Positions exchange the file's y (forward) and z (up) and are
//! rounded to whole units; lightmaps become driver textures named "<level file name>.lightmap.<n>".
//! Faces whose texture names no shader are sorted by texture and lightmap into mesh 0; faces with a
//! shader, and billboards, are sorted by material into mesh 1. Curved patches are tessellated into
//! 8 segments a patch edge. Buffers hold at most 65536 vertices: a group that grows past that continues
//! in a further buffer with the same material.
class CQ3LevelMesh : public IQ3LevelMesh
{
public:
	//! Grabs the file system and the scene manager's video driver; neither is required. Reads
	//! "scripts/common.shader" when the file system has it.
	CQ3LevelMesh(io::IFileSystem* fileSystem, ISceneManager* manager);
	~CQ3LevelMesh() override;

	//! True when the level was read and built. False, with a log line, for a null file, a wrong header
	//! or version, a lump outside the file or a file cut short; the mesh then holds no level. Loading a
	//! second file replaces the first.
	bool loadFile(io::IReadFile* file);

	// IAnimatedMesh: one frame; getMesh(i) is mesh i of the three (null for any other index and before
	// loading); the level mesh itself holds no buffers.
	u32 getFrameCount() const override { return 1; }
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_BSP; }
	u32 getMeshBufferCount() const override { return 0; }
	IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
	IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	//! The box of mesh 0 (the zero box without it).
	const core::aabbox3df& getBoundingBox() const override;
	void setBoundingBox(const core::aabbox3df& box) override;
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

	//! Drops mesh index (0 to 2) and empties its slot.
	void releaseMesh(s32 index);

	const quake3::SShader* getShader(const c8* filename, bool fileLoad = true) override;
	const quake3::SShader* getShader(u32 index) const override;
	core::array<quake3::SShader>& getEntityList() override;

	typedef CMeshBuffer<video::S3DVertex2TCoords> SLevelBuffer;

	//! The vertex record of the file.
	struct tBSPVertex
	{
		f32 position[3];
		f32 textureCoord[2];
		f32 lightmapCoord[2];
		f32 normal[3];
		u8 color[4];
	};
	//! The fields of a face record that building reads.
	struct tBSPFace
	{
		s32 textureIndex;
		s32 type;
		s32 firstVertex;
		s32 vertexCount;
		s32 firstMeshVert;
		s32 meshVertCount;
		s32 lightmapIndex;
		s32 patchSize[2];
	};
	enum E_FACE_TYPE
	{
		EFT_POLYGON = 1,
		EFT_PATCH = 2,
		EFT_TRIANGLE_MESH = 3,
		EFT_BILLBOARD = 4
	};
	//! Bits a face's shader state carries above its shader id.
	enum E_SHADER_STATE_BIT
	{
		ESSB_AT_MOST_TWO_STAGES = 0x10000,
		ESSB_SOLID_STAGE = 0x20000
	};

	//! The vertex as the engine holds it: y and z exchanged, positions rounded, the normal of unit length,
	//! the colour four times as bright (at most 255) or white.
	static void copy(video::S3DVertex2TCoords* dest, const tBSPVertex* source, bool takeVertexColor);
	//! Sets material from the face's texture, lightmap and shader; returns the face's shader state
	//! (its shader id, -1 without texture, with E_SHADER_STATE_BIT flags).
	s32 setShaderMaterial(video::SMaterial& material, const tBSPFace& face) const;

	//! Segments a patch edge is divided into.
	static const s32 TessellationLevel = 8;
	//! 16-bit indices reach this many vertices of a buffer.
	static const u32 MaxBufferVertices = 65536;

	// The simpler builders, beside the ones loadFile uses: they work on the records of a loaded level and
	// leave its file's frame as it is (getMesh of the scene manager turns only what loadFile built).

	//! Rebuilds mesh 0 alone from the polygon and patch faces: one EMT_LIGHTMAP_M4 buffer per lightmap and
	//! texture pair (lightmap-major, "none" first in both), each triangle with vertices of its own,
	//! patches cut at thirds; no shaders. Textures come with loadTextures.
	void constructMesh();
	//! Gives the buffers of constructMesh their texture (the record's name with ".jpg", else ".tga") and
	//! lightmap (named "<level>.lightmap.<n>" with n counting from 1); a buffer missing either is solid.
	void loadTextures();
	//! Appends a patch face evaluated at thirds: 4 white vertices and 6 indices a ninth of a patch.
	void createCurvedSurface(SLevelBuffer* buffer, const tBSPFace& face);
	//! Appends a patch face's control grid itself as the mesh.
	void createCurvedSurface3(SLevelBuffer* buffer, const tBSPFace& face, bool takeVertexColor);

private:
	struct STexShader
	{
		video::ITexture* Texture = nullptr;
		s32 ShaderID = -1;
	};
	struct SLump
	{
		s32 offset;
		s32 length;
	};
	void release();
	bool readLumps(io::IReadFile* file);
	void loadTextures2();
	//! Lightmap record as a driver texture named "<level>.lightmap.<number>"; null without a driver.
	video::ITexture* addLightmapTexture(u32 record, s32 number);
	void constructMesh2();
	void cleanMeshes();
	void calcBoundingBoxes();

	//! The buffer face goes to in mesh 0 or 1, able to take vertexCount more vertices; null when the face
	//! alone holds more than a buffer can.
	SLevelBuffer* targetBuffer(u32 mesh, const tBSPFace& face, const video::SMaterial& material, u32 vertexCount);
	SLevelBuffer* appendBuffer(u32 mesh, const video::SMaterial& material);
	//! Sets a lightmap or texture index outside the level's records to -1, none.
	void correctFaceIndices(tBSPFace& face) const;
	//! False when the face's vertices or indices lie outside the level's records.
	bool faceIsWhole(const tBSPFace& face) const;
	u32 patchVertexCount(const tBSPFace& face) const;
	void appendPolygon(SLevelBuffer* buffer, const tBSPFace& face, bool takeVertexColor);
	void createCurvedSurface2(SLevelBuffer* buffer, const tBSPFace& face, s32 level, bool takeVertexColor);

	void InitShader();
	void ReleaseShader();
	void ReleaseEntity();
	void scriptcallback_shader(quake3::SVarGroupList* list);
	void scriptcallback_entity(quake3::SVarGroupList* list);
	const quake3::SShader* findShader(const core::stringc& name) const;

	core::array<STexShader> Tex;
	core::array<video::ITexture*> Lightmap;

	core::array<core::stringc> TextureNames;
	//! 128 x 128 red, green, blue texels per lightmap, one after another.
	std::vector<u8> LightmapBytes;
	u32 LightmapCount = 0;
	core::array<tBSPVertex> Vertices;
	core::array<tBSPFace> Faces;
	core::array<s32> MeshVerts;

	SMesh* Mesh[3] = {nullptr, nullptr, nullptr};
	//! Per slot of mesh 0, the buffer faces of that texture and lightmap go to now.
	core::array<SLevelBuffer*> GeometrySlots;

	video::IVideoDriver* Driver = nullptr;
	core::stringc LevelName;
	io::IFileSystem* FileSystem = nullptr;
	ISceneManager* SceneManager = nullptr;

	core::array<quake3::SShader> EntityEntries;
	//! Each record on its own: pointers handed out stay valid while more scripts are read.
	core::array<quake3::SShader*> ShaderEntries;
	core::array<core::stringc> LoadedShaderFiles;
};
} // namespace scene
} // namespace zaz

#endif
