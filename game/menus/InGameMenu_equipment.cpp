// InGameMenu: the equipment screens: three carousels of decks, trucks and wheels over the character's
// inventory, the lock marks, the choice kept in the save record, and the star tables of the movie.
#include "menus/InGameMenu.h"

#include "core/Application.h"
#include "core/Logs.h"
#include "menus/IPauseMenuGame.h"
#include "menus/SpinMenu.h"
#include "menus/SubSpinMenuFramework.h"
#include "menus/SwfMenu.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkatePerformanceProfileDescriptorArray.h"
#include "skate/SkaterConfiguration.h"
#include "script/ISoundManager.h"

#include "ISceneNode.h"
#include "IVideoDriver.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>

namespace
{
// Links the movie's equipment screens, the 3D carousels and the character's save record. load3D
// opens a screen, building the carousels when needed; carouselStep then follows the spinning one,
// and showItem keeps an unlocked item as the choice and has the movie load it. A changed item
// raises m_isGearChanged, on which updateStats saves, refreshes the skater and redraws the stars.
// Three numbers must not be mixed up: the carousel type, an item's position in the character's
// inventory, and the library element that GetMapId gives for that position.
struct CarouselFiles
{
	const char* description;
	const char* library;
	const char* loadFunction;
	const char* argument;
	const char* clip;
};

// Indexed by ESpinMenuID, so the rows must keep the order decks, trucks, wheels. The argument
// column is what load3D compares with the text sent by the movie.
const CarouselFiles CAROUSELS[InGameMenu::SPINMENU_COUNT] = {
	{"./SkateboardCaroussel.array", "SkateboardDeckLibrary.gmap", "LoadBoard", "decks", "mc_dummy_3d_decks"},
	{"./SkateboardTruckCaroussel.array", "SkateboardTruckLibrary.gmap", "LoadTrucks", "trucks", "mc_dummy_3d_trucks"},
	{"./SkateboardWheelCaroussel.array", "SkateboardWheelLibrary.gmap", "LoadWheels", "wheels", "mc_dummy_3d_wheels"},
};

//! The performance tables in the movie's table order (decks, trucks, wheels) and its fill functions.
const char* const PERFORMANCE_FILES[InGameMenu::SPINMENU_COUNT] = {"./SkateboardDeckPerformanceProfile.gmap",
	"./SkateboardTruckPerformanceProfile.gmap", "./SkateboardWheelPerformanceProfile.gmap"};
const char* const SHOP_FUNCTIONS[InGameMenu::SPINMENU_COUNT] = {"FillArray_ShopBoards", "FillArray_ShopTrucks",
	"FillArray_ShopWheels"};
const char* const CHARACTER_PERFORMANCE_FILE = "./SkaterPerformanceProfile.gmap";
const char* const SLIDE_SOUND = "mem_sfx_character_select_slide.wav";

// The two eights are independent: STAT_COUNT is the number of ratings, MAX_STARS the number of
// star cells drawn for one rating.
constexpr int STAT_COUNT = 8;
constexpr int MAX_STARS = 8;
// Codes sent to the movie for one star: the character's own star, one of its own that the chosen
// parts take away, or one that they add.
enum StarCell
{
	CELL_EMPTY = 0,
	CELL_OWN = 1,
	CELL_TAKEN = 2,
	CELL_ADDED = 3
};

//! The eight ratings of a record in the movie's order; zeros for a missing record.
void ratingsOf(const SkatePerformanceProfileDescriptor* r, int out[STAT_COUNT])
{
	const int zeros[STAT_COUNT] = {};
	if (r == nullptr)
	{
		std::copy(zeros, zeros + STAT_COUNT, out);
		return;
	}
	// RefreshSkaterStatsSWF sends the position in this list as array_index, so a reordering would
	// show ratings in the wrong rows.
	const int values[STAT_COUNT] = {r->jumpHeightStars, r->hangTimeStars, r->maxSpeedStars, r->trickSpeedStars,
		r->turnSpeedStars, r->railStabilityStars, r->lipStabilityStars, r->manualStabilityStars};
	std::copy(values, values + STAT_COUNT, out);
}

std::string arrayName(int index)
{
	return "array_" + std::to_string(index);
}

const SkateInventoryConfiguration* catalogue()
{
	// May be null, which callers test before use.
	return Application::GetInstance().m_skaterInventoryConfiguration;
}
} // namespace

