// libFuzzer target: any bytes loaded as a GUI file, then the tree drawn, laid out and written again.
#include "CGUIEnvironment.h"
#include "CNullDriver.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "IWriteFile.h"

#include <cstddef>
#include <cstdint>

namespace
{
//! Takes every byte and keeps none.
class NullWriteFile : public zaz::io::IWriteFile
{
public:
	zaz::s32 write(const void*, zaz::u32 size) override { return static_cast<zaz::s32>(size); }
	bool seek(long, bool) override { return true; }
	long getPos() const override { return 0; }
	const zaz::c8* getFileName() const override { return "out.xml"; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	zaz::io::IFileSystem* fileSystem = zaz::io::createFileSystem();
	zaz::video::CNullDriver* driver =
	    new zaz::video::CNullDriver(fileSystem, zaz::core::dimension2d<zaz::s32>(480, 320));
	zaz::gui::IGUIEnvironment* environment = zaz::gui::createGUIEnvironment(fileSystem, driver, nullptr);

	zaz::io::IReadFile* file =
	    zaz::io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.xml", false);
	environment->loadGUI(file);
	file->drop();
	environment->drawAll();
	NullWriteFile* out = new NullWriteFile();
	environment->saveGUI(out);
	out->drop();

	environment->drop();
	driver->drop();
	fileSystem->drop();
	return 0;
}
