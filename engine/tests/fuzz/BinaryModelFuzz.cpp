// libFuzzer target: any bytes through the binary model loaders (3DS, B3D, MS3D, Ogre), with a null-driver scene.
#include "C3DSMeshFileLoader.h"
#include "CB3DMeshFileLoader.h"
#include "CMS3DMeshFileLoader.h"
#include "COgreMeshFileLoader.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IAnimatedMesh.h"
#include "IFileSystem.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>

namespace
{
void loadWith(zaz::scene::IMeshLoader& loader, const uint8_t* data, size_t size, const char* name)
{
	zaz::io::IReadFile* file =
	    zaz::io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), name, false);
	if (zaz::scene::IAnimatedMesh* mesh = loader.createMesh(file))
		mesh->drop();
	file->drop();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static zaz::io::IFileSystem* fileSystem = zaz::io::createFileSystem();
	static zaz::video::CNullDriver* driver =
	    new zaz::video::CNullDriver(fileSystem, zaz::core::dimension2d<zaz::s32>(480, 320));
	static zaz::scene::CSceneManager* smgr = new zaz::scene::CSceneManager(driver, fileSystem, nullptr);
	zaz::scene::C3DSMeshFileLoader threeDS(smgr, fileSystem);
	loadWith(threeDS, data, size, "fuzz.3ds");
	zaz::scene::CB3DMeshFileLoader b3d(smgr);
	loadWith(b3d, data, size, "fuzz.b3d");
	zaz::scene::CMS3DMeshFileLoader ms3d(driver);
	loadWith(ms3d, data, size, "fuzz.ms3d");
	zaz::scene::COgreMeshFileLoader ogre(nullptr, driver);
	loadWith(ogre, data, size, "fuzz.mesh");
	return 0;
}
