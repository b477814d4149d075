// zaz::scene::CColladaBinaryFileLoader: the mesh loader that attaches a binary scene (.bdae) to the scene.
#ifndef ZAZ_C_COLLADA_BINARY_FILE_LOADER_H
#define ZAZ_C_COLLADA_BINARY_FILE_LOADER_H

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

//! Asking the scene manager for a ".bdae" mesh builds the file's scene through the registered binary
//! scene runtime and hangs it under the root node. What is returned is a frameless marker mesh, so the
//! scene manager caches the file's name and a second request attaches nothing more.
class CColladaBinaryFileLoader : public IMeshLoader
{
public:
	//! Neither the scene manager (which owns the loader) nor the file system is grabbed.
	CColladaBinaryFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);

	//! True when the name contains ".bdae" (case sensitive).
	bool isALoadableFileExtension(const c8* fileName) const override;
	//! Attaches the file's scene, with its animator, under the scene manager's root and returns the
	//! marker mesh; null, with nothing attached, without a runtime or when the file yields no scene.
	IAnimatedMesh* createMesh(io::IReadFile* file) override;
	//! The loader makes no stand-alone scenes: always null.
	virtual ISceneNode* createScene(io::IReadFile* file);

private:
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;
};
} // namespace scene
} // namespace zaz

#endif
