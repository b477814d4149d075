// GSMainMenu: the showroom: each character's board wearing its equipment textures, locked characters in black,
// lock markers on the equipment, animations, and the current carousel drawn inside the movie.
#include "states/GSMainMenu.h"

#include "core/Application.h"
#include "effects/SceneNodeTraverseTools.h"
#include "menus/SwfMenu.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkaterConfiguration.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "IVideoDriver.h"
#include "ISceneNode.h"
#include "ITexture.h"

namespace
{
// Dresses the boards by swapping textures by name. A board model starts with the placeholder
// textures; buildBoards and ReplaceTexture put the chosen items over them, and FreeTexture puts
// the placeholders back so that the next swap finds them. m_boardTextures remembers what each
// board wears, which makes that return possible, so it has to change together with the board. The
// carousels are drawn by RenderAbout, which the movie calls for the clips registered in
// InitPlayerSWFCallback.
const char* const PLACEHOLDERS[3] = {"skateboard_viz_deck.tga", "skateboard_viz_trucks.tga", "skateboard_viz_wheels.tga"};
// In the order of m_carousels: characters, decks, trucks, wheels.
const char* const CALLBACK_CLIPS[GSMainMenu::CAROUSEL_COUNT] = {"mc_dummy_3d_characters", "mc_dummy_3d_decks",
                                                               "mc_dummy_3d_trucks", "mc_dummy_3d_wheels"};
const char* const BOARD_MODEL = "./GENERIC_SKATEBOARD.bdae";
const char* const BOARD_ANIMATIONS = "./ANIM_SKATEBOARD_MENU.bdae";
const char* const SKATER_BOARD_NODE = "skater_goofy";
const char* const BOARD_GOOFY_NODE = "skateboard_goofy";
//! The body texture of each generic character, blacked out while it is locked.
const char* const GENERIC_TEXTURES[2] = {"generic_guy.tga", "diffuse_gen_girl.tga"};
// Characters 6 and 7 are the generic ones; each one's body texture is GENERIC_TEXTURES[character -
// 6].
const int FIRST_GENERIC = 6;

zaz::video::IVideoDriver* videoDriver()
{
	return Application::s_videoDriver;
}

const SkateInventoryConfiguration* catalogue()
{
	return Application::GetInstance().m_skaterInventoryConfiguration;
}

void hideNode(zaz::scene::ISceneNode* node)
{
	// Accepts null so that the result of a node search can be passed straight in.
	if (node)
		node->setVisible(false);
}

zaz::scene::ISceneNode* findBelow(zaz::scene::ISceneNode* root, const char* name)
{
	return root ? SceneNodeTraverseTools::FindSceneNode(root, name) : nullptr;
}

//! The texture of an equipment library's item: the item's name is its texture file.
zaz::video::ITexture* itemTexture(const SimpleAnimatedObjectDescriptorArray& library, int libraryIndex)
{
	const SimpleAnimatedObjectDescriptor* descriptor = library.Get(libraryIndex);
	// Returns null without a descriptor, a driver or a name, and callers store that null as "no
	// texture".
	if (!descriptor || !videoDriver() || descriptor->name.empty())
		return nullptr;
	return videoDriver()->getTexture(descriptor->name.c_str());
}
} // namespace

zaz::video::ITexture* GSMainMenu::equipmentTexture(int category, int libraryIndex)
{
	// Uses the library the catalogue already holds, whereas ReplaceTexture reads the library files
	// again.
	const SkateInventoryConfiguration* equipment = catalogue();
	return equipment ? itemTexture(equipment->GetLibrary(category), libraryIndex) : nullptr;
}

