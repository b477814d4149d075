// GameMenu: glyph preloading in steps, one per loading frame, as tables of (characters, font, size, glow).
#include "menus/GameMenu.h"

#include "core/Application.h"
#include "menus/MenuText.h"
#include "menus/SwfMenu.h"
#include "text/StringMgr.h"
#include "world/World.h"

#include "display/effect.h"
#include "menu/RudezeRA.h"

// Rasterises the menus' characters before they are needed, split into steps so that the work
// spreads over several calls. Tables list the preloads of each step for Latin and Japanese text,
// and runPreloads passes a step's entries to Preload one by one. One series fills the shared
// font-cache movie and marks its steps done in the application's flags; the other fills the menu's
// own movie. Step 0 must come first in both, since it clears the fonts and the glyph atlas. In the
// shared series it also collects the Japanese characters that later steps read from the preload
// sets.
GameMenu::PreloadFontSet GameMenu::m_preloadFontSet[PRELOAD_SET_COUNT] = {};
bool GameMenu::m_preloadFontSetInitialized = false;
RudezeRA* GameMenu::s_fontCacheMovie = nullptr;

namespace
{
typedef GameMenu G;
const char* const LATIN_SET = " ,.:;'!?+()abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJKLMNOPQRSTUVWXYZ/0123456789";
const char* const LATIN_DIGIT_SET = ",/0123456789";
const char* const JAPANESE_DIGIT_SET = "0123456789,.:x/";
const char* const CAPITAL_SET = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The range takes in hiragana and katakana up to the long vowel mark: 0x30FC - 0x3041 + 1 = 188
// codes.
const unsigned short FIRST_KANA = 0x3041;
const unsigned short LAST_KANA = 0x30FC;

const char* const CI = "Capture it";
const char* const FR = "francisc";
const char* const M = "mplus-1c-regular";
const char* const AR = "Arial";
const int STEP_3 = 3;
// The last of the seven sets. buildJapaneseSets fills 0 to 5, so the intro's strings overwrite
// none of them.
const int INTRO_SET = 6;

// One list per step, ended by a null font; step 0 of each series is the clearing step.
const G::PreloadCall END = {0, nullptr, 0, 0};
// The row number is the step. A row holds at most four preloads, as the fifth place is needed for
// END, where runPreloads stops.
const G::PreloadCall LATIN_CACHE[][5] = {
	{END},
	{{G::LATIN, CI, 14, 0}, {G::LATIN, FR, 16, 0}, {G::LATIN, CI, 16, 0}, END},
	{{G::LATIN, FR, 18, 0}, {G::LATIN, CI, 18, 0}, {G::LATIN, FR, 16, 2}, {G::LATIN, CI, 16, 2}, END},
	{{G::LATIN, FR, 18, 2}, {G::LATIN, CI, 18, 2}, {G::LATIN, CI, 20, 0}, END},
	{{G::LATIN, CI, 25, 0}, {G::LATIN, CI, 20, 2}, END},
	{{G::LATIN, CI, 25, 2}, END},
	{{G::LATIN_DIGITS, FR, 36, 0}, {G::LATIN_DIGITS, FR, 36, 2}, END},
};
// Rows that name a PRELOAD_SET draw whatever that set holds at the time, so buildJapaneseSets has
// to run before them.
const G::PreloadCall JAPANESE_CACHE[][5] = {
	{END},
	{{G::KANA, M, 18, 0}, {G::JAPANESE_DIGITS, M, 16, 0}, {G::KANA, M, 16, 0}, {G::JAPANESE_DIGITS, AR, 14, 0}, END},
	{{G::KANA, M, 16, 2}, {G::KANA, M, 18, 2}, {G::PRELOAD_SET + 1, M, 16, 0}, {G::PRELOAD_SET + 1, M, 16, 2}, END},
	{{G::JAPANESE_DIGITS, M, 18, 0}, {G::JAPANESE_DIGITS, M, 18, 2}, {G::PRELOAD_SET + 0, M, 18, 0}, {G::PRELOAD_SET + 0, M, 18, 2}, END},
	{{G::PRELOAD_SET + 3, M, 25, 0}, {G::PRELOAD_SET + 3, M, 25, 2}, {G::PRELOAD_SET + 2, M, 18, 0}, {G::PRELOAD_SET + 2, M, 18, 2}, END},
	{{G::PRELOAD_SET + 5, M, 20, 0}, {G::PRELOAD_SET + 4, M, 20, 0}, END},
	{{G::PRELOAD_SET + 5, M, 20, 2}, {G::PRELOAD_SET + 4, M, 20, 2}, {G::JAPANESE_DIGITS, M, 36, 0}, {G::JAPANESE_DIGITS, M, 36, 2}, END},
};
const G::PreloadCall LATIN_MAIN_MENU[][5] = {
	{END},
	{{G::LATIN, CI, 12, 0}, {G::LATIN, CI, 14, 0}, {G::LATIN, CI, 14, 2}, {G::LATIN, CI, 16, 0}, END},
	{{G::LATIN, CI, 18, 0}, {G::LATIN, CI, 16, 2}, END},
	{{G::LATIN, CI, 18, 2}, {G::LATIN, CI, 20, 0}, {G::LATIN, CI, 20, 2}, {G::LATIN, CI, 22, 0}, END},
	{{G::LATIN, CI, 24, 0}, {G::LATIN, CI, 24, 3}, {G::LATIN, CI, 26, 0}, {G::LATIN, CI, 26, 2}, END},
};
// Uses only fixed alphabets, so this series does not depend on the preload sets having been
// filled.
const G::PreloadCall JAPANESE_MAIN_MENU[][5] = {
	{END},
	{{G::KANA, M, 12, 0}, {G::KANA, M, 14, 0}, {G::KANA, M, 14, 2}, END},
	{{G::KANA, M, 16, 0}, {G::CAPITALS, AR, 18, 0}, {G::CAPITALS, AR, 18, 2}, END},
	{{G::KANA, M, 18, 0}, {G::KANA, M, 18, 2}, END},
	{{G::KANA, M, 20, 0}, {G::KANA, M, 20, 2}, END},
};
// Both step counts come from the Latin tables but also bound the Japanese ones. A step added to
// one language needs a row in the other, or the index runs past the shorter table.
const unsigned FONT_CACHE_STEPS = sizeof LATIN_CACHE / sizeof LATIN_CACHE[0];
const unsigned MAIN_MENU_STEPS = sizeof LATIN_MAIN_MENU / sizeof LATIN_MAIN_MENU[0];

//! The id of string `index` of table `table`.
unsigned stringId(unsigned table, unsigned index)
{
	// The table goes in the high 16 bits: table 3, index 292 gives 0x30124. Neighbouring strings
	// of a table thus have consecutive ids, which the range form of RefreshPreloadFontSet relies
	// on.
	return table << 16 | index;
}

bool japanese()
{
	return Application::GetInstance().m_gameLanguage == Japanese;
}

//! The code point of the UTF-8 character at text[i] and its length; stray bytes count as themselves.
unsigned decode(const unsigned char* text, int* length)
{
	*length = MenuText::CharacterLength(text[0]);
	// The mask keeps the payload bits of the lead byte, 0x0F for a length of 3. The bytes E3 81 81
	// start as 3, then become 0xC1 and finally 0x3041.
	unsigned code = *length == 1 ? text[0] : text[0] & (0x3F >> (*length - 1));
	for (int k = 1; k < *length; ++k)
	{
		// The terminating zero fails this test too, so a character cut off at the end of the text
		// does not lead the loop past it. The length falls back to 1 and the caller goes on at the
		// next byte.
		if ((text[k] & 0xC0) != 0x80)
		{
			*length = 1;
			return text[0];
		}
		code = code << 6 | (text[k] & 0x3F);
	}
	return code;
}
} // namespace

