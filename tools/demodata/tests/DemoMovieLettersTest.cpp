// The demo movies on the real menu layer and renderer in each of the six languages, with the player's log on
// (the game leaves it off, so none of its lines reaches the game's log): every letter the language's texts hold
// is laid out in every text field of the movies the game writes texts into and is drawn from the font the game
// gives that field, never as a missing glyph or the face's empty box, and no movie logs an error as it plays.
#include "DemoContent.h"
#include "support/TempAppFolder.h"

#include "GLESDriverTestSupport.h"

#include "core/Application.h"
#include "hud/HudMenu.h"
#include "menus/InGameMenu.h"
#include "menus/MenuText.h"
#include "menus/ZelRudezeRA.h"
#include "states/GSMainMenu.h"
#include "text/StringMgr.h"
#include "text/SwfHostHooks.h"

#include "base/log.h"
#include "base/rt_file.h"
#include "player/player_context.h"
#include "player/tag_loaders.h"
#include "text/edit_text_character.h"
#include "text/face_entity.h"
#include "text/fontfile.h"
#include "text/glyph_provider.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
//! The movies the game writes its texts into: the main menu, the heads-up display and the pause menu.
const char* const TEXT_MOVIES[] = {GSMainMenu::MOVIE, HudMenu::MOVIE, InGameMenu::MOVIE_FILE};
//! Frames each movie is played and drawn, at the game's 30 a second.
const int FRAMES = 60;
const int FRAME_MS = 33;

bool isMovie(const std::string& path)
{
	return path.size() > 4 && path.compare(path.size() - 4, 4, ".swf") == 0;
}

//! The error lines a movie is to log as it plays: the extras screen's JPEG notice (the player keeps no JPEG
//! pixels), none else.
std::string expectedErrors(const std::string& movie)
{
	return movie == "extras.swf" ? "swf is not linked to jpeglib -- can't load jpeg image data!\n" : "";
}

bool isTextMovie(const std::string& movie)
{
	for (const char* path : TEXT_MOVIES)
		if ("./" + movie == path)
			return true;
	return false;
}

void appendUtf8(std::string& out, uint32_t code)
{
	if (code < 0x80)
		out += char(code);
	else if (code < 0x800)
		out += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
	else if (code < 0x10000)
		out += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
	else
		out += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)), char(0x80 | (code >> 6 & 0x3F)),
		        char(0x80 | (code & 0x3F))};
}

//! The code points of a UTF-8 text.
void addCodePoints(std::set<uint32_t>& codes, const std::string& text)
{
	for (size_t i = 0; i < text.size();)
	{
		const unsigned char lead = static_cast<unsigned char>(text[i]);
		const int length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
		uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
		for (int k = 1; k < length && i + k < text.size(); ++k)
			code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
		codes.insert(code);
		i += size_t(length);
	}
}

//! Every text of the string file as the game reads it (a space before "!", "?", ":" or ";" made a non-breaking
//! one, "|" the break mark), and in capitals as the menus ask for some.
void addTexts(std::set<uint32_t>& codes, const std::vector<uint8_t>& file, TypeLanguage language)
{
	StringMgr strings;
	strings.SetLoadAllTable(true);
	EXPECT_TRUE(strings.Parse(file.data(), int(file.size()), LANGUAGE_NAMES[language]));
	for (int table = 0; table < strings.GetTableCount(); ++table)
		for (int entry = 0; const char* text = strings.GetString(table << 16 | entry); ++entry)
		{
			addCodePoints(codes, text);
			addCodePoints(codes, MenuText::ToUpper(text));
		}
}

//! One of each letter the game may write in the language: its own texts, the English ones it keeps in every
//! language (trick, part and trophy names), the language buttons' codes, and the digits and separators of the
//! numbers it writes.
std::string lettersOf(const DemoFolder& folder, TypeLanguage language)
{
	std::set<uint32_t> codes;
	for (TypeLanguage texts : {language, English})
		addTexts(codes, folder.files().at(std::string("text.") + LANGUAGE_NAMES[texts] + ".bin"), texts);
	for (const char* code : LANGUAGE_NAMES)
		addCodePoints(codes, code);
	addCodePoints(codes, "-0123456789 ,.");
	std::string letters;
	for (uint32_t code : codes)
		appendUtf8(letters, code);
	return letters;
}

//! Letters by the name of the font that lacks them.
typedef std::map<std::string, std::set<uint16_t>> Lacking;

//! Adds the glyphs laid out in the field that its font's face lacks (drawn as the face's empty box) or that have
//! no face at all.
void addLackingGlyphs(Lacking& lacking, swf::edit_text_character& field, swf::glyph_provider& fonts)
{
	const swf::array<swf::text_glyph_record>& runs = field.get_records();
	for (int r = 0; r < runs.size(); ++r)
	{
		const swf::text_glyph_record& run = runs[r];
		if (!run.m_font_required)
			continue;
		const swf::font* font = run.m_font.get_ptr();
		swf::face_entity* face =
			font != nullptr ? fonts.get_face_entity(font->m_name, font->m_is_bold, font->m_is_italic) : nullptr;
		for (int i = 0; i < run.m_glyphs.size(); ++i)
		{
			const uint16_t code = run.m_glyphs[i].m_code;
			if (face == nullptr || FT_Get_Char_Index(face->m_face, code) == 0)
				lacking[font != nullptr ? font->m_name.c_str() : "no font"].insert(code);
		}
	}
}

