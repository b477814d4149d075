// GSMainMenu: the commands of the main-menu movie, and the tables and texts the state gives the movie.
#include "states/GSMainMenu.h"

#include "audio/SoundManager.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "core/Random.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "menus/SwfMenu.h"
#include "skate/GameProfile.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkatePerformanceProfileDescriptorArray.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "text/StringMgr.h"
#include "world/SimpleAnimatedWorldObject.h"
#include "world/World.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// Turns the commands of the menu movie into changes to carousels, skater records and movie
// variables. OnFSCommand tries "rotate" first, then the command table, then the base menu. Values
// reach the movie by shared variables: array_index and array_0 onwards are set first, and the
// Flash function called next works on what they hold. m_currentCarousel counts from 1, with 0 for
// the title, so its carousel sits at m_carousels[m_currentCarousel - 1]. Choices change the
// records in memory, and startGame and resetProfile write the current character's record to its
// save file.
const char* const CHARACTER_TABLE = "./SkaterPerformanceProfile.gmap";
const char* const SHOP_TABLES[3] = {"./SkateboardDeckPerformanceProfile.gmap", "./SkateboardTruckPerformanceProfile.gmap",
                                    "./SkateboardWheelPerformanceProfile.gmap"};
const char* const SHOP_FUNCTIONS[3] = {"FillArray_ShopBoards", "FillArray_ShopTrucks", "FillArray_ShopWheels"};
const char* const SLIDE_SOUND = "mem_sfx_character_select_slide.wav";
const char* const VERSION = "1.0.7";
const int ABOUT_FIRST_STRING = 0x10000;
const int ABOUT_STRING_COUNT = 242;
// An about string that starts with this byte has a style character next and its text after that:
// the byte followed by "2Title" becomes "Title" in yellow, and other style characters are dropped
// without a colour.
const char FORM_FEED = 12;
// 36 completed challenges make 100 percent.
const float COMPLETION_PER_CHALLENGE = 2.7777779f;

// A null on either side compares as different, so a missing name matches no command.
bool same(const char* a, const char* b)
{
	return a && b && strcasecmp(a, b) == 0;
}

// Returns a temporary string, so callers use its c_str() inside the same call and do not keep the
// pointer.
std::string arrayName(int i)
{
	return "array_" + std::to_string(i);
}

SkaterConfiguration defaultRecord(int character)
{
	// Without a catalogue the record is a default-constructed one that carries just the
	// character's id.
	const SkateInventoryConfiguration* catalogue = Application::GetInstance().m_skaterInventoryConfiguration;
	if (catalogue)
		return SkaterConfiguration(character, *catalogue);
	SkaterConfiguration record;
	record.m_skaterId = character;
	return record;
}

//! Items of one kind in character c's inventory, at most what a record holds.
int inventorySize(int character, int category)
{
	const SkateInventoryConfiguration* catalogue = Application::GetInstance().m_skaterInventoryConfiguration;
	const SkaterInventoryDescriptor* inventory = catalogue ? catalogue->GetSkaterInventory(character) : nullptr;
	// A missing catalogue or inventory counts as 0 items, and the cap keeps the result usable as a
	// bound for a record's element arrays.
	const int size = inventory ? int(inventory->GetItems(category).m_num) : 0;
	return size < Gear::MAX_ELEMENTS ? size : Gear::MAX_ELEMENTS;
}

//! Saves `record` to the character's save file; a failed save is reported by the save itself.
void saveRecord(int character, const SkaterConfiguration& record)
{
	const SkaterResource* resource = GetSkaterResource(unsigned(character));
	if (!resource)
		Logs::error(("Character " + std::to_string(character) + " has no save file: its record is not saved").c_str());
	else
		record.Save(resource->m_saveFile);
}
} // namespace

