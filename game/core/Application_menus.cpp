// Application: the Flash menu layer and the shared font-cache movie into which the loading screens preload glyphs.
#include "core/Application.h"

#include "menus/GameMenu.h"
#include "menus/ZelRudezeRA.h"

#include "menu/RudezeRA.h"

namespace
{
const char* const FONT_CACHE_MOVIE = "./dummy.swf";
} // namespace

// Every menu movie and the HUD load on this layer; its default context rasterises device fonts into one atlas.
void Application::startMenuLayer()
{
	RudezeRA::InitializationParameters parameters;
	parameters.videoDriver = s_videoDriver;
	parameters.glyphTextureCacheSize = RudezeRA::Size(GLYPH_ATLAS_SIZE, GLYPH_ATLAS_SIZE);
	parameters.loadFontsInMemory = false; // font files are read as glyphs are drawn
	RudezeRA::Initialize(parameters);
	// The default context: glyphs preloaded here serve every menu drawn in it.
	m_swfMenuFontCache = new ZelRudezeRA(FONT_CACHE_MOVIE, nullptr);
	GameMenu::s_fontCacheMovie = m_swfMenuFontCache;
	RudezeRA::ForceTexturesToVRAM(false, RudezeRA::s_default_context);
}

void Application::stopMenuLayer()
{
	if (GameMenu::s_fontCacheMovie == m_swfMenuFontCache)
		GameMenu::s_fontCacheMovie = nullptr;
	if (m_swfMenuFontCache)
	{
		m_swfMenuFontCache->Unload();
		delete m_swfMenuFontCache;
		m_swfMenuFontCache = nullptr;
	}
	RudezeRA::Finalize();
}