//! One line a font: how many letters it lacks and the first few.
std::string describe(const Lacking& lacking)
{
	std::string lines;
	for (const auto& font : lacking)
	{
		lines += font.first + " lacks " + std::to_string(font.second.size()) + ":";
		int listed = 0;
		for (auto code = font.second.begin(); code != font.second.end() && listed < 12; ++code, ++listed)
		{
			char name[12];
			std::snprintf(name, sizeof name, " U+%04X", unsigned(*code));
			lines += name;
		}
		lines += "\n";
	}
	return lines;
}

//! What one movie did on the layer: its text fields, the glyphs their faces lack and the error lines it logged.
struct Played
{
	bool loaded = false;
	int fields = 0;
	std::string lacking;
	std::string errors;
};

//! The data folder of the game in one language, the menu layer set up as the game sets it up (its glyph atlas,
//! its fonts read from the folder by the game's names) but with the player's log on, which sends the player's
//! error lines to standard error.
class DemoMovieLetters : public zaz::test::GLESSceneTest, public testing::WithParamInterface<TypeLanguage>
{
protected:
	void SetUp() override
	{
		GLESSceneTest::SetUp();
		ASSERT_NE(Driver, nullptr);
		for (const auto& file : demo.files())
			app.write(file.first, file.second);
		Application::GetInstance().m_gameLanguage = GetParam();
		RegisterSwfHostHooks();
		swf::set_verbose_parse(true);
		RudezeRA::InitializationParameters parameters;
		parameters.videoDriver = Driver;
		parameters.glyphTextureCacheSize = RudezeRA::Size(Application::GLYPH_ATLAS_SIZE, Application::GLYPH_ATLAS_SIZE);
		RudezeRA::Initialize(parameters);
	}

	void TearDown() override
	{
		RudezeRA::Finalize();
		swf::set_verbose_parse(false);
		swf::register_log_callback(swf::standard_logger);
		swf::register_fontfile_callback(nullptr);
		swf::rt_file::set_open_func(nullptr);
		Application::GetInstance().m_gameLanguage = English;
		GLESSceneTest::TearDown();
	}

	//! Loads the movie as the game does, lays `letters` out in each of its text fields, then plays and draws it
	//! for FRAMES frames; the player's parse lines on standard output are left out.
	Played play(const std::string& file, const std::string& letters)
	{
		Played played;
		Lacking lacking;
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		{
			ZelRudezeRA movie(("./" + file).c_str(), nullptr);
			played.loaded = movie.IsLoaded();
			swf::character* root = played.loaded ? movie.GetFlashRoot() : nullptr;
			RudezeRA::CharacterIterator& characters = movie.FindCharacters(root, nullptr, 0);
			for (int i = 0; !letters.empty() && i < characters.size(); ++i)
				if (characters[i]->is(swf::EDIT_TEXT_CHARACTER))
				{
					auto& field = static_cast<swf::edit_text_character&>(*characters[i]);
					movie.SetText(&field, letters.c_str(), false);
					addLackingGlyphs(lacking, field, *RudezeRA::s_default_context->get_glyph_provider());
					++played.fields;
				}
			for (int n = 0; n < FRAMES && played.loaded; ++n)
			{
				movie.Update(FRAME_MS, false);
				clearTo(zaz::video::SColor(255, 0, 0, 0));
				movie.Render();
				frame();
			}
			movie.Unload();
		}
		played.lacking = describe(lacking);
		played.errors = testing::internal::GetCapturedStderr();
		testing::internal::GetCapturedStdout();
		return played;
	}

	const DemoFolder demo = DemoContent::build();
	TempAppFolder app;
};

TEST_P(DemoMovieLetters, EveryLetterIsDrawnFromTheFieldsFontAndNoMovieLogsAnError)
{
	const std::string letters = lettersOf(demo, GetParam());
	int movies = 0;
	for (const auto& file : demo.files())
	{
		if (!isMovie(file.first))
			continue;
		++movies;
		const Played played = play(file.first, isTextMovie(file.first) ? letters : "");
		EXPECT_TRUE(played.loaded) << file.first;
		EXPECT_EQ(expectedErrors(file.first), played.errors) << file.first;
		EXPECT_EQ("", played.lacking) << file.first;
		EXPECT_EQ(isTextMovie(file.first), played.fields > 0) << file.first << ": " << played.fields << " text fields";
	}
	// A new movie is added here: is it one the game writes texts into (TEXT_MOVIES)?
	EXPECT_EQ(6, movies) << "the main menu, its extras screen, the font cache, the loading screen, the HUD and the pause menu";
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, DemoMovieLetters,
                         testing::Values(English, French, German, Spanish, Italian, Japanese),
                         [](const testing::TestParamInfo<TypeLanguage>& language) {
	                         return std::string(LANGUAGE_NAMES[language.param]);
                         });
} // namespace
