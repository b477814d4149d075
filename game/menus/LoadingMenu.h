// LoadingMenu: the loading screen "./Loader.swf": a progress animation moved to the current percentage and
// one of six tips, or none. It takes no touch input.
#ifndef GAME_MENUS_LOADING_MENU_H
#define GAME_MENUS_LOADING_MENU_H

#include "menus/GameMenu.h"

#include "menu/RudezeRA.h"

class LoadingMenu : public GameMenu, public RudezeRA::EventListener
{
public:
	static constexpr const char* MOVIE = "./Loader.swf";
	static constexpr int TIP_COUNT = 6;

	LoadingMenu();
	~LoadingMenu() override;

	//! Loads the movie in its own context and glyph atlas, its bitmaps made into textures at once.
	void Init();
	//! Unloads the movie and its context.
	void Deinit();

	using GameMenu::Update;
	//! Shows the progress of percent (frame 2 at 0 or 1, frame 100 from 100 on), then advances the movie.
	virtual void Update(int percent);
	//! "id_tip" = 1 to 6 from the game's shared generator.
	void SetRandomTip();
	//! "id_tip" = 0.
	void SetNoTip();

	void OnFSCommand(const char* command, const char* argument) override;
	void OnEvent(RudezeRA::Event&) override {}

	bool m_isInitialized = false;
	static LoadingMenu* m_LoadingMenu;
};

#endif
