// libFuzzer target: any bytes through the mesh XML, OBJ, STL, CSM, LMTS, DMF,
// OCT, MY3D, X, MD2 and MD3 loaders, with a null-driver scene.
#include "CCSMLoader.h"
#include "CDMFLoader.h"
#include "CLMTSMeshFileLoader.h"
#include "CMD2MeshFileLoader.h"
#include "CMD3MeshFileLoader.h"
#include "CMY3DMeshFileLoader.h"
#include "CNullDriver.h"
#include "COBJMeshFileLoader.h"
#include "COCTLoader.h"
#include "CSTLMeshFileLoader.h"
#include "CSceneManager.h"
#include "CXMeshFileLoader.h"
#include "CZirAruvFileLoader.h"
#include "IAnimatedMesh.h"
#include "IFileSystem.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Gives one input to eleven mesh loaders in turn and discards whatever they build. Each pass wraps
// the same bytes in a new memory file, so every loader starts at the first byte wherever the one
// before stopped. The loader is picked by the code here, not by the file name. The loaders live
// for one call, while the file system, driver and scene manager are shared by all inputs.
void loadWith(zaz::scene::IMeshLoader& loader, const uint8_t* data, size_t size, const char* name)
{
	zaz::io::IReadFile* file =
	    zaz::io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), name, false);
	// createMesh may return null for input it rejects; a mesh that does come back carries a
	// reference that has to be released here.
	if (zaz::scene::IAnimatedMesh* mesh = loader.createMesh(file))
		mesh->drop();
	file->drop();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// Built on the first call and kept for the life of the process, in this order because each
	// constructor takes the objects before it.
	static zaz::io::IFileSystem* fileSystem = zaz::io::createFileSystem();
	static zaz::video::CNullDriver* driver =
	    new zaz::video::CNullDriver(fileSystem, zaz::core::dimension2d<zaz::s32>(480, 320));
	static zaz::scene::CSceneManager* smgr = new zaz::scene::CSceneManager(driver, fileSystem, nullptr);
	zaz::scene::CZirAruvFileLoader xml(smgr, fileSystem);
	loadWith(xml, data, size, "fuzz.xml");
	zaz::scene::COBJMeshFileLoader obj(smgr, fileSystem);
	loadWith(obj, data, size, "fuzz.obj");
	zaz::scene::CSTLMeshFileLoader stl;
	loadWith(stl, data, size, "fuzz.stl");
	zaz::scene::CCSMLoader csm(smgr, fileSystem);
	loadWith(csm, data, size, "fuzz.csm");
	zaz::scene::CLMTSMeshFileLoader lmts(fileSystem, driver, smgr->getParameters());
	loadWith(lmts, data, size, "fuzz.lmts");
	zaz::scene::CDMFLoader dmf(smgr, fileSystem);
	loadWith(dmf, data, size, "fuzz.dmf");
	zaz::scene::COCTLoader oct(smgr, fileSystem);
	loadWith(oct, data, size, "fuzz.oct");
	zaz::scene::CMY3DMeshFileLoader my3d(smgr, fileSystem);
	loadWith(my3d, data, size, "fuzz.my3d");
	zaz::scene::CXMeshFileLoader x(smgr, fileSystem);
	loadWith(x, data, size, "fuzz.x");
	zaz::scene::CMD2MeshFileLoader md2;
	loadWith(md2, data, size, "fuzz.md2");
	zaz::scene::CMD3MeshFileLoader md3;
	loadWith(md3, data, size, "fuzz.md3");
	return 0;
}
