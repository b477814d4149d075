// libFuzzer target: any bytes loaded as a scene file (nodes, their attributes, materials, animators and
// particle emitters and affectors) into a null-driver scene, which is then animated and drawn.
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IFileSystem.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static zaz::io::IFileSystem* fileSystem = zaz::io::createFileSystem();
	static zaz::video::CNullDriver* driver =
	    new zaz::video::CNullDriver(fileSystem, zaz::core::dimension2d<zaz::s32>(480, 320));
	zaz::scene::CSceneManager* smgr = new zaz::scene::CSceneManager(driver, fileSystem, nullptr);
	zaz::io::IReadFile* file =
	    zaz::io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.scene", false);
	smgr->loadScene(file);
	file->drop();
	smgr->getRootSceneNode()->OnAnimate(100);
	smgr->drawAll();
	smgr->drop();
	return 0;
}