// --- Building and releasing the carousels ------------------------------------------------------------------

unsigned InGameMenu::usableElements(int type) const
{
	const SubSpinMenuFramework* carousel = m_spinMenus[type];
	// The callers use the result as a divisor for the current element, so they must first rule out
	// the 0 returned when there is no carousel.
	return carousel != nullptr ? std::min<unsigned>(carousel->m_numElements, Gear::MAX_ELEMENTS) : 0;
}

void InGameMenu::InitSpinMenus()
{
	// The slots must be empty on entry, as new carousels overwrite the pointers; load3D ensures
	// this by testing m_areSpinMenusBuilt.
	for (int t = 0; t < SPINMENU_COUNT; ++t)
	{
		m_spinMenus[t] = new SubSpinMenuFramework(CAROUSELS[t].description, CAROUSELS[t].library);
		// A library larger than the save record is only reported. The carousel keeps all its
		// items, and usableElements limits the positions used with the record.
		if (m_spinMenus[t]->m_numElements > Gear::MAX_ELEMENTS)
		{
			char line[256];
			std::snprintf(line, sizeof(line), "Pause menu: %s holds %u items; the save record keeps the first %d",
				CAROUSELS[t].library, m_spinMenus[t]->m_numElements, Gear::MAX_ELEMENTS);
			Logs::warning(line);
		}
		m_spinMenus[t]->m_spinMenu->m_enabledInertia = true;
		m_spinMenus[t]->m_spinMenu->m_baseSpinSpeed = 1.5f;
	}
	// Runs once all three carousels exist, since it skips empty slots, and before the saved
	// choices are selected below.
	ResetPlayerEquipment(m_characterId);
	for (int t = 0; t < SPINMENU_COUNT; ++t)
	{
		const int chosen = m_skaterConfiguration != nullptr ? m_skaterConfiguration->m_gear.m_currentId[t] : 0;
		// A negative saved choice selects the first item.
		m_spinMenus[t]->SetCurrentItem(chosen >= 0 ? static_cast<unsigned>(chosen) : 0u);
	}

	SetFlashVariableInt("array_index", m_characterId);
	const SkaterInventoryDescriptor* inventory = catalogue() != nullptr ? catalogue()->GetSkaterInventory(m_characterId) : nullptr;
	for (int t = 0; t < SPINMENU_COUNT; ++t)
	{
		// array_0 carries the type, so the items start at array_1. Trucks with library elements 4
		// and 7 are sent as array_0 = 1, array_1 = 4 and array_2 = 7.
		SetFlashVariableInt("array_0", t);
		if (inventory != nullptr)
		{
			const InventoryItemDescriptorArray& items = inventory->GetItems(t);
			for (unsigned i = 0; i < items.m_num; ++i)
				SetFlashVariableInt(arrayName(static_cast<int>(i) + 1).c_str(), items.Get(static_cast<int>(i))->m_index);
		}
		CallFlashFunction("FillArray_Inventory");
	}
	// Set last, because Update and load3D take this flag as proof that all three slots are filled.
	m_areSpinMenusBuilt = true;
}

void InGameMenu::ResetPlayerEquipment(int character)
{
	const SkaterInventoryDescriptor* inventory = catalogue() != nullptr ? catalogue()->GetSkaterInventory(character) : nullptr;
	if (inventory == nullptr)
		return;
	for (int t = 0; t < SPINMENU_COUNT; ++t)
	{
		SubSpinMenuFramework* carousel = m_spinMenus[t];
		if (carousel == nullptr)
			continue;
		const InventoryItemDescriptorArray& items = inventory->GetItems(t);
		// Bounded by both the inventory and the carousel. With items 4 and 7, position 0 shows
		// element 4 and position 1 shows element 7, while later positions keep their mapping.
		for (unsigned i = 0; i < items.m_num && i < carousel->m_numElements; ++i)
		{
			// An item whose library position lies outside the carousel keeps the identity there.
			const int element = items.Get(static_cast<int>(i))->m_index;
			if (element >= 0 && static_cast<unsigned>(element) < carousel->m_numElements)
				carousel->m_arrangementMap[i] = static_cast<unsigned>(element);
		}
	}
}

