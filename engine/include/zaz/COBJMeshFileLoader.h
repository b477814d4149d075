// zaz::scene::COBJMeshFileLoader: the loader of Wavefront OBJ meshes and their MTL material libraries.
#ifndef ZAZ_C_OBJ_MESH_FILE_LOADER_H
#define ZAZ_C_OBJ_MESH_FILE_LOADER_H

#include "CMeshBuffer.h"
#include "IMeshLoader.h"
#include "zazArray.h"
#include "zazString.h"

#include <map>
#include <tuple>

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class ISceneManager;
class SMesh;

//! One static mesh of type EAMT_OBJ with a buffer per material-and-group pair that received faces.
//! OBJ is right-handed: positions and normals are read with X negated and polygons are fanned with
//! their corners reversed, the left-handed frame every model loader gives (the scene manager turns it
//! back into the engine's frame, where the file's own numbers and front faces return). Texture V is
//! negated. Faces naming an element their lists lack are left out whole; a record's faces move on to
//! a further buffer once one holds all the vertices 16-bit indices can reach.
class COBJMeshFileLoader : public IMeshLoader
{
public:
	//! The scene manager is not grabbed (it owns the loader); the file system is.
	COBJMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);
	~COBJMeshFileLoader() override;
	COBJMeshFileLoader(const COBJMeshFileLoader&) = delete;
	COBJMeshFileLoader& operator=(const COBJMeshFileLoader&) = delete;

	//! True when the name contains ".obj" anywhere.
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! The mesh (owned by the caller), or null for an empty file or one without faces.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
	using SVertexKey = std::tuple<f32, f32, f32, f32, f32, f32, u32, f32, f32>;

	//! One material within one group, with the buffers its faces fill.
	struct SObjMtl
	{
		SObjMtl();
		//! A copy for another group: the material, no vertices.
		explicit SObjMtl(const SObjMtl& source);
		~SObjMtl();
		SObjMtl& operator=(const SObjMtl&) = delete;
		//! Starts a further buffer of the same material; the lookup begins empty with it.
		void startBuffer();

		std::map<SVertexKey, s32> VertexLookup;
		//! The buffers in order; the last one receives faces.
		core::array<CMeshBuffer<video::S3DVertex>*> Buffers;
		core::stringc MtlName;
		core::stringc GroupName;
		bool NeedsNormals = false;

		CMeshBuffer<video::S3DVertex>* target() { return Buffers.getLast(); }
		video::SMaterial& material() { return target()->Material; }
	};

	//! The lists of one load that faces index into.
	struct SLists
	{
		core::array<core::vector3df> Positions;
		core::array<core::vector3df> Normals;
		core::array<core::vector2d<f32>> TCoords;
	};

	// ---- OBJ
	void readFace(const c8* line, const c8* end, SObjMtl* record, const SLists& lists);
	SMesh* buildMesh();
	SObjMtl* findMtl(const core::stringc& name, const core::stringc& group);
	void cleanUp();

	// ---- MTL (COBJMeshFileLoader_materials.cpp)
	void readMTL(const core::stringc& fileName, const core::stringc& folder);
	const c8* readTextures(const c8* p, const c8* end, SObjMtl* record, const core::stringc& folder);

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	core::array<SObjMtl*> RecordList;
};
} // namespace scene
} // namespace zaz

#endif