// Matched without case, in this order; "rotate" is handled apart (it may fall through to the common commands).
const GSMainMenu::Command GSMainMenu::COMMANDS[] = {
	{"resetProfile", &GSMainMenu::resetProfile},
	{"load3D", &GSMainMenu::load3D},
	{"playCharAnim", &GSMainMenu::playCharAnim},
	{"startGame", &GSMainMenu::startGame},
	{"stance", &GSMainMenu::stance},
	{"twitter", &GSMainMenu::twitter},
	{"toggle3Dscrolling", &GSMainMenu::toggle3DScrolling},
	{"PreloadGlyphs", &GSMainMenu::preloadGlyphs},
	{"LaunchKestra", &GSMainMenu::launchKestra},
	{"SetLanguage", &GSMainMenu::setLanguage},
	{"PlayCharVoice", &GSMainMenu::playCharVoice},
	{"LoadTxtMenuValue", &GSMainMenu::loadTxtMenuValue},
};

void GSMainMenu::OnFSCommand(const char* command, const char* argument)
{
	if (!command)
		return;
	// Handlers get a real string from here on: loadTxtMenuValue hands it to strtol and startGame
	// appends it to a std::string, and neither accepts null.
	if (!argument)
		argument = "";
	// handleRotate returns false while the select animation plays. The table has no "rotate"
	// entry, so the command then ends up in GameMenu::OnFSCommand.
	if (same(command, "rotate") && handleRotate(argument))
		return;
	for (const Command& entry : COMMANDS)
		if (same(command, entry.name))
			return (this->*entry.handle)(argument);
	GameMenu::OnFSCommand(command, argument);
}

// --- Carousels ---

bool GSMainMenu::handleRotate(const char* argument)
{
	// playCharAnim sets this flag and load3D("char_select") clears it; in between, the carousels
	// are not turned from here.
	if (m_isPlayingSelectAnim)
		return false;
	m_isScrollFeedbackOn = false;
	ISoundManager* sounds = soundManager();
	// The slide sound belongs to the character carousel and is not started again while it is still
	// playing, so quick turns do not stack copies of it.
	if (m_currentCarousel == 1 && sounds && !sounds->IsSoundPlaying(resourceId(SLIDE_SOUND), 0))
		playMenuSound(SLIDE_SOUND);
	// On the title screen the index is 0 and no carousel is picked, yet the command still counts
	// as handled.
	IMainMenuCarousel* carousel = m_currentCarousel >= 1 && m_currentCarousel <= CAROUSEL_COUNT ? m_carousels[m_currentCarousel - 1] : nullptr;
	if (carousel)
	{
		// Any argument but "ccw" turns clockwise, an empty one included.
		if (same(argument, "ccw"))
			carousel->RotateCCW();
		else
			carousel->RotateCW();
	}
	return true;
}

void GSMainMenu::load3D(const char* argument)
{
	if (same(argument, "title"))
	{
		m_currentCarousel = 0;
	}
	else if (same(argument, "char_select"))
	{
		InitPlayerSWFCallback(0);
		// Puts back what playCharAnim changed: idle animations run again, rotation is accepted
		// again and the character carousel is enabled.
		ResetAnim();
		m_isPlayingSelectAnim = false;
		m_currentCarousel = 1;
		if (m_carousels[0])
			m_carousels[0]->SetEnabled(true);
		const int c = CurrentCharacter();
		// A locked generic character keeps its blacked-out board, since ChangeSkateboard would
		// dress it in the record's real textures.
		const bool locked = IsLockedGenericCharacter(c);
		SetFlashVariableInt("array_index", c);
		SetFlashVariableInt("isLocked", locked ? 1 : 0);
		CallFlashFunction("LoadCharacter");
		if (!locked)
			ChangeSkateboard(c);
	}
	else if (same(argument, "decks"))
		showEquipmentCarousel(2);
	else if (same(argument, "trucks"))
		showEquipmentCarousel(3);
	else if (same(argument, "wheels"))
		showEquipmentCarousel(4);
	// The movie counts from 0 for the characters: the title gives -1, characters 0, decks 1,
	// trucks 2 and wheels 3. An unknown argument leaves the carousel as it was and sends its
	// number again.
	SetFlashVariableInt("carousselMenu", m_currentCarousel - 1);
	m_isCarouselUnlocked = false;
}