void InGameMenu::DeinitSpinMenus()
{
	// Taken by reference so that the slot itself becomes null; the other methods test the slots
	// for that.
	for (SubSpinMenuFramework*& carousel : m_spinMenus)
	{
		delete carousel;
		carousel = nullptr;
	}
	m_areSpinMenusBuilt = false;
}

void InGameMenu::ReloadSkaterConfig()
{
	// Replaces the record in memory, so choices not yet saved are lost.
	if (m_skaterConfiguration != nullptr)
		m_skaterConfiguration->Load(saveFile());
}

// --- Locks and choices -----------------------------------------------------------------------------------

bool InGameMenu::isLocked(int type, unsigned position) const
{
	// Takes an inventory position, not a library element. A missing record counts as locked, and
	// showItem relies on this when it uses the record without a test of its own.
	return m_skaterConfiguration == nullptr || position >= static_cast<unsigned>(Gear::MAX_ELEMENTS) ||
	       m_skaterConfiguration->m_gear.m_elements[type][position].m_status == Gear::GearElement::LOCKED;
}

void InGameMenu::SetItemStatus(ESpinMenuID id)
{
	if (id < SPINMENU_DECKS || id > SPINMENU_WHEELS || m_spinMenus[id] == nullptr || m_skaterConfiguration == nullptr ||
	    catalogue() == nullptr)
		return;
	SubSpinMenuFramework* carousel = m_spinMenus[id];
	// m_nbElements must be up to date here; load3D sets it just before the call.
	const int count = std::min(m_skaterConfiguration->m_gear.m_nbElements[id], Gear::MAX_ELEMENTS);
	for (int i = 0; i < count; ++i)
	{
		// The record is read by position, but the lock nodes are stored by library element: if
		// position 0 maps to element 4, m_lockNode[4] shows the state of m_elements[id][0].
		const int element = catalogue()->GetMapId(m_characterId, id, i);
		if (element < 0 || static_cast<unsigned>(element) >= carousel->m_numElements)
			continue;
		if (zaz::scene::ISceneNode* lock = carousel->m_lockNode[element])
			lock->setVisible(isLocked(id, static_cast<unsigned>(i)));
	}
}

void InGameMenu::showItem(ESpinMenuID t, unsigned p)
{
	// p has to be below usableElements(t), which the callers ensure with a modulo. The load
	// function gets no arguments, so its variables are written before the call.
	SetFlashVariableInt("array_index", static_cast<int>(p));
	const bool locked = isLocked(t, p);
	// A locked item is still shown, but the previous choice stays in the record.
	if (!locked)
		m_skaterConfiguration->m_gear.m_currentId[t] = static_cast<int>(p);
	SetFlashVariableInt("isLocked", locked ? 1 : 0);
	CallFlashFunction(CAROUSELS[t].loadFunction);
}

void InGameMenu::load3D(const char* argument)
{
	if (!m_areSpinMenusBuilt)
		InitSpinMenus();
	// Registered once per movie; Init clears the flag when it loads a new one.
	if (!m_areDisplayCallbacksSet && m_swfMenu != nullptr)
	{
		m_currentSpinMenu = SPINMENU_DECKS;
		for (const CarouselFiles& c : CAROUSELS)
			m_swfMenu->m_menuFX->RegisterDisplayCallback(c.clip, &InGameMenu::RenderAbout, this);
		m_areDisplayCallbacksSet = true;
	}
	// No null test is needed, as InitSpinMenus has filled every slot by now.
	for (SubSpinMenuFramework* carousel : m_spinMenus)
		carousel->m_spinMenu->m_isEnabled = true;
	// Opening another carousel while the screen is still open rereads the file and drops unsaved
	// choices. The first opening keeps the record in memory; updateStats and exitMenu end this
	// state.
	if (m_isCarouselScreenOpen)
		ReloadSkaterConfig();
	m_isCarouselScreenOpen = true;

	for (int t = 0; t < SPINMENU_COUNT; ++t)
	{
		// An argument that matches no row leaves the current carousel as it was.
		if (strcasecmp(argument, CAROUSELS[t].argument) != 0)
			continue;
		const ESpinMenuID id = static_cast<ESpinMenuID>(t);
		m_currentSpinMenu = id;
		const unsigned count = usableElements(t);
		if (m_skaterConfiguration != nullptr && count > 0)
		{
			// The count goes into the record before SetItemStatus, which loops up to it.
			m_skaterConfiguration->m_gear.m_nbElements[t] = static_cast<int>(count);
			SetItemStatus(id);
			// Brings an element past the usable range back into it: with 8 usable positions,
			// element 9 becomes position 1.
			showItem(id, m_spinMenus[t]->m_currentElement % count);
		}
	}
	// The movie counts from 1: decks 1, trucks 2, wheels 3.
	SetFlashVariableInt("carousselMenu", m_currentSpinMenu + 1);
	// Makes carouselStep report the resting state again, so the movie is unlocked for the newly
	// opened carousel.
	m_isIdleShown = false;
}