void GSMainMenu::buildBoards(int first, int last)
{
	// last is included in the range, and a value beyond the final character is cut off by the
	// second test.
	for (int c = first; c <= last && c < MAX_CHARACTERS; ++c)
	{
		SkaterConfiguration* record = m_skaterConfigs[c];
		const SkateInventoryConfiguration* equipment = catalogue();
		if (!record || !equipment)
			continue;
		zaz::scene::ISceneNode* character = m_carousels[0] ? m_carousels[0]->GetElementNode(unsigned(c)) : nullptr;
		// Without a character model on a wheel the board has nothing to ride under; its textures are still the
		// character's, so the equipment bookkeeping stays the same.
		if (character)
		{
			// The character model brings its own board node, which would be drawn together with
			// the separate board made here.
			hideNode(findBelow(character, SKATER_BOARD_NODE));
			SimpleAnimatedWorldObject* board = new SimpleAnimatedWorldObject(-1);
			// The state owns the board through this slot, and takeDownShowroom deletes it.
			m_skateboards[c] = board;
			board->Load(BOARD_MODEL, BOARD_ANIMATIONS);
			board->SetAnim(kMenuIdleAnims[c], true, 1.0f);
			board->PlayCurAnimFromStart();
			SceneNodeTraverseTools::SetMaterialFlag(board->GetSceneNode(), zaz::video::EMF_LIGHTING, false);
		}
		for (int k = 0; k < 3; ++k)
		{
			// The record stores a position in the character's inventory; GetMapId turns it into
			// the index of the library item whose name is the texture file.
			m_boardTextures[c][k] = equipmentTexture(k, equipment->GetMapId(c, k, record->m_gear.m_currentId[k]));
			if (m_skateboards[c])
				SceneNodeTraverseTools::ReplaceTexture(m_skateboards[c]->GetSceneNode(), PLACEHOLDERS[k], m_boardTextures[c][k]);
		}
		if (m_skateboards[c] && m_skateboards[c]->GetSceneNode())
		{
			hideNode(m_skateboards[c]->FindSceneNode(BOARD_GOOFY_NODE));
			// As a child of the character's node the board follows it when the carousel turns.
			character->addChild(m_skateboards[c]->GetSceneNode());
		}
	}
}

void GSMainMenu::blackOutLockedGenericCharacters()
{
	for (int g = 0; g < 2; ++g)
	{
		const int c = FIRST_GENERIC + g;
		// Unlocked characters keep their own textures, both on the body and on the board.
		if (!IsLockedGenericCharacter(c))
			continue;
		if (zaz::scene::ISceneNode* character = m_carousels[0] ? m_carousels[0]->GetElementNode(unsigned(c)) : nullptr)
			SceneNodeTraverseTools::ReplaceTexture(character, GENERIC_TEXTURES[g], m_lockedTexture);
		for (zaz::video::ITexture*& texture : m_boardTextures[c])
		{
			// The swap needs the name of the texture worn now, so it comes before the entry is
			// overwritten.
			if (m_skateboards[c] && texture)
				SceneNodeTraverseTools::ReplaceTexture(m_skateboards[c]->GetSceneNode(), texture->getName().c_str(), m_lockedTexture);
			// The loop variable is a reference, so this updates m_boardTextures itself, and
			// FreeTexture will later search for the black texture.
			texture = m_lockedTexture;
		}
	}
}

void GSMainMenu::ResetAnim()
{
	// A missing carousel counts as 0 elements, which keeps the loop from using the null pointer.
	// The second limit protects the per-character arrays when the wheel holds more elements.
	const unsigned count = m_carousels[0] ? m_carousels[0]->GetElementCount() : 0;
	for (unsigned c = 0; c < count && c < unsigned(MAX_CHARACTERS); ++c)
	{
		m_carousels[0]->PlayElementAnim(c, kMenuIdleAnims[c], true);
		if (m_skateboards[c])
		{
			m_skateboards[c]->SetAnim(kMenuIdleAnims[c], true, 1.0f);
			m_skateboards[c]->PlayCurAnimFromStart();
		}
	}
}

