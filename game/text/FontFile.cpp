// The game's font table: the movies were authored with desktop font names, the game ships three fonts.
#include "text/FontFile.h"

#include "core/AppPath.h"
#include "core/Application.h"
#include "core/Logs.h"

#include <cstdio>
#include <memory>
#include <strings.h>
#include <unistd.h>

namespace
{
const int LANGUAGE_JAPANESE = 5;

struct FontRoute
{
	const char* name;
	const char* path;
};

// In order: "Arial" keeps its font in Japanese too, before the Japanese rule takes every other name.
const FontRoute k_beforeLanguage[] = {{"Arial", "./Capture it.ttf"}};
const char k_japaneseFont[] = "./mplus-1c-regular.ttf";
const FontRoute k_afterLanguage[] = {
	{"Kozuka Gothic Pro M", k_japaneseFont},
	{"M+ 1c", k_japaneseFont},
	{"Impact", "./francisc.ttf"},
	{"Dream Orphans", "./francisc.ttf"},
};

const char* findRoute(const FontRoute* routes, int count, const char* name)
{
	for (int i = 0; i < count; ++i)
		if (strcasecmp(routes[i].name, name) == 0)
			return routes[i].path;
	return nullptr;
}

bool isJapanese()
{
	return Application::GetInstance().m_gameLanguage == LANGUAGE_JAPANESE;
}

//! Without its file the Japanese font would leave every text of every font without glyphs: the fonts keep
//! their own files then, which draw the Latin texts, and the player is told once.
// Intended: wrong result: in Japanese a missing Japanese font file leaves the fonts their own files, as every text was drawn without glyphs.
bool japaneseFontReadable()
{
	const std::unique_ptr<char[]> full(GetCurrentPath(k_japaneseFont));
	if (access(full.get(), R_OK) == 0)
		return true;
	static bool told = false;
	if (!told)
		Logs::warning("The Japanese font ./mplus-1c-regular.ttf cannot be read: texts keep their own fonts");
	told = true;
	return false;
}

//! The written length must leave room for the terminating zero: a cut path would name another file.
// Intended: wrong result: a path that does not fit the buffer is refused, as the cut path named another file.
bool writePath(char* path, int pathSize, const char* format, const char* text)
{
	const int length = std::snprintf(path, size_t(pathSize), format, text);
	if (length >= 0 && length < pathSize)
		return true;
	path[0] = 0;
	return false;
}
} // namespace

bool get_fontfile(const char* name, bool, bool, char* path, int pathSize)
{
	if (name == nullptr || path == nullptr || pathSize <= 0)
		return false;
	const char* fixed = findRoute(k_beforeLanguage, int(sizeof(k_beforeLanguage) / sizeof(k_beforeLanguage[0])), name);
	if (fixed == nullptr && isJapanese() && japaneseFontReadable())
		fixed = k_japaneseFont;
	if (fixed == nullptr)
		fixed = findRoute(k_afterLanguage, int(sizeof(k_afterLanguage) / sizeof(k_afterLanguage[0])), name);
	if (fixed != nullptr)
		return writePath(path, pathSize, "%s", fixed);
	return writePath(path, pathSize, "./%s.ttf", name);
}
