// HudMenu: construction and teardown, loading and binding the movie, the private 3D scene of the reward
// pop-up, pause and resume, control visibility, the small movie operations and the glyph preloads.
#include "hud/HudMenu.h"

#include "audio/SoundManager.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "events/EventManager.h"
#include "hud/IHudGame.h"
#include "menus/SwfMenu.h"
#include "script/ISoundManager.h"
#include "world/SimpleAnimatedObjectDescriptorArray.h"

#include "DazizidoDevice.h"
#include "ESceneNodeTypes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "osTimer.h"

#include "display/character.h"

#include <cstring>
#include <string>
#include <strings.h>

// Loads the HUD movie, binds the clips that the other operations work on, and turns game calls
// into movie variables, frame jumps and script functions. Init begins by undoing an earlier load
// through Deinit, and gives up the whole movie if a clip is absent. A private scene manager,
// created once and kept across reloads, holds the reward model, which a display callback draws
// while the movie is being rendered. The game is reached through a static pointer that may be
// null, so its users test it first.
HudMenu* HudMenu::m_hudMenu = nullptr;
IHudGame* IHudGame::s_game = nullptr;
// When set, it takes the place of the application device's scene manager in deviceSceneManager.
zaz::scene::ISceneManager* HudMenu::s_deviceSceneManager = nullptr;

namespace
{
//! Clips bound by Init, each into its field.
struct BoundClip
{
	const char* name;
	// A pointer to member, so that one loop can fill or clear the fields. The weak pointer does
	// not keep a clip alive.
	swf::weak_ptr<swf::character> HudMenu::*field;
};
// Init binds these rows and Deinit clears them. Adding a row makes that clip compulsory, as Init
// fails without it.
const BoundClip BOUND_CLIPS[] = {
	{"mc_hud", &HudMenu::m_touchClip},      {"btn_menu", &HudMenu::m_btnMenu},
	{"mc_map", &HudMenu::m_btnMapVisual},   {"btn_map", &HudMenu::m_btnMap},
	{"mc_thumb", &HudMenu::m_DPadVisual},   {"btn_dpad", &HudMenu::m_DPadTouch},
	{"mc_pad", &HudMenu::m_DPadAnim},       {"mc_btn_a", &HudMenu::m_buttonA},
	{"mc_btn_b", &HudMenu::m_buttonB},      {"mc_bar", &HudMenu::m_balance},
	{"mc_left_side", &HudMenu::m_balanceLeft}, {"mc_right_side", &HudMenu::m_balanceRight},
	{"btn_start", &HudMenu::m_buttonChallenge},
};

// Indexed by the game language, 0 to 5. Init checks the range against a literal 6, and
// PreloadAllGlyphs tests for 5, the place of "JP", so both must follow a change to this list.
const char* const LANGUAGE_CODES[] = {"EN", "FR", "DE", "SP", "IT", "JP"};
// Indexed by the picture id of a dialog. The last entry also serves negative ids, so the order
// matters.
const char* const NARRATORS[HudMenu::NARRATOR_COUNT] = {"mike", "sally", "viz", "nina", "misty",
                                                        "sammy", "ryan", "jenny", "radio"};
// The HUD's fonts, sizes and glows, in preload order; each list ends with a call without a font.
typedef GameMenu G;
const char* const CI = "Capture it";
const char* const FR = "francisc";
const char* const MPLUS = "mplus-1c-regular";
// Chosen for language 5 only. The row with the null font marks the end and must stay last.
const G::PreloadCall JAPANESE_GLYPHS[] = {
	{G::KANA, MPLUS, 16, 0}, {G::KANA, MPLUS, 18, 0},    {G::KANA, MPLUS, 20, 0},    {G::KANA, MPLUS, 18, 3, 0},
	{G::KANA, MPLUS, 20, 3, 0}, {G::KANA, MPLUS, 16, 2, 0}, {G::KANA, MPLUS, 18, 2, 0}, {0, nullptr, 0, 0},
};
const G::PreloadCall LATIN_GLYPHS[] = {
	{G::LATIN, CI, 14, 0}, {G::LATIN, FR, 16, 0}, {G::LATIN, CI, 16, 0}, {G::LATIN, CI, 14, 2},
	{G::LATIN, FR, 18, 0}, {G::LATIN, CI, 18, 0}, {G::LATIN, FR, 16, 2}, {G::LATIN, CI, 16, 2},
	{G::LATIN, FR, 18, 2}, {G::LATIN, CI, 18, 2}, {G::LATIN, FR, 20, 0}, {G::LATIN, CI, 20, 0},
	{G::LATIN, FR, 25, 0}, {G::LATIN, CI, 25, 0}, {G::LATIN, FR, 20, 2}, {G::LATIN, CI, 20, 2},
	{G::LATIN, FR, 25, 2}, {G::LATIN, CI, 25, 2}, {G::LATIN, FR, 25, 3}, {G::LATIN, CI, 25, 3},
	{G::LATIN_DIGITS, FR, 36, 0}, {G::LATIN_DIGITS, FR, 36, 2}, {0, nullptr, 0, 0},
};

// Indexed by the unlocked item's type: 0 is a deck, 1 a truck, 2 a wheel. Init3dUnlockedItem
// checks that range.
const char* const REWARD_LIBRARIES[] = {"SkateboardDeckLibrary.gmap", "SkateboardTruckLibrary.gmap",
                                        "SkateboardWheelLibrary.gmap"};

// Flash positions are stored in twips, twenty to a pixel: 2400 twips are 120 pixels.
constexpr float TWIPS_TO_PIXELS = 0.05f;

//! Every material of the subtree with the flag set or cleared.
void setMaterialFlagInTree(zaz::scene::ISceneNode* node, zaz::video::E_MATERIAL_FLAG flag, bool on)
{
	// The node itself comes first, then each child with its own subtree, so no mesh part below the
	// root is missed.
	node->setMaterialFlag(flag, on);
	for (zaz::scene::ISceneNode* child : node->getChildren())
		setMaterialFlagInTree(child, flag, on);
}

// Searches depth first and ignores case; the starting node itself is not tested. A match deep
// under the first child is found before a match that is the second child.
zaz::scene::ISceneNode* findChildNamed(zaz::scene::ISceneNode* node, const char* name)
{
	for (zaz::scene::ISceneNode* child : node->getChildren())
	{
		if (strcasecmp(child->getName(), name) == 0)
			return child;
		if (zaz::scene::ISceneNode* below = findChildNamed(child, name))
			return below;
	}
	return nullptr;
}
} // namespace

