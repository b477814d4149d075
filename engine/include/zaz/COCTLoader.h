// zaz::scene::COCTLoader: the loader of OCT levels (".oct") and their lights.
#ifndef ZAZ_C_OCT_LOADER_H
#define ZAZ_C_OCT_LOADER_H

#include "IMeshLoader.h"

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class ISceneManager;
class ISceneNode;

//! Builds one lightmapped buffer per (texture, light map) pair the level's faces use, a fan of triangles
//! per face. Light maps come from the file as 128 x 128 blocks and are registered with the driver as
//! "<file name>.lightmap.<n>", n counting from 1; textures are looked up by name, else next to the level.
class COCTLoader : public IMeshLoader
{
public:
	//! Grabs the file system; the scene manager is held without a reference.
	COCTLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
	~COCTLoader() override;

	//! True for names holding ".oct" anywhere (case-sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! An animated mesh of type EAMT_OCT owned by the caller; null, with an error line, for a level that
	//! ends before its counts say or whose faces name vertices it does not have.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;

	//! Adds a light scene node under parent for each light of the level, its colour scaled by its
	//! intensity times intensityFactor. A light record's second and third position values change
	//! places, and the light is turned into the engine's frame as the scene manager's getMesh turns the
	//! level's geometry. Reads from the start of the file when seekToStart is true, else from where the
	//! file stands.
	void OCTLoadLights(io::IReadFile* file, ISceneNode* parent = nullptr, f32 lightRadius = 500.f,
	                   f32 intensityFactor = 0.0039215686f, bool seekToStart = true);

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};
} // namespace scene
} // namespace zaz

#endif
