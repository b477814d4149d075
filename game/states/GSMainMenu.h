// GSMainMenu: the main-menu state: "./char_select.swf" loaded step by step behind the loading screen, the four
// equipment carousels, the showroom of boards and textures, the movie's commands, and the start of a run.
#ifndef GAME_STATES_GS_MAIN_MENU_H
#define GAME_STATES_GS_MAIN_MENU_H

#include "events/IEventReceiver.h"
#include "menus/GameMenu.h"
#include "states/IMainMenuCarousel.h"
#include "states/StateBase.h"

#include "menu/RudezeRA.h"

#include <map>
#include <string>

class LoadingMenu;
class SimpleAnimatedWorldObject;
class SkaterConfiguration;

namespace swf
{
struct render_state;
}
namespace zaz
{
namespace video
{
class ITexture;
}
} // namespace zaz

class GSMainMenu : public StateBase, public GameMenu, public RudezeRA::EventListener, public IEventReceiver
{
public:
	static constexpr const char* MOVIE = "./char_select.swf";
	static constexpr int MAX_CHARACTERS = 8;
	static constexpr int CAROUSEL_COUNT = 4;
	//! Load steps 0 to 35 do the work; the step after them finishes the load.
	static constexpr int LOAD_STEPS = 36;
	//! The loading screen's progress is step x 100 / this.
	static constexpr int LOAD_PROGRESS_DIVISOR = 19;
	//! Text menus a language change refreshes, until the movie says otherwise.
	static constexpr int DEFAULT_TEXT_MENUS = 21;
	static constexpr int LANGUAGE_COUNT = 6;
	static const char* const kLanguageCodes[LANGUAGE_COUNT];
	static const char* const kMenuIdleAnims[MAX_CHARACTERS];
	static const char* const kMenuSelectAnims[MAX_CHARACTERS];

	//! Carousel ids of SetItemStatus.
	enum ESpinMenuID
	{
		SPIN_DECKS = 1,
		SPIN_TRUCKS = 2,
		SPIN_WHEELS = 3
	};

	GSMainMenu();
	~GSMainMenu() override;

	//! Makes a main-menu state, for the intro state's switch.
	static StateBase* Create() { return new GSMainMenu(); }
	//! Makes a carousel from its description and element library files; null when it cannot be built.
	static IMainMenuCarousel* (*s_createCarousel)(const char* descriptionFile, const char* libraryFile);
	//! Makes the in-game state that "startGame" switches to (CreateRun: the run of a level); while none is
	//! installed the menu stays, with a log line.
	static StateBase* (*s_createInGame)();
	static StateBase* CreateRun();
	static GSMainMenu* m_GSMainMenu;

	// --- StateBase ---
	void ctor(const StateMachine* sm) override;
	void dtor(const StateMachine* sm) override;
	void update(StateMachine* sm) override;
	void draw(const StateMachine* sm) override;

	// --- Movie and event bus ---
	void OnEvent(RudezeRA::Event&) override {}
	void OnFSCommand(const char* command, const char* argument) override;
	bool onEvent(const IEvent* event, const EventManager* bus) override;

	// --- Loading (GSMainMenu.cpp) ---
	void LoadIncremental(int step);
	void StartIncrementalTxtLoading(int language);
	void LoadTxtIncremental(int step);

	// --- Showroom (GSMainMenu_showroom.cpp) ---
	void ResetAnim();
	void ResetPlayerEquipment(int character);
	void ChangeSkateboard(int character);
	void FreeTexture(zaz::scene::ISceneNode* board, int character);
	void ReplaceTexture(zaz::scene::ISceneNode* board, int character, int deck, int truck, int wheel);
	void SetItemStatus(ESpinMenuID carousel);
	void InitPlayerSWFCallback(int carousel);
	static void RenderAbout(swf::render_state& state, void* user);

	// --- Movie data (GSMainMenu_commands.cpp) ---
	void InitPlayerSWF();
	void ResetPlayerSWF(int character);
	void UpdateAboutString();

	//! The current character: the character carousel's front element (0 without a carousel).
	int CurrentCharacter() const;
	//! Whether character c is a generic character whose profile status is LOCKED.
	static bool IsLockedGenericCharacter(int character);

	IMainMenuCarousel* m_carousels[CAROUSEL_COUNT] = {}; // characters, decks, trucks, wheels
	bool m_isDisplayCallbackSet[CAROUSEL_COUNT] = {};
	SimpleAnimatedWorldObject* m_skateboards[MAX_CHARACTERS] = {};
	SkaterConfiguration* m_skaterConfigs[MAX_CHARACTERS] = {};
	zaz::video::ITexture* m_boardTextures[MAX_CHARACTERS][3] = {};
	zaz::video::ITexture* m_lockedTexture = nullptr;
	bool m_startGameRequested = false;
	bool m_isPlayingSelectAnim = false;
	std::map<std::string, int> m_equipmentTextureNames;
	int m_currentCarousel = 0;
	bool m_isDoneLoading = false;
	bool m_isLoadingNewTxt = false;
	int m_isLoadingNewTxtLanguageIdx = 0;
	int m_step = 0;
	zaz::video::ITexture* m_loadingImage = nullptr;
	LoadingMenu* m_loadingMenu = nullptr;
	bool m_isScrollFeedbackOn = false;
	bool m_isScrollLeftShown = false;
	bool m_isScrollRightShown = false;
	bool m_isCarouselUnlocked = false;
	std::string m_versionString;
	int m_numTextMenus = DEFAULT_TEXT_MENUS;

private:
	// Loading.
	void replaceLoadingBackground();
	void removeLoadingBackground();
	void deleteLoadingScreen();
	void loadCharacterRecords(int first, int last);
	void applyProfile();
	void createCarousel(int index);
	void fillEquipmentTextureNames(int category);
	void finishLoad();
	void finishTextReload();
	// Frame update.
	void updateShownCarousel();
	void giveScrollFeedback(IMainMenuCarousel::Rotation rotation);
	void reportItemChange(IMainMenuCarousel& carousel);
	// Showroom.
	void buildBoards(int first, int last);
	void blackOutLockedGenericCharacters();
	void takeDownShowroom();
	zaz::video::ITexture* equipmentTexture(int category, int libraryIndex);
	// Commands.
	struct Command
	{
		const char* name;
		void (GSMainMenu::*handle)(const char* argument);
	};
	static const Command COMMANDS[];
	bool handleRotate(const char* argument);
	void resetProfile(const char* argument);
	void load3D(const char* argument);
	void showEquipmentCarousel(int carousel);
	void playCharAnim(const char* argument);
	void startGame(const char* argument);
	void stance(const char* argument);
	void twitter(const char* argument);
	void toggle3DScrolling(const char* argument);
	void preloadGlyphs(const char* argument);
	void launchKestra(const char* argument);
	void setLanguage(const char* argument);
	void playCharVoice(const char* argument);
	void loadTxtMenuValue(const char* argument);
	void saveProfileChoices();
	void setCharacterRow(int character);
	void playMenuSound(const char* name);
};

#endif