// The HUD built last becomes the one that both static pointers name.
HudMenu::HudMenu(GameMenuController* controller) : m_gameMenuController(controller)
{
	m_hudMenu = this;
	IMusicPanel::s_hud = this;
}

HudMenu::~HudMenu()
{
	// Takes the reward model out of the scene while its scene manager still exists; the manager is
	// cleared and dropped only afterwards.
	Deinit();
	if (m_sceneManager != nullptr)
	{
		m_sceneManager->clear();
		m_sceneManager->drop();
	}
	delete[] m_songName;
	// Cleared only if it still names this HUD: when a replacement is built before the old one is
	// destroyed, the new registration must survive.
	if (m_hudMenu == this)
		m_hudMenu = nullptr;
	if (IMusicPanel::s_hud == this)
		IMusicPanel::s_hud = nullptr;
}

IHudGame::SkaterState* HudMenu::skater()
{
	return IHudGame::s_game != nullptr ? IHudGame::s_game->Skater() : nullptr;
}

// Null before Init and after Deinit, which is why the helpers test it at each use.
RudezeRA* HudMenu::movie() const
{
	return m_swfMenu != nullptr ? m_swfMenu->m_menuFX : nullptr;
}

void HudMenu::setTextBuffering(bool on)
{
	if (RudezeRA* fx = movie())
		fx->SetTextBufferingEnabled(on);
}

