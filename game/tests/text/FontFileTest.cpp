// The font-file hook: the game's three fonts for the movies' font names, by language.
#include "core/AppPath.h"
#include "core/Application.h"
#include "text/FontFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
// Checks which font file get_fontfile names for a movie's font, given the game's language and
// whether the Japanese font's file is present. Two scope guards set those conditions, the
// application's language and an empty font file, and undo them on exit, so no case affects the
// next. pathFor turns a call into one comparable string: the path, or "(none)" when refused.
struct LanguageScope
{
	explicit LanguageScope(int language) : saved(Application::GetInstance().m_gameLanguage)
	{
		Application::GetInstance().m_gameLanguage = language;
	}
	~LanguageScope() { Application::GetInstance().m_gameLanguage = saved; }
	int saved;
};

//! The Japanese font's file in the application folder while the scope lasts (its content is not read).
struct JapaneseFontFile
{
	JapaneseFontFile() : path(GetCurrentPath("./mplus-1c-regular.ttf"))
	{
		// Created empty, because the file only has to exist.
		if (std::FILE* file = std::fopen(path.get(), "wb"))
			std::fclose(file);
	}
	~JapaneseFontFile() { std::remove(path.get()); }
	std::unique_ptr<char[]> path;
};

std::string pathFor(const char* name)
{
	// The preset text would show up in the result if the call reported success without writing a
	// path.
	char path[256] = "unchanged";
	if (!get_fontfile(name, false, false, path, int(sizeof(path))))
		return "(none)";
	return path;
}
} // namespace

TEST(FontFile, MovieFontNamesMapToTheGamesFontsByLanguage)
{
	JapaneseFontFile japanese;
	const struct
	{
		int language;
		const char* name;
		const char* path;
	} cases[] = {
		{0, "Arial", "./Capture it.ttf"},
		{0, "aRIAL", "./Capture it.ttf"},
		{0, "Impact", "./francisc.ttf"},
		{2, "dream orphans", "./francisc.ttf"},
		{0, "Kozuka Gothic Pro M", "./mplus-1c-regular.ttf"},
		{1, "M+ 1C", "./mplus-1c-regular.ttf"},
		{0, "Capture it", "./Capture it.ttf"},
		{0, "Verdana", "./Verdana.ttf"},
		{5, "Impact", "./mplus-1c-regular.ttf"}, // Japanese comes before the other names
		{5, "Verdana", "./mplus-1c-regular.ttf"},
		{5, "Arial", "./Capture it.ttf"},        // but not before "Arial"
	};
	for (const auto& c : cases)
	{
		LanguageScope language(c.language);
		EXPECT_EQ(pathFor(c.name), c.path) << c.language << " " << c.name;
	}
}

TEST(FontFile, WithoutTheJapaneseFontsFileTheFontsKeepTheirOwnFilesInJapanese)
{
	// With no JapaneseFontFile guard alive, language 5 alone must not redirect the other fonts.
	LanguageScope language(5);
	EXPECT_EQ(pathFor("Impact"), "./francisc.ttf");
	EXPECT_EQ(pathFor("Verdana"), "./Verdana.ttf");
	EXPECT_EQ(pathFor("Kozuka Gothic Pro M"), "./mplus-1c-regular.ttf") << "a font of that file keeps it";
}

TEST(FontFile, APathThatDoesNotFitIsRefusedWithoutWritingPastTheBuffer)
{
	LanguageScope language(0);
	// 2 for "./", 249 and 4 for ".ttf" make 255 characters, which with the terminator fill the
	// 256-byte buffer exactly; one more letter must be refused.
	EXPECT_EQ(pathFor(std::string(249, 'n').c_str()), "./" + std::string(249, 'n') + ".ttf"); // 255 bytes
	EXPECT_EQ(pathFor(std::string(250, 'n').c_str()), "(none)");

	char small[12];
	// Only 11 of the 12 bytes are offered, so the last one is a guard that reveals a write past
	// the given size.
	small[11] = 'x';
	EXPECT_FALSE(get_fontfile("Arial", false, false, small, 11)); // "./Capture it.ttf" needs 17
	// A refusal leaves an empty string, not a cut-off path.
	EXPECT_EQ(small[0], 0);
	EXPECT_EQ(small[11], 'x');
	EXPECT_FALSE(get_fontfile(nullptr, false, false, small, 11));
}