void GameMenu::RefreshPreloadFontSet(unsigned set, const unsigned* ids, unsigned n)
{
	StringMgr* strings = StringMgr::Get();
	if (set >= PRELOAD_SET_COUNT)
		return;
	// The set is scratch space shared by all refreshes; being a std::set, it drops duplicates and
	// yields the codes in ascending order. Without a string manager it stays empty, and so does
	// the preload set.
	m_glyphSet.clear();
	for (unsigned i = 0; i < n && strings != nullptr; ++i)
	{
		const unsigned char* text = reinterpret_cast<const unsigned char*>(strings->GetString(int(ids[i])));
		// Each pass adds one code at most, and the size is tested before it, so the copy below
		// cannot overrun codes[]. Once 256 are collected, the remaining text and strings add
		// nothing.
		for (int length = 0; text != nullptr && *text != 0 && m_glyphSet.size() < PRELOAD_SET_SIZE; text += length)
		{
			// Text is drawn and its glyphs kept by 16-bit codes: a code above U+FFFF is cut to its low 16 bits
			// there, and here the same.
			m_glyphSet.insert(static_cast<unsigned short>(decode(text, &length)));
		}
	}
	PreloadFontSet& target = m_preloadFontSet[set];
	target.count = 0;
	for (unsigned short code : m_glyphSet)
		target.codes[target.count++] = code;
}