void InGameMenu::RenderAbout(swf::render_state&, void* user)
{
	// The pointer registered in load3D. All three clips share this callback, so what is drawn
	// depends on m_currentSpinMenu and not on the clip.
	InGameMenu* menu = static_cast<InGameMenu*>(user);
	if (menu == nullptr || menu->m_currentSpinMenu > SPINMENU_WHEELS || menu->m_spinMenus[menu->m_currentSpinMenu] == nullptr)
		return;
	zaz::video::IVideoDriver* driver = Application::s_videoDriver;
	// The previous batching setting is remembered and put back after the drawing, so the rest of
	// the frame is unaffected. Without a driver the options are skipped.
	const bool batching = driver != nullptr && driver->getOption(zaz::video::EVDO_BATCHING);
	if (driver != nullptr)
		driver->setOption(zaz::video::EVDO_BATCHING, true);
	menu->m_spinMenus[menu->m_currentSpinMenu]->m_spinMenu->Render();
	if (driver != nullptr)
		driver->setOption(zaz::video::EVDO_BATCHING, batching);
}

void InGameMenu::carouselStep()
{
	if (m_currentSpinMenu > SPINMENU_WHEELS)
	{
		SetFlashVariableInt("is_idle", 1);
		return;
	}
	// Used without a null test: Update comes here only while m_areSpinMenusBuilt is set.
	SubSpinMenuFramework* carousel = m_spinMenus[m_currentSpinMenu];
	carousel->Update();
	// m_isIdleShown holds what the movie was last told, so it is locked or unlocked once per
	// change and not on every frame.
	const bool resting = carousel->m_spinMenu->m_rotation == SpinMenu::ROTATION_NONE;
	if (!resting && m_isIdleShown)
	{
		SetFlashVariableInt("is_idle", 0);
		CallFlashFunction("LockCarousselMenu");
		m_isIdleShown = false;
	}
	else if (resting && !m_isIdleShown)
	{
		SetFlashVariableInt("is_idle", 1);
		CallFlashFunction("UnlockCarousselMenu");
		m_isIdleShown = true;
	}
	if (carousel->m_spinMenu->m_bJustStartedSpinning)
	{
		ISoundManager* sounds = soundManager();
		const int id = resourceId(SLIDE_SOUND);
		if (sounds != nullptr && id >= 0)
			sounds->playEx(id, nullptr, false, 1.0f, 0, 1.0f, nullptr);
	}
	const unsigned count = usableElements(m_currentSpinMenu);
	if (carousel->m_isCurrentItemChanged && count > 0 && m_skaterConfiguration != nullptr)
	{
		// Raised for a locked item too, although showItem then leaves the saved choice alone.
		m_isGearChanged = true;
		showItem(m_currentSpinMenu, carousel->m_currentElement % count);
	}
}

