// The default engine factory and the registration of the process-wide one.
#include "CZazFactory.h"

#include "CFileSystem.h"
#include "CGUIEnvironment.h"
#include "CSceneManager.h"
#include "CTextureManager.h"
#include "collada/CResFileManager.h"

namespace zaz
{
CZazFactory* CZazFactory::s_instance = nullptr;

// Each new factory becomes the process-wide one, so the latest constructed wins. One constructed
// before the first getInstance call keeps the default from being made.
CZazFactory::CZazFactory()
{
	s_instance = this;
}

CZazFactory* CZazFactory::getInstance()
{
	if (!s_instance)
	{
		// Built only when no factory is registered. Its constructor sets s_instance, so later
		// calls take the return below.
		static CZazFactory defaultFactory;
		return &defaultFactory;
	}
	return s_instance;
}

// The caller receives the new object's first reference and must drop it, as the device stub does
// in dropOwnedParts. The other create methods that the stub calls follow the same rule.
io::IFileSystem* CZazFactory::createFileSystem()
{
	return new io::CFileSystem();
}

scene::ISceneManager* CZazFactory::createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                                                      gui::ICursorControl* cursorControl,
                                                      gui::IGUIEnvironment* guiEnvironment)
{
	return new scene::CSceneManager(driver, fileSystem, cursorControl, nullptr, guiEnvironment);
}

gui::IGUIEnvironment* CZazFactory::createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                                       IOSOperator* osOperator)
{
	return new gui::CGUIEnvironment(fileSystem, driver, osOperator);
}

video::CTextureManager* CZazFactory::createTextureManager(video::CNullDriver* driver)
{
	return new video::CTextureManager(driver);
}

IReferenceCounted* CZazFactory::createResFileManager(DazizidoDevice* device)
{
	return new collada::CResFileManager(device);
}
} // namespace zaz