void GSMainMenu::ResetPlayerEquipment(int character)
{
	const SkateInventoryConfiguration* equipment = catalogue();
	const SkaterInventoryDescriptor* inventory = equipment ? equipment->GetSkaterInventory(character) : nullptr;
	for (int k = 0; inventory && k < 3; ++k)
	{
		IMainMenuCarousel* spin = m_carousels[k + 1];
		const InventoryItemDescriptorArray& items = inventory->GetItems(k);
		// Position n on the wheel shows the library element named by inventory item n: if the
		// second item has index 7, position 1 shows element 7.
		for (unsigned n = 0; spin && n < items.m_num; ++n)
			spin->SetArrangement(n, unsigned(items.Get(int(n))->m_index));
	}
}

void GSMainMenu::SetItemStatus(ESpinMenuID carousel)
{
	// Valid for the three parts' carousels: 1 is decks and gives category 0, 3 is wheels and gives
	// category 2. The character carousel, 0, has no category.
	const int category = int(carousel) - 1;
	const int c = CurrentCharacter();
	IMainMenuCarousel* spin = m_carousels[carousel];
	const SkaterConfiguration* record = m_skaterConfigs[c];
	const SkateInventoryConfiguration* equipment = catalogue();
	if (!spin || !record || !equipment)
		return;
	// Intended: wrong result: the positions the carousel shows, the inventory's count for a fresh record that holds none of
	// its own (the record's count alone left every lock mark unset there).
	const int count = int(spin->GetElementCount());
	for (int k = 0; k < count && k < Gear::MAX_ELEMENTS; ++k)
	{
		// k is an inventory position, but lock nodes belong to library elements, so it is mapped
		// first. A negative result means there is no element to mark.
		const int element = equipment->GetMapId(c, category, k);
		zaz::scene::ISceneNode* lock = element >= 0 ? spin->GetLockNode(unsigned(element)) : nullptr;
		// Visibility is set both ways because the wheel is shared: a mark left by the previous
		// character has to disappear when this one owns the part.
		if (lock)
			lock->setVisible(record->m_gear.m_elements[category][k].m_status == Gear::GearElement::LOCKED);
	}
}

void GSMainMenu::ChangeSkateboard(int character)
{
	const SkaterConfiguration* record = m_skaterConfigs[character];
	const SkateInventoryConfiguration* equipment = catalogue();
	if (!record || !equipment)
		return;
	// The three current ids are inventory positions and are mapped to library indices here, as
	// ReplaceTexture expects.
	const int deck = equipment->GetMapId(character, 0, record->m_gear.m_currentId[0]);
	const int truck = equipment->GetMapId(character, 1, record->m_gear.m_currentId[1]);
	const int wheel = equipment->GetMapId(character, 2, record->m_gear.m_currentId[2]);
	zaz::scene::ISceneNode* board = m_skateboards[character] ? m_skateboards[character]->GetSceneNode() : nullptr;
	// The order matters: FreeTexture finds the old textures through m_boardTextures, and
	// ReplaceTexture overwrites those entries and searches the board for the placeholders. Without
	// a board node, just the entries change.
	FreeTexture(board, character);
	ReplaceTexture(board, character, deck, truck, wheel);
}

void GSMainMenu::FreeTexture(zaz::scene::ISceneNode* board, int character)
{
	for (int k = 0; k < 3; ++k)
	{
		zaz::video::ITexture* texture = m_boardTextures[character][k];
		// Nothing is released here: the board goes back to its placeholder, and the entry in
		// m_boardTextures stays until a caller replaces or clears it.
		if (board && texture && videoDriver())
			SceneNodeTraverseTools::ReplaceTexture(board, texture->getName().c_str(), videoDriver()->getTexture(PLACEHOLDERS[k]));
	}
}

void GSMainMenu::ReplaceTexture(zaz::scene::ISceneNode* board, int character, int deck, int truck, int wheel)
{
	// The libraries are read from their files again, so a board changed in the menu wears what they hold now.
	const SimpleAnimatedObjectDescriptorArray libraries[3] = {
		SimpleAnimatedObjectDescriptorArray(SkateInventoryConfiguration::DECK_LIBRARY_FILE),
		SimpleAnimatedObjectDescriptorArray(SkateInventoryConfiguration::TRUCK_LIBRARY_FILE),
		SimpleAnimatedObjectDescriptorArray(SkateInventoryConfiguration::WHEEL_LIBRARY_FILE)};
	// Deck, truck, wheel is the order shared by the libraries, PLACEHOLDERS and m_boardTextures,
	// so one k serves them all.
	const int indices[3] = {deck, truck, wheel};
	for (int k = 0; k < 3; ++k)
	{
		m_boardTextures[character][k] = itemTexture(libraries[k], indices[k]);
		if (board)
			SceneNodeTraverseTools::ReplaceTexture(board, PLACEHOLDERS[k], m_boardTextures[character][k]);
	}
}