void InGameMenu::updateStats(const char*)
{
	if (m_isGearChanged && m_skaterConfiguration != nullptr)
	{
		// Leaving the screen takes each carousel's position as the choice, locked or not.
		for (int t = 0; t < SPINMENU_COUNT; ++t)
		{
			const unsigned count = usableElements(t);
			if (count > 0)
				m_skaterConfiguration->m_gear.m_currentId[t] = static_cast<int>(m_spinMenus[t]->m_currentElement % count);
		}
		// The file must be written before the refresh, which rebuilds the board from the saved
		// gear. The stars follow from the choices just set above.
		m_skaterConfiguration->Save(saveFile());
		if (IPauseMenuGame::s_game != nullptr)
			IPauseMenuGame::s_game->RefreshSkaterEquipment();
		RefreshSkaterStatsSWF();
		m_isGearChanged = false;
	}
	// Cleared even when nothing changed, so the next load3D starts from the record in memory.
	m_isCarouselScreenOpen = false;
}

// --- Star tables -----------------------------------------------------------------------------------------

void InGameMenu::InitSkateboardSWF()
{
	for (int table = 0; table < SPINMENU_COUNT; ++table)
	{
		const SkatePerformanceProfileDescriptorArray records(PERFORMANCE_FILES[table]);
		// Each record is sent as one row: its number in array_index, its ratings in array_0 to
		// array_7, then the call that stores them. The variables are reused, so the call has to
		// follow its own row.
		for (unsigned i = 0; i < records.m_num; ++i)
		{
			SetFlashVariableInt("array_index", static_cast<int>(i));
			int ratings[STAT_COUNT];
			ratingsOf(records.Get(static_cast<int>(i)), ratings);
			for (int s = 0; s < STAT_COUNT; ++s)
				SetFlashVariableInt(arrayName(s).c_str(), ratings[s]);
			CallFlashFunction(SHOP_FUNCTIONS[table]);
			if (table == SPINMENU_WHEELS)
				CallFlashFunction("LoadCharacter");
		}
	}
}

void InGameMenu::RefreshSkaterStatsSWF()
{
	const SkatePerformanceProfileDescriptorArray characters(CHARACTER_PERFORMANCE_FILE);
	int own[STAT_COUNT];
	ratingsOf(characters.Get(m_characterId), own);
	int parts[SPINMENU_COUNT][STAT_COUNT];
	for (int t = 0; t < SPINMENU_COUNT; ++t)
	{
		const SkatePerformanceProfileDescriptorArray table(PERFORMANCE_FILES[t]);
		const int chosen = m_skaterConfiguration != nullptr ? m_skaterConfiguration->m_gear.m_currentId[t] : 0;
		// The record holds an inventory position while the performance tables go by library
		// element, hence the mapping. A part without a record adds nothing, as ratingsOf gives
		// zeros for it.
		const int element = catalogue() != nullptr ? catalogue()->GetMapId(m_characterId, t, chosen) : -1;
		ratingsOf(table.Get(element), parts[t]);
	}
	for (int s = 0; s < STAT_COUNT; ++s)
	{
		const int total = own[s] + parts[0][s] + parts[1][s] + parts[2][s];
		// The counts add up to eight. With 5 own stars and a total of 7 they are 5 own, 2 added
		// and 1 empty, sent as 1 1 1 1 1 3 3 0.
		int base = own[s], lost = 0, gained = total - own[s], empty = MAX_STARS - total;
		// Parts that lower the rating: 5 own stars and a total of 3 give 3 kept, 2 taken and 3
		// empty, sent as 1 1 1 2 2 0 0 0.
		if (total < own[s])
			base = total, lost = own[s] - total, gained = 0, empty = MAX_STARS - own[s];
		SetFlashVariableInt("array_index", s);
		for (int cell = 0; cell < MAX_STARS; ++cell)
		{
			// The cells are filled from the left in a fixed order: own, taken, added, empty. A
			// total above eight is cut at the last cell: 6 own stars and a total of 10 show 6 own
			// and 2 added.
			int code = CELL_EMPTY;
			if (base > 0)
				--base, code = CELL_OWN;
			else if (lost > 0)
				--lost, code = CELL_TAKEN;
			else if (gained > 0)
				--gained, code = CELL_ADDED;
			else if (empty > 0)
				--empty;
			SetFlashVariableInt(arrayName(cell).c_str(), code);
		}
		CallFlashFunction("FillArray_CharProfiles");
	}
	// Called once, after all eight rating rows have been handed over.
	CallFlashFunction("LoadStatsChar");
}