void GSMainMenu::showEquipmentCarousel(int carousel)
{
	static const char* const LOAD_FUNCTIONS[] = {"LoadBoard", "LoadTrucks", "LoadWheels"};
	// Takes carousel numbers 2 to 4. For trucks the number is 3, so the category is 1, the
	// carousel is m_carousels[2] and the movie function is LoadTrucks.
	const int category = carousel - 2;
	InitPlayerSWFCallback(carousel - 1);
	m_currentCarousel = carousel;
	IMainMenuCarousel* spin = m_carousels[carousel - 1];
	const int c = CurrentCharacter();
	SkaterConfiguration* record = m_skaterConfigs[c];
	if (!spin || !record)
		return;
	// Intended: wrong result: a record that holds no count of its own (a fresh one) shows the character's inventory list;
	// a count the carousel cannot show leaves it as it was rather than turning over no element.
	int count = record->m_gear.m_nbElements[category];
	if (count <= 0)
		count = inventorySize(c, category);
	// The count has to be set before the current item and the lock marks are worked out, because
	// both use GetElementCount.
	if (!spin->SetElementCount(unsigned(count)))
		Logs::warning("The character's equipment count is one the carousel cannot show");
	// The remainder folds the carousel's element number into the list: element 13 of a carousel
	// showing 5 is item 3.
	const int item = int(spin->GetCurrentElement() % spin->GetElementCount());
	SetItemStatus(ESpinMenuID(carousel - 1));
	SetFlashVariableInt("array_index", item);
	// An item past the record's arrays is treated as locked; testing that first keeps the status
	// lookup inside the array.
	const bool locked = item >= Gear::MAX_ELEMENTS || record->m_gear.m_elements[category][item].m_status == Gear::GearElement::LOCKED;
	SetFlashVariableInt("isLocked", locked ? 1 : 0);
	// Opening the screen already makes the item in front the character's choice if it is unlocked.
	// This changes the record in memory, and the save file follows at startGame.
	if (!locked)
		record->m_gear.m_currentId[category] = item;
	CallFlashFunction(LOAD_FUNCTIONS[category]);
}

void GSMainMenu::playCharAnim(const char*)
{
	const int c = CurrentCharacter();
	if (m_carousels[0])
		m_carousels[0]->PlayElementAnim(unsigned(c), kMenuSelectAnims[c], false);
	if (m_skateboards[c])
	{
		// The board gets the same animation as its rider and is started from the beginning, to
		// keep the two in step.
		m_skateboards[c]->SetAnim(kMenuSelectAnims[c], false, 1.0f);
		m_skateboards[c]->PlayCurAnimFromStart();
	}
	// Besides blocking rotation, this flag tells startGame that the parts' carousels stand for
	// this character's choices.
	m_isPlayingSelectAnim = true;
	if (m_carousels[0])
		m_carousels[0]->SetEnabled(false);
	// The wheels are first arranged with this character's items; the record's current ids are
	// positions in that arrangement, so they are applied afterwards.
	ResetPlayerEquipment(c);
	SkaterConfiguration* record = m_skaterConfigs[c];
	for (int k = 0; k < 3 && record; ++k)
		if (m_carousels[k + 1])
			m_carousels[k + 1]->SetCurrentItem(unsigned(record->m_gear.m_currentId[k]));
}

void GSMainMenu::toggle3DScrolling(const char* argument)
{
	// Any argument but "true", in any case, disables every carousel.
	const bool enabled = same(argument, "true");
	for (IMainMenuCarousel* carousel : m_carousels)
		if (carousel)
			carousel->SetEnabled(enabled);
}

// --- Starting the game ---

