// zaz::scene::CMY3DMeshFileLoader: the loader of MY3D scenes (".my3d") with their light maps.
#ifndef ZAZ_C_MY3D_MESH_FILE_LOADER_H
#define ZAZ_C_MY3D_MESH_FILE_LOADER_H

#include "CMeshBuffer.h"
#include "EMaterialTypes.h"
#include "IMeshLoader.h"
#include "SColor.h"
#include "zazArray.h"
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
class ITexture;
} // namespace video
namespace scene
{
class ISceneManager;
class ISceneNode;

//! A material block of a scene as read.
struct SMyMaterialRecord
{
	core::stringc Name;
	//! The index meshes refer to.
	u32 MaterialIndex = 0;
	video::SColor AmbientColor, DiffuseColor, EmissiveColor, SpecularColor;
	f32 Transparency = 0.f;
	u32 TextureCount = 0;
};

//! A material of the last scene read: its record, the textures it asked for and the type they chose.
struct SMyMaterialEntry
{
	SMyMaterialRecord Record;
	core::stringc MainTexturePath = "null";
	core::stringc SecondTexturePath = "null";
	//! Textures belong to the driver's cache.
	video::ITexture* MainTexture = nullptr;
	video::ITexture* SecondTexture = nullptr;
	video::E_MATERIAL_TYPE Type = video::EMT_SOLID;
};

//! A buffer of the last scene read and the material index it serves.
struct SMyMeshBufferEntry
{
	s32 MaterialId = 0;
	CMeshBuffer<video::S3DVertex2TCoords>* Buffer = nullptr;
};

//! Builds lightmapped buffers, one or more per material, from the scene's meshes. A material's second
//! texture is a light map (a file under "Lightmaps/" or an image embedded in the scene, registered as
//! "My3D.Lightmap.<n>" with n counting across the process) or a reflection map. Light maps and
//! reflection maps are looked up under the scene parameter "MY3D_TexturePath" when it is set, main
//! textures next to the scene.
class CMY3DMeshFileLoader : public IMeshLoader
{
public:
	//! Grabs the file system; the scene manager is held without a reference.
	CMY3DMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
	~CMY3DMeshFileLoader() override;

	//! True for names holding ".my3d" anywhere (case-sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! An animated mesh owned by the caller, read from the file's position; null, with an error line,
	//! for a block out of place, a broken embedded image or a scene cut short.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! Scenes make no scene nodes: always empty.
	const core::array<ISceneNode*>& getChildNodes() const;
	//! The first material of the last scene read whose record has the index; null when none has.
	SMyMaterialEntry* getMaterialEntryByIndex(u32 matIndex);
	//! The first buffer of the last scene read that serves the material index; null when none does.
	//! The loader keeps a reference to the buffers until the next scene is read.
	CMeshBuffer<video::S3DVertex2TCoords>* getMeshBufferByMaterialIndex(u32 matIndex);

private:
	void clearEntries();

	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
	std::vector<SMyMaterialEntry> MaterialEntries;
	std::vector<SMyMeshBufferEntry> MeshBufferEntries;
	core::array<ISceneNode*> ChildNodes;
};
} // namespace scene
} // namespace zaz

#endif