void GameMenu::RefreshPreloadFontSet(unsigned set, unsigned firstId, unsigned lastId)
{
	std::vector<unsigned> ids;
	// The second test catches wrapping: from 5 to 0xFFFFFFFF, the last increment gives 0 and ends
	// the loop. A firstId above lastId gives no ids, which empties the set.
	for (unsigned id = firstId; id <= lastId && id >= firstId; ++id)
		ids.push_back(id);
	RefreshPreloadFontSet(set, ids.data(), unsigned(ids.size()));
}

void GameMenu::buildJapaneseSets()
{
	// Strings 70 to 73 are in this set and again in set 1, because the two are drawn at different
	// sizes, 18 and 16.
	RefreshPreloadFontSet(0, stringId(5, 0), stringId(5, 75));
	RefreshPreloadFontSet(1, stringId(5, 70), stringId(5, 73));
	RefreshPreloadFontSet(2, stringId(3, 288), stringId(3, 291));
	RefreshPreloadFontSet(3, stringId(3, 292), stringId(3, 292));
	// These indices do not follow one another, so they are turned into ids one by one instead of
	// using the range form.
	const unsigned rewards[] = {210, 216, 221, 226, 230, 234, 239, 245, 250, 254, 259, 263, 268, 273, 278, 282};
	unsigned ids[sizeof rewards / sizeof rewards[0]];
	for (size_t i = 0; i < sizeof rewards / sizeof rewards[0]; ++i)
		ids[i] = stringId(3, rewards[i]);
	RefreshPreloadFontSet(4, ids, unsigned(sizeof ids / sizeof ids[0]));
	RefreshPreloadFontSet(5, stringId(2, 76), stringId(2, 108));
	m_preloadFontSetInitialized = true;
}

void GameMenu::Preload(RudezeRA& target, const PreloadCall& call)
{
	swf::filter glow;
	glow.m_id = swf::filter::GLOW;
	glow.blur_x = float(call.glow);
	// A glowY of -1, the default, repeats the horizontal blur: a glow of 2 gives 2 by 2. With a
	// glow of 0 no filter is passed at all, whatever glowY says.
	glow.blur_y = float(call.glowY >= 0 ? call.glowY : call.glow);
	const swf::filter* filter = call.glow != 0 ? &glow : nullptr;
	// Indexed by the character source, so the order must follow the enum. KANA has no text here
	// because its codes are generated below.
	static const char* const TEXTS[] = {LATIN_SET, LATIN_DIGIT_SET, nullptr, JAPANESE_DIGIT_SET, CAPITAL_SET};
	if (call.source >= PRELOAD_SET)
	{
		const PreloadFontSet& set = m_preloadFontSet[call.source - PRELOAD_SET];
		target.PreloadGlyphs(set.codes, int(set.count), call.font, call.size, false, false, filter);
	}
	else if (call.source == KANA)
	{
		unsigned short kana[LAST_KANA - FIRST_KANA + 1];
		for (unsigned short code = FIRST_KANA; code <= LAST_KANA; ++code)
			kana[code - FIRST_KANA] = code;
		target.PreloadGlyphs(kana, int(sizeof kana / sizeof kana[0]), call.font, call.size, false, false, filter);
	}
	else
		target.PreloadGlyphs(TEXTS[call.source], call.font, call.size, false, false, filter);
}