void GSMainMenu::startGame(const char* argument)
{
	const int c = CurrentCharacter();
	SkaterConfiguration* record = m_skaterConfigs[c];
	World& world = World::GetInstance();
	// An argument that is neither mode leaves the world's game type as it was, and the run is
	// still requested.
	if (same(argument, "free_ride"))
		world.m_gameType = 1;
	else if (same(argument, "career"))
		world.m_gameType = 2;
	world.m_character = c;
	// A missing record counts as not goofy.
	world.m_goofiness = record && record->m_isGoofy;
	if (record)
	{
		// Intended: lost data: a run started from the characters' screen took the parts' carousels, never turned to this
		// character's parts, as its choice, losing the parts chosen in a pause menu or an earlier session. They show
		// its parts from its select animation on (playCharAnim), which holds until the characters' screen is back.
		const bool carouselsShowItsParts = m_isPlayingSelectAnim;
		for (int k = 0; k < 3; ++k)
			if (const IMainMenuCarousel* spin = m_carousels[k + 1])
			{
				if (carouselsShowItsParts)
					record->m_gear.m_currentId[k] = int(spin->GetCurrentElement() % spin->GetElementCount());
				// The count is stored even when the choice is left alone; showEquipmentCarousel
				// then reads it instead of falling back to the inventory size.
				record->m_gear.m_nbElements[k] = int(spin->GetElementCount());
			}
		// Saved after the loop so that the file holds the parts and counts just taken from the
		// carousels.
		saveRecord(c, *record);
	}
	saveProfileChoices();
	// Only a request is raised here; the record and the profile have been handed to their saves by
	// this point.
	m_startGameRequested = true;
	Logs::info((std::string("Main menu: starting a run (") + argument + ", character " + std::to_string(c) + ")").c_str());
}

void GSMainMenu::saveProfileChoices()
{
	const Application& app = Application::GetInstance();
	GameProfile profile;
	// The stored profile is loaded first so that fields not set below keep their saved values when
	// the whole profile is written back.
	profile.Load(GameProfile::s_gameProfileResource);
	profile.m_orientationStyle = app.m_orientationStyle;
	profile.m_gameLanguage = app.m_gameLanguage;
	profile.m_invertY = app.m_balanceInvertY;
	profile.m_toggleControls = app.m_isDPadLocked ? 1 : 0;
	// The stored type runs opposite to the flag: 0 when game music is used, 1 when it is not.
	profile.m_musicType = Application::s_gameMusicUsed ? 0 : 1;
	profile.Save(GameProfile::s_gameProfileResource); // a failure is reported by the save itself
}

void GSMainMenu::resetProfile(const char*)
{
	const int c = CurrentCharacter();
	if (!m_skaterConfigs[c])
		return;
	*m_skaterConfigs[c] = defaultRecord(c);
	// The default record may come from the catalogue, so both flags are cleared explicitly to make
	// intro and outro count as not shown.
	m_skaterConfigs[c]->m_hasShownIntro = false;
	m_skaterConfigs[c]->m_hasShownOutro = false;
	saveRecord(c, *m_skaterConfigs[c]);
	// The movie row, the wheels and the board are all refreshed from the record, so this follows
	// its replacement.
	ResetPlayerSWF(c);
	ResetPlayerEquipment(c);
	ChangeSkateboard(c);
}

void GSMainMenu::stance(const char* argument)
{
	// Any argument but "goofy" selects the regular stance. The choice stays in memory until the
	// record is saved.
	if (SkaterConfiguration* record = m_skaterConfigs[CurrentCharacter()])
		record->m_isGoofy = same(argument, "goofy");
}

// --- Services ---

void GSMainMenu::twitter(const char*)
{
	Application::GetInstance().m_bTwitterIsLaunching = true;
}

void GSMainMenu::preloadGlyphs(const char*)
{
	if (m_swfMenu && m_swfMenu->m_menuFX)
		m_swfMenu->m_menuFX->PreloadGlyphs(m_swfMenu->m_menuFX->GetRootNode());
}

void GSMainMenu::launchKestra(const char*)
{
	Application::GetInstance().SetKestraState(true);
}

void GSMainMenu::setLanguage(const char* argument)
{
	for (int i = 0; i < LANGUAGE_COUNT; ++i)
	{
		if (!same(argument, kLanguageCodes[i]))
			continue;
		// The event carries the index into kLanguageCodes, while the movie gets the table's own
		// spelling of the code, whatever case the argument had. An unknown code changes nothing.
		if (EventManager* bus = Application::GetInstance().m_eventManager)
			bus->raise(EvSetLanguageMainMenu(i));
		if (m_swfMenu && m_swfMenu->m_menuFX)
			m_swfMenu->m_menuFX->SetMember("currentLanguage", kLanguageCodes[i]);
	}
}