void GSMainMenu::takeDownShowroom()
{
	zaz::video::IVideoDriver* driver = videoDriver();
	// The boards let go of the equipment textures before these are removed from the driver, and
	// before the boards themselves are deleted.
	for (int c = 0; c < MAX_CHARACTERS; ++c)
		if (m_skateboards[c])
			FreeTexture(m_skateboards[c]->GetSceneNode(), c);
	for (const auto& entry : m_equipmentTextureNames)
	{
		zaz::video::ITexture* texture = driver ? driver->getTexture(entry.first.c_str()) : nullptr;
		// entry.second is the part's category. A name that contains that category's placeholder is
		// skipped, with or without a path before it, so the placeholder stays in the driver.
		if (texture && entry.first.find(PLACEHOLDERS[entry.second]) == std::string::npos)
			driver->removeTexture(texture);
	}
	m_equipmentTextureNames.clear();
	for (int c = 0; c < MAX_CHARACTERS; ++c)
	{
		// Deleting an empty slot does nothing, and clearing it afterwards makes a second take-down
		// harmless for the boards.
		delete m_skateboards[c];
		m_skateboards[c] = nullptr;
		for (zaz::video::ITexture*& texture : m_boardTextures[c])
			texture = nullptr;
	}
	if (m_lockedTexture && driver)
	{
		for (int g = 0; g < 2; ++g)
			if (zaz::scene::ISceneNode* character = m_carousels[0] ? m_carousels[0]->GetElementNode(unsigned(FIRST_GENERIC + g)) : nullptr)
				SceneNodeTraverseTools::ReplaceTexture(character, GENERIC_TEXTURES[g], nullptr);
		driver->removeTexture(m_lockedTexture);
	}
	m_lockedTexture = nullptr;
}

// --- The carousel inside the movie ---

void GSMainMenu::InitPlayerSWFCallback(int carousel)
{
	// The range test comes first because the next test uses the number as an index. A clip already
	// registered is not registered again.
	if (carousel < 0 || carousel >= CAROUSEL_COUNT || m_isDisplayCallbackSet[carousel] || !m_swfMenu || !m_swfMenu->m_menuFX)
		return;
	// The result is kept as the flag, so a failed registration is tried again the next time the
	// screen opens. The state itself is passed along and comes back as user in RenderAbout.
	m_isDisplayCallbackSet[carousel] = m_swfMenu->m_menuFX->RegisterDisplayCallback(CALLBACK_CLIPS[carousel], RenderAbout, this);
}

void GSMainMenu::RenderAbout(swf::render_state&, void* user)
{
	GSMainMenu* menu = static_cast<GSMainMenu*>(user);
	// All four clips share this callback, and it draws whichever carousel is current; on the title
	// screen, number 0, it draws nothing.
	if (!menu || menu->m_currentCarousel < 1 || menu->m_currentCarousel > CAROUSEL_COUNT)
		return;
	IMainMenuCarousel* carousel = menu->m_carousels[menu->m_currentCarousel - 1];
	zaz::video::IVideoDriver* driver = videoDriver();
	if (!carousel || !driver)
		return;
	// Batching is forced on for the carousel and then returned to its earlier setting, so the rest
	// of the movie is drawn with the option it had.
	const bool batching = driver->getOption(zaz::video::EVDO_BATCHING);
	driver->setOption(zaz::video::EVDO_BATCHING, true);
	carousel->Render();
	driver->setOption(zaz::video::EVDO_BATCHING, batching);
}