bool HudMenu::Init()
{
	Deinit();
	m_swfMenu = new SwfMenu(MOVIE, this, nullptr);
	setTextBuffering(true);
	RudezeRA* fx = movie();
	for (const BoundClip& clip : BOUND_CLIPS)
	{
		// A movie that failed to load gives null for the first clip, so it is refused in the same
		// way as one that lacks a clip.
		this->*clip.field = fx->IsLoaded() ? fx->Find(clip.name) : nullptr;
		if (this->*clip.field == nullptr)
		{
			// Every operation uses the bound clips: a movie without one is refused whole.
			Logs::error((std::string("HUD movie ") + MOVIE + ": no clip \"" + clip.name + "\"").c_str());
			// Also clears the fields bound so far, so a failed Init leaves no half-bound HUD.
			Deinit();
			return false;
		}
	}
	const swf::matrix& thumb = *m_DPadVisual->m_matrix;
	// The third column of the matrix is the translation, so this is where the thumb rests,
	// converted and cut to whole pixels.
	m_idleX = int(thumb.m_[0][2] * TWIPS_TO_PIXELS);
	m_idleY = int(thumb.m_[1][2] * TWIPS_TO_PIXELS);
	float xMin, yMin, width, height;
	dpadBound(&xMin, &yMin, &width, &height);
	// Half of the width, with the fraction dropped: 121 gives 60.
	m_maxIntensity = int(width * 0.5f);

	m_gameStartTimer = 0;
	m_previousTimer = -1;
	CallFlashFunction("localizedText");
	CallFlashFunction("reset_hud");
	SetFlashVariable("timerValue", "0:00");
	m_isShowTimer = false;
	// The text and the flag are written before show_timer is called, which thus finds "0:00" and a
	// hidden clock.
	SetFlashVariableInt("showTimer", 0);
	CallFlashFunction("show_timer");
	Push_HighScore(m_totalScore);
	InitScene();

	fx->SetContext(m_touchClip);
	// callWith sends its calls to this clip and does nothing while it is null.
	m_trackedClip = fx->Find("_root");
	ResetDPad();
	SetFlashVariableInt("isOS30available", 0);
	const int language = Application::GetInstance().m_gameLanguage;
	// A language outside the list falls back to "EN": 3 gives "SP", while -1 and 6 give "EN".
	SetFlashVariable("currentLanguage", LANGUAGE_CODES[language >= 0 && language < 6 ? language : 0]);
	if (Application::s_gameMusicUsed)
	{
		const SoundManager* sounds = Application::GetInstance().m_soundManager;
		// Without a sound manager the music counts as enabled.
		const bool disabled = sounds != nullptr && (sounds->m_flags & SoundManager::k_musicDisabled) != 0;
		CallFlashFunction(disabled ? "disableMusicPlayer" : "enableMusicPlayer");
	}
	return true;
}

// Can be repeated, and runs before anything was loaded too: deleting null does nothing and the
// fields are simply cleared again. The private scene stays for the next Init; only its model is
// removed.
void HudMenu::Deinit()
{
	removeRewardModel();
	delete m_swfMenu;
	m_swfMenu = nullptr;
	m_trackedClip = nullptr;
	for (const BoundClip& clip : BOUND_CLIPS)
		this->*clip.field = nullptr;
}

// --- Reward view ----------------------------------------------------------------------------------------

zaz::scene::ISceneManager* HudMenu::deviceSceneManager()
{
	if (s_deviceSceneManager != nullptr)
		return s_deviceSceneManager;
	zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice;
	return device != nullptr ? device->getSceneManager() : nullptr;
}

void HudMenu::InitScene()
{
	// Init may run many times, but the scene and its camera are made once.
	if (m_sceneManager != nullptr)
		return;
	zaz::scene::ISceneManager* device = deviceSceneManager();
	if (device == nullptr)
		return;
	m_sceneManager = device->createNewSceneManager(false);
	if (m_sceneManager == nullptr)
		return;
	// The camera looks along -X at the model from 30 units away, the world's Z up, so that an upright model
	// stands upright in the pop-up.
	m_camera = m_sceneManager->addCameraSceneNode(nullptr, zaz::core::vector3df(30, 0, 15),
	                                              zaz::core::vector3df(0, 0, 15));
	// Intended: wrong result: the up vector is the world's +Z, as with -Z the reward model would show upside down.
	m_camera->setUpVector(zaz::core::vector3df(0, 0, 1));
	m_sceneManager->setActiveCamera(m_camera);
}

void HudMenu::Init3dUnlockedItem()
{
	// The type must be checked before it indexes REWARD_LIBRARIES. On this early return a model
	// already shown stays in place.
	if (m_unlockedItemType < 0 || m_unlockedItemType > 2 || m_sceneManager == nullptr || IHudGame::s_game == nullptr)
		return;
	// The old model goes before the lookup, so an unknown entry or a failed load leaves an empty
	// scene and not the previous reward.
	removeRewardModel();
	const SimpleAnimatedObjectDescriptorArray library(REWARD_LIBRARIES[m_unlockedItemType]);
	const SimpleAnimatedObjectDescriptor* entry = library.Get(m_unlockedItemId);
	if (entry == nullptr)
	{
		Logs::error((std::string("HUD reward: no entry ") + std::to_string(m_unlockedItemId) + " in " +
		             REWARD_LIBRARIES[m_unlockedItemType]).c_str());
		return;
	}
	zaz::scene::ISceneNode* model =
		IHudGame::s_game->LoadRewardModel(m_sceneManager, entry->meshFileName.c_str(), entry->animFileName.c_str());
	if (model == nullptr)
		return;
	// InitScene adds a camera but no light, so a lit material would have no light source here.
	setMaterialFlagInTree(model, zaz::video::EMF_LIGHTING, false);
	// Only the first node named "lock" is hidden; a model without one is shown as it is.
	if (zaz::scene::ISceneNode* lock = findChildNamed(model, "lock"))
		lock->setVisible(false);
	m_sceneManager->getRootSceneNode()->addChild(model);
	m_unlockedItemObject = model;
}

