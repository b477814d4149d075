// zaz::CZazFactory: the process-wide, replaceable maker of the file system, GUI environment, scene manager,
// binary-scene cache and texture manager.
#ifndef ZAZ_C_ZAZ_FACTORY_H
#define ZAZ_C_ZAZ_FACTORY_H

namespace zaz
{
class DazizidoDevice;
class IOSOperator;
class IReferenceCounted;
namespace gui
{
class ICursorControl;
class IGUIEnvironment;
} // namespace gui
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class ISceneManager;
} // namespace scene
namespace video
{
class CNullDriver;
class CTextureManager;
class IVideoDriver;
} // namespace video

//! A game replaces the factory by constructing a subclass object (a static one) before it creates the device:
//! the most recently constructed factory is the registered one. It must outlive every engine object that asks
//! for it. Every result belongs to the caller; a null result means the part is absent, and the device works
//! without it.
class CZazFactory
{
public:
	//! Registers this object as the process-wide factory.
	CZazFactory();
	//! Does not unregister: a registered factory lives until the process ends.
	virtual ~CZazFactory() = default;

	CZazFactory(const CZazFactory&) = delete;
	CZazFactory& operator=(const CZazFactory&) = delete;

	//! The registered factory; constructs the default one on first use when none was registered.
	static CZazFactory* getInstance();

	virtual io::IFileSystem* createFileSystem();
	//! The engine's scene manager; a game factory returns its own class derived from it.
	virtual scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
	                                                 gui::ICursorControl* cursorControl,
	                                                 gui::IGUIEnvironment* guiEnvironment);
	//! The engine's GUI environment, holding the file system, driver and operator it is given.
	virtual gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
	                                                   IOSOperator* osOperator);
	virtual video::CTextureManager* createTextureManager(video::CNullDriver* driver);
	//! The cache of loaded binary scene files for the device (collada::CResFileManager), made the
	//! process-wide one.
	virtual IReferenceCounted* createResFileManager(DazizidoDevice* device);

private:
	static CZazFactory* s_instance;
};
} // namespace zaz

#endif
