// CCustomZazFactory: the game's engine factory, which makes every scene manager a CCustomSceneManager.
#ifndef GAME_EFFECTS_C_CUSTOM_ZAZ_FACTORY_H
#define GAME_EFFECTS_C_CUSTOM_ZAZ_FACTORY_H

#include "CZazFactory.h"

class CCustomZazFactory : public zaz::CZazFactory
{
public:
	~CCustomZazFactory() override = default;

	//! A new CCustomSceneManager over these objects with a mesh cache of its own; the caller owns it.
	zaz::scene::ISceneManager* createSceneManager(zaz::video::IVideoDriver* driver,
	                                              zaz::io::IFileSystem* fileSystem,
	                                              zaz::gui::ICursorControl* cursorControl,
	                                              zaz::gui::IGUIEnvironment* guiEnvironment) override;

	//! The process-wide game factory, registered during static initialisation. Calling it also keeps
	//! its object file in a program linked from the static library.
	static CCustomZazFactory& instance();
};

//! Constructed before main: the engine device asks it for its scene manager.
extern CCustomZazFactory customFactory;

#endif