void HudMenu::removeRewardModel()
{
	if (m_unlockedItemObject != nullptr)
		m_unlockedItemObject->remove();
	m_unlockedItemObject = nullptr;
	// Resetting the flag lets InitPlayerSWFCallback register again for the next model or a newly
	// loaded movie.
	m_callbackRegistered[HUD_MENU_UNLOCKED_ITEM] = false;
}

void HudMenu::InitPlayerSWFCallback(EHudMenuID id)
{
	// The first test also protects the flag array, which is read only after the id is known to be
	// the unlocked item.
	if (id != HUD_MENU_UNLOCKED_ITEM || m_callbackRegistered[id] || movie() == nullptr)
		return;
	// The result is stored as the flag, so a registration that fails is tried again at the next
	// call. The HUD passes itself as the user pointer, so it must outlive the callback.
	m_callbackRegistered[id] = movie()->RegisterDisplayCallback("mc_trac", &HudMenu::Render3dUnlockedItem, this);
}

// Runs while the movie is being drawn. It is static, as the movie takes a plain function, and it
// finds the HUD again through the user pointer.
void HudMenu::Render3dUnlockedItem(swf::render_state&, void* user_ptr)
{
	HudMenu* hud = static_cast<HudMenu*>(user_ptr);
	if (hud != nullptr && hud->m_sceneManager != nullptr)
		hud->m_sceneManager->drawAll();
}

// --- Visibility, pause and small operations -------------------------------------------------------------

void HudMenu::setVisible(swf::character* ch, bool visible)
{
	if (ch != nullptr)
		ch->set_visible(visible);
}

void HudMenu::gotoFrame(swf::character* ch, int frame)
{
	if (ch != nullptr && movie() != nullptr)
		movie()->GotoFrame(ch, frame, false);
}

void HudMenu::playAnim(swf::character* ch, const char* label)
{
	if (ch != nullptr && movie() != nullptr)
		movie()->PlayAnim(ch, label, 0);
}

void HudMenu::callWith(const char* function, const swf::as_value* args, int count)
{
	if (movie() != nullptr && m_trackedClip != nullptr)
		movie()->InvokeASCallback(m_trackedClip, function, args, count);
}

// Delivery is finished when this returns, so callers can pass a temporary event. Without a bus the
// event is dropped.
void HudMenu::raise(const IEvent& event)
{
	if (EventManager* bus = Application::GetInstance().m_eventManager)
		bus->raise(event);
}

void HudMenu::playSound(const char* name)
{
	ISoundManager* sounds = soundManager();
	const int id = resourceId(name);
	// Zero is a valid sound id; only a negative one means that the name was not found, and then
	// nothing is played.
	if (sounds != nullptr && id >= 0)
		sounds->playEx(id, nullptr, false, 1.0f, 0, 1.0f, nullptr);
}

void HudMenu::setSkaterAnimating(bool animating)
{
	zaz::scene::ISceneNode* node = IHudGame::s_game != nullptr ? IHudGame::s_game->SkaterRootNode() : nullptr;
	// The option disables animation, hence the negation: true for animating clears it.
	if (node != nullptr)
		node->SetOption(zaz::scene::EOF_DISABLE_ONANIMATE, !animating);
}

void HudMenu::ShowControls(bool show)
{
	// A repeated call changes nothing, so the tutorial state below is read again only when the
	// visibility really flips.
	if (show == m_bControlsVisible)
		return;
	m_bControlsVisible = show;
	for (swf::character* control : {m_buttonA, m_buttonB, m_DPadVisual, m_DPadAnim, m_DPadTouch, m_btnMap})
		setVisible(control, show);
	const IHudGame::SkaterState* s = skater();
	// During a tutorial the map picture stays hidden even when the other controls are shown.
	setVisible(m_btnMapVisual, show && !(s != nullptr && s->m_isInTutorial));
}

