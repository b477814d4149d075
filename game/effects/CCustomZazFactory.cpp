// CCustomZazFactory: the game's engine factory and its static instance.
#include "effects/CCustomZazFactory.h"

#include "effects/CCustomSceneManager.h"

// Gives the engine a CCustomSceneManager when it asks for a scene manager. One static object does
// this, and instance() returns that same object.
CCustomZazFactory customFactory;

zaz::scene::ISceneManager* CCustomZazFactory::createSceneManager(zaz::video::IVideoDriver* driver,
                                                                 zaz::io::IFileSystem* fileSystem,
                                                                 zaz::gui::ICursorControl* cursorControl,
                                                                 zaz::gui::IGUIEnvironment* guiEnvironment)
{
	// No mesh cache is handed over here, whereas CCustomSceneManager::createNewSceneManager passes
	// its own on.
	return new CCustomSceneManager(driver, fileSystem, cursorControl, nullptr, guiEnvironment);
}

CCustomZazFactory& CCustomZazFactory::instance()
{
	return customFactory;
}