void GSMainMenu::playCharVoice(const char*)
{
	const SkatePerformanceProfileDescriptorArray table(CHARACTER_TABLE);
	const SkatePerformanceProfileDescriptor* row = table.Get(CurrentCharacter());
	if (!row)
		return;
	// r is the number of ';' separators to skip in the voice list, so 0 picks the first name.
	const int r = Random::GetRandom(0, row->numCharacterVoice);
	const std::string voices = row->characterVoices;
	size_t from = 0;
	for (int field = 0; field < r; ++field)
	{
		// With "a.wav;b.wav;c.wav" and r = 2, from moves from 0 to 6 and then to 12, the start of
		// "c.wav".
		const size_t next = voices.find(';', from);
		if (next == std::string::npos)
			return; // fewer fields than the row's count
		from = next + 1;
	}
	// For the last field find returns npos, and the resulting huge length is cut by substr at the
	// end of the string.
	playMenuSound(voices.substr(from, voices.find(';', from) - from).c_str());
}

void GSMainMenu::loadTxtMenuValue(const char* argument)
{
	// Intended: crash: a negative count is taken as none and one above 1000 as 1000, so the reload's progress never
	// divides by zero (a count of -14) and a hostile count cannot keep the menu reloading for ever.
	const long count = std::strtol(argument, nullptr, 10);
	// Text that does not start with a number is read by strtol as 0, which is kept as no text
	// menus.
	m_numTextMenus = count < 0 ? 0 : count > 1000 ? 1000 : int(count);
}

void GSMainMenu::playMenuSound(const char* name)
{
	ISoundManager* sounds = soundManager();
	// An id of -1 marks a name without a sound resource, and nothing is played for it.
	const int id = resourceId(name);
	if (sounds && id != -1)
		sounds->playEx(id, nullptr, false, 1.0f, 0, 1.0f, nullptr);
}

// --- Tables and texts for the movie ---

void GSMainMenu::setCharacterRow(int character)
{
	const SkatePerformanceProfileDescriptorArray table(CHARACTER_TABLE);
	const SkatePerformanceProfileDescriptor* row = table.Get(character);
	const SkaterConfiguration* record = m_skaterConfigs[character];
	int completed = 0;
	// Counting starts at challenge 1, so slot 0 does not add to the percentage.
	for (int k = 1; record && k < SkaterConfiguration::MAX_CHALLENGES; ++k)
		completed += record->m_isChallengeCompleted[k] ? 1 : 0;
	float completion = completed * COMPLETION_PER_CHALLENGE;
	// The limit covers more than 36 completed challenges, and the later cast drops the fraction:
	// 18 completed give 50, 7 give 19 and 37 are held at 100.
	completion = completion < 0.0f ? 0.0f : completion > 100.0f ? 100.0f : completion;
	SetFlashVariableInt("array_index", character);
	SetFlashVariableInt("array_0", int(completion));
	// The movie's stance value is 1 for regular and 0 for goofy; a character without a record is
	// shown as regular.
	SetFlashVariableInt("array_1", record && record->m_isGoofy ? 0 : 1);
	// A missing row is sent as zeros, because leaving the variables alone would show the previous
	// character's stars.
	const int stars[8] = {row ? row->jumpHeightStars : 0,   row ? row->hangTimeStars : 0,       row ? row->maxSpeedStars : 0,
	                      row ? row->trickSpeedStars : 0,   row ? row->turnSpeedStars : 0,      row ? row->railStabilityStars : 0,
	                      row ? row->lipStabilityStars : 0, row ? row->manualStabilityStars : 0};
	// Slots 0 and 1 are taken by completion and stance, so the eight star values go to array_2 up
	// to array_9.
	for (int s = 0; s < 8; ++s)
		SetFlashVariableInt(arrayName(s + 2).c_str(), stars[s]);
	CallFlashFunction("FillArray_CharProfiles");
}

void GSMainMenu::ResetPlayerSWF(int character)
{
	// The row is refilled before LoadCharacter so that the movie has the new figures when it shows
	// the character again.
	setCharacterRow(character);
	SetFlashVariableInt("array_index", character);
	CallFlashFunction("LoadCharacter");
}

