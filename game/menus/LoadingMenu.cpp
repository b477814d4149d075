// LoadingMenu: progress frames and tips of the loading screen.
#include "menus/LoadingMenu.h"

#include "core/Random.h"
#include "menus/SwfMenu.h"

#include "display/character.h"

// Drives the loading movie by moving its progress clip to a frame and setting a variable for the
// tip. Init creates the movie and Deinit deletes it; outside that span Update does nothing. The
// static pointer gives access to the latest instance constructed.
LoadingMenu* LoadingMenu::m_LoadingMenu = nullptr;

namespace
{
const char* const PROGRESS_CLIP = "mc_anim_loading";
const int FIRST_PROGRESS_FRAME = 2;
const int LAST_PROGRESS_FRAME = 100;
const int GLYPH_ATLAS_SIDE = 512;
} // namespace

LoadingMenu::LoadingMenu()
{
	m_LoadingMenu = this;
}

LoadingMenu::~LoadingMenu()
{
	Deinit();
	// A newer instance may have taken the pointer, so only its current owner clears it.
	if (m_LoadingMenu == this)
		m_LoadingMenu = nullptr;
}

void LoadingMenu::Init()
{
	RudezeRA::InitializationParameters parameters;
	parameters.glyphTextureCacheSize = RudezeRA::Size(GLYPH_ATLAS_SIDE, GLYPH_ATLAS_SIDE);
	parameters.loadFontsInMemory = true;
	m_swfMenu = new SwfMenu(MOVIE, this, &parameters);
	RudezeRA::ForceTexturesToVRAM(false, m_swfMenu->m_menuFX->GetContext());
	m_swfMenu->m_maxTouchInput = 0;
}

void LoadingMenu::Deinit()
{
	delete m_swfMenu;
	m_swfMenu = nullptr;
}

void LoadingMenu::Update(int percent)
{
	if (m_swfMenu == nullptr)
		return;
	if (swf::character* progress = m_swfMenu->m_menuFX->Find(PROGRESS_CLIP))
	{
		const int frame = percent <= 1 ? FIRST_PROGRESS_FRAME : percent >= LAST_PROGRESS_FRAME ? LAST_PROGRESS_FRAME : percent;
		progress->goto_frame(frame);
		// Set only once the progress clip has been found and moved.
		m_isInitialized = true;
	}
	GameMenu::Update();
}

void LoadingMenu::SetRandomTip()
{
	// The upper bound is exclusive: 7 for tips 1 to 6.
	SetFlashVariableInt("id_tip", Random::GetRandom(1, TIP_COUNT + 1));
}

void LoadingMenu::SetNoTip()
{
	SetFlashVariableInt("id_tip", 0);
}

void LoadingMenu::OnFSCommand(const char* command, const char* argument)
{
	GameMenu::OnFSCommand(command, argument);
}