void HudMenu::PauseGame()
{
	m_isPaused = true;
	// ResumeGame sets the timer to this speed again, so each resume relies on an earlier pause.
	// The pause itself leaves the speed alone.
	m_savePauseAnimationSpeed = zaz::os::Timer::getSpeed();
	setSkaterAnimating(false);
	if (IHudGame::SkaterState* s = skater())
		s->m_isTutorialPaused = true;
	m_startPauseTime = zaz::os::Timer::getRealTime();
}

void HudMenu::ResumeGame()
{
	m_isPaused = false;
	zaz::os::Timer::setSpeed(m_savePauseAnimationSpeed);
	setSkaterAnimating(true);
	if (IHudGame::SkaterState* s = skater())
		s->m_isTutorialPaused = false;
	RestartTrickTimer();
}

void HudMenu::HideScore() { CallFlashFunction("hide_scoreboard"); }
void HudMenu::ShowAlert() { CallFlashFunction("display_alert"); }
void HudMenu::HideAlert() { CallFlashFunction("hide_alert"); }
// Only sets the text; ShowAlert and HideAlert control whether it is seen.
void HudMenu::UpdateAlert(const char* text) { SetFlashVariable("alert_txt", text); }
void HudMenu::ShowObjectives() { CallFlashFunction("f_display_objective_txt"); }
void HudMenu::UpdateObjectives(const char* text) { SetFlashVariable("txt_objective", text); }
void HudMenu::ShowBalance() { CallFlashFunction("f_show_balance"); }
void HudMenu::HideBalance() { CallFlashFunction("f_hide_balance"); }
void HudMenu::ShowSkipTutorial() { CallFlashFunction("show_skip"); }
void HudMenu::HideSkipTutorial() { CallFlashFunction("hide_skip"); }
void HudMenu::HideTutorialHud() { CallFlashFunction("hide_new_tutorial"); }
// The names run opposite here: showing the map calls desactivateTutorial, hiding it calls
// activateTutorial.
void HudMenu::MapShow() { CallFlashFunction("desactivateTutorial"); }
void HudMenu::MapHide() { CallFlashFunction("activateTutorial"); }
void HudMenu::InitChallengeObjective() { CallFlashFunction("init_chal_objectives"); }
void HudMenu::DeinitChallengeObjective() { CallFlashFunction("exit_chal_objectives"); }

void HudMenu::InitBalance(bool vert, int left, int right)
{
	SetFlashVariable("balance_ori", vert ? "vert" : "horz");
	// Each balance starts from the value 50, whatever the last one ended on.
	SetFlashVariable("balance_val", "50");
	gotoFrame(m_balanceLeft, left);
	gotoFrame(m_balanceRight, right);
}

// The value is used directly as the frame number of the bar clip.
void HudMenu::UpdateBalance(int val) { gotoFrame(m_balance, val); }

void HudMenu::HideChallengeTricks()
{
	CallFlashFunction("exit_chal_tricklist");
	m_challengeHudInitialized = false;
}

void HudMenu::HideChallengeBtn()
{
	CallFlashFunction("hide_introChallenge");
	CallFlashFunction("hide_btn_challenge");
}

void HudMenu::HideUnlockedTrophy()
{
	m_trophyShowStartTime = 0;
	m_isTrophyShown = false;
	CallFlashFunction("hide_trophy");
}

void HudMenu::SetDialogImage(int imageId)
{
	// An id past the table is logged and the movie keeps its former narrator. Negative ids go on
	// to the last entry: with the nine names listed, -1 reads index 8.
	if (imageId >= NARRATOR_COUNT)
	{
		Logs::error(("HUD dialog: no narrator picture " + std::to_string(imageId)).c_str());
		return;
	}
	SetFlashVariable("narrator", NARRATORS[imageId < 0 ? NARRATOR_COUNT - 1 : imageId]);
}

void HudMenu::CollectableFX()
{
	playSound("mem_sfx_clic_wav");
	if (IHudGame::s_game != nullptr)
		IHudGame::s_game->FadeOut(200.0f, 0xFFFFFF, true);
}

// --- Glyphs ---------------------------------------------------------------------------------------------

void HudMenu::PreloadAllGlyphs()
{
	RudezeRA* fx = movie();
	if (fx == nullptr)
		return;
	// The old glyphs are cleared first, so the cache is filled for the current language alone.
	// This needs a loaded movie, so it has to come after Init.
	RudezeRA::ClearGlyphTextureCaches(RudezeRA::s_default_context);
	runPreloads(*fx, Application::GetInstance().m_gameLanguage == 5 ? JAPANESE_GLYPHS : LATIN_GLYPHS);
}