void GSMainMenu::InitPlayerSWF()
{
	const SkatePerformanceProfileDescriptorArray characters(CHARACTER_TABLE);
	for (int i = 0; i < MAX_CHARACTERS; ++i)
	{
		const SkatePerformanceProfileDescriptor* row = characters.Get(i);
		SkaterResource* resource = GetSkaterResource(unsigned(i));
		if (row && resource)
		{
			// strncpy adds no terminator when the name fills the buffer, so one byte is held back
			// and set to zero on the next line.
			std::strncpy(resource->m_name, row->name.c_str(), sizeof resource->m_name - 1);
			resource->m_name[sizeof resource->m_name - 1] = '\0';
		}
		// A character without a row sends an empty name, which keeps the later names at their own
		// indices.
		SetFlashVariable(arrayName(i).c_str(), row ? row->name.c_str() : "");
	}
	CallFlashFunction("FillArray_CharNames");
	for (int i = 0; i < MAX_CHARACTERS; ++i)
		setCharacterRow(i);
	for (int k = 0; k < 3; ++k)
	{
		const SkatePerformanceProfileDescriptorArray shop(SHOP_TABLES[k]);
		for (unsigned i = 0; i < shop.m_num; ++i)
		{
			const SkatePerformanceProfileDescriptor* row = shop.Get(int(i));
			const int stars[8] = {row->jumpHeightStars,  row->hangTimeStars,      row->maxSpeedStars,     row->trickSpeedStars,
			                      row->turnSpeedStars,   row->railStabilityStars, row->lipStabilityStars, row->manualStabilityStars};
			// Each shop row is one call with array_index as its row number. Its stars start at
			// array_0, not at array_2 as in a character's row.
			SetFlashVariableInt("array_index", int(i));
			for (int s = 0; s < 8; ++s)
				SetFlashVariableInt(arrayName(s).c_str(), stars[s]);
			CallFlashFunction(SHOP_FUNCTIONS[k]);
		}
	}
	const SkateInventoryConfiguration* catalogue = Application::GetInstance().m_skaterInventoryConfiguration;
	for (int i = 0; catalogue && i < MAX_CHARACTERS; ++i)
	{
		const SkaterInventoryDescriptor* inventory = catalogue->GetSkaterInventory(i);
		if (!inventory)
			continue;
		SetFlashVariableInt("array_index", i);
		for (int k = 0; k < 3; ++k)
		{
			const InventoryItemDescriptorArray& items = inventory->GetItems(k);
			// array_0 holds the category, so item n goes to array_(n + 1): the first item is in
			// array_1. array_index keeps the character through all three categories.
			SetFlashVariableInt("array_0", k);
			// Entries past this list's end keep what a longer earlier list set there.
			for (unsigned n = 0; n < items.m_num; ++n)
				if (const InventoryItemDescriptor* item = items.Get(int(n)))
					SetFlashVariableInt(arrayName(int(n) + 1).c_str(), item->m_index);
			CallFlashFunction("FillArray_Inventory");
		}
	}
}

void GSMainMenu::UpdateAboutString()
{
	std::string text = "<p align=\"right\"><font color=\"#FFFFFF\" size=\"16\" face=\"mplus-1c-regular\">";
	StringMgr* strings = StringMgr::Get();
	for (int i = 0; i < ABOUT_STRING_COUNT; ++i)
	{
		// A missing string becomes an empty line and still adds its line break, so the layout
		// keeps its spacing.
		const char* entry = strings ? strings->GetString(ABOUT_FIRST_STRING + i) : nullptr;
		const std::string line = entry ? entry : "";
		if (line.compare(0, 2, "V ") == 0)
		{
			// The version text is built once and kept. A string starting with "V " is replaced by
			// it whole, so a number in the string table is not shown.
			if (m_versionString.empty())
				m_versionString = std::string("V ") + VERSION;
			text += m_versionString;
		}
		else if (line.size() > 2 && line[0] == FORM_FEED)
			text += line[1] == '2' ? "<font color=\"#FFFF00\">" + line.substr(2) + "</font>" : line.substr(2);
		else
			text += line;
		text += "\n";
	}
	text += "</font></p>";
	SetFlashVariable("aboutCredit_txt", text.c_str());
}