void GameMenu::ClearAndPreloadFields(RudezeRA& target, void* context)
{
	swf::player_context* playerContext = static_cast<swf::player_context*>(context);
	// Clearing discards the glyphs already rasterised in this context, so it belongs before the
	// other preloads of a series.
	RudezeRA::ClearFonts(playerContext);
	RudezeRA::ClearGlyphTextureCaches(playerContext);
	target.PreloadGlyphs(static_cast<swf::character*>(nullptr));
}

void GameMenu::runPreloads(RudezeRA& target, const PreloadCall* calls)
{
	for (; calls->font != nullptr; ++calls)
		Preload(target, *calls);
}

void GameMenu::PreloadGlyphsIncremental(unsigned step)
{
	bool* done = Application::GetInstance().m_fontLoaderStep;
	// The range is tested before the flag is read, which keeps the index inside the array. A step
	// asked for before the movie exists is not marked done, so it can still run later.
	if (step >= FONT_CACHE_STEPS || done[step] || s_fontCacheMovie == nullptr)
		return;
	done[step] = true;
	if (step == 0)
	{
		// The sets are gathered here, ahead of the steps that draw them; the strings are read at
		// this moment, in the language then loaded.
		if (japanese())
			buildJapaneseSets();
		ClearAndPreloadFields(*s_fontCacheMovie, nullptr);
		return;
	}
	runPreloads(*s_fontCacheMovie, japanese() ? JAPANESE_CACHE[step] : LATIN_CACHE[step]);
}

void GameMenu::PreloadGlyphsIncrementalMainMenu(unsigned step)
{
	if (step >= MAIN_MENU_STEPS || m_swfMenu == nullptr)
		return;
	ZelRudezeRA& own = *m_swfMenu->m_menuFX;
	// No done flag is looked at in this series, so calling a step again repeats its work, the
	// clearing included.
	if (step == 0)
		return ClearAndPreloadFields(own, own.GetContext());
	runPreloads(own, japanese() ? JAPANESE_MAIN_MENU[step] : LATIN_MAIN_MENU[step]);
	bool* done = Application::GetInstance().m_fontLoaderStep;
	// These steps cover the font-cache steps 2 and 3, which are then skipped.
	if (!japanese() && (step == 2 || step == 3))
		done[step] = true;
	// Made once the series has reached its last step, 4, when its preloads have been issued.
	if (japanese() && step == MAIN_MENU_STEPS - 1)
		RudezeRA::ForceTexturesToVRAM(false, own.GetContext());
}

void GameMenu::PreloadGlyphsIntro()
{
	if (!japanese() || s_fontCacheMovie == nullptr)
		return;
	// The character number picks one of the strings from index 132 on: character 2 takes string
	// 134.
	const unsigned ids[] = {stringId(3, 131), stringId(3, 132) + unsigned(World::GetInstance().m_character), stringId(3, 184),
	                        stringId(3, 185)};
	RefreshPreloadFontSet(INTRO_SET, ids, 4);
	Preload(*s_fontCacheMovie, {PRELOAD_SET + INTRO_SET, M, 16, 0});
}

void GameMenu::PreloadGlyphsInGame()
{
	if (!japanese())
		return;
	// Step 3 would return at once while its flag is set. It draws preload set 0, so step 0 must
	// have run in Japanese beforehand; otherwise that set has no characters to offer.
	Application::GetInstance().m_fontLoaderStep[STEP_3] = false;
	PreloadGlyphsIncremental(STEP_3);
}
