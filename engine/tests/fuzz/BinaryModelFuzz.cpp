// libFuzzer target: any bytes through the binary model loaders (3DS, B3D, MS3D, Ogre), with a null-driver scene,
// and as the Ogre material script beside a mesh.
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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

//! A folder of this process for the material script, removed at exit; empty when none could be made.
std::string scratchFolder()
{
	// Plain characters: no destructor can free them at exit before the clean-up reads them (a string made
	// here would be destroyed first, as it is finished after the clean-up is registered).
	static char folder[] = "/tmp/zaz-ogre-fuzz-XXXXXX";
	static const bool made = [] {
		if (!mkdtemp(folder))
			return false;
		std::atexit([] { std::filesystem::remove_all(folder); });
		return true;
	}();
	return made ? folder : "";
}

//! The bytes as the material script "fuzz.material" beside "fuzz.mesh", a mesh of a header alone: the loader
//! reads the script through the file system as soon as the header is taken.
void loadAsOgreMaterial(zaz::io::IFileSystem* fileSystem, zaz::video::IVideoDriver* driver, const uint8_t* data,
                        size_t size)
{
	if (scratchFolder().empty())
		return;
	const std::string base = scratchFolder() + "/fuzz";
	std::ofstream(base + ".material", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
	static const char header[] = "\x00\x10[MeshSerializer_v1.30]\n";
	zaz::scene::COgreMeshFileLoader ogre(fileSystem, driver);
	loadWith(ogre, reinterpret_cast<const uint8_t*>(header), sizeof header - 1, (base + ".mesh").c_str());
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
	loadAsOgreMaterial(fileSystem, driver, data, size);
	return 0;
}
