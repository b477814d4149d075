// The localized string files "text.EN.bin" to "text.JP.bin": the menu strings of each language, in the
// same tables and keys, so that a lookup by id finds the same string in every language.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/StringTableWriter.h"

namespace
{
struct LanguageTexts
{
	const char* code;
	const char* addAll;
	const char* loading;
	const char* quit;
};

// The French "?" keeps its space: the game shows it as a non-breaking one.
const LanguageTexts LANGUAGES[] = {
	{"EN", "Add all songs", "Loading", "Quit the game?"},
	{"FR", "Ajouter tous les morceaux", "Chargement", "Quitter le jeu ?"},
	{"DE", "Alle Titel hinzuf\xC3\xBCgen", "Wird geladen", "Spiel beenden?"},
	{"SP", "A\xC3\xB1" "adir todas las canciones", "Cargando", "\xC2\xBFSalir del juego?"},
	{"IT", "Aggiungi tutti i brani", "Caricamento", "Uscire dal gioco?"},
	{"JP", "\xE3\x81\x99\xE3\x81\xB9\xE3\x81\xA6\xE8\xBF\xBD\xE5\x8A\xA0", "\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89\xE4\xB8\xAD",
	 "\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F"},
};
} // namespace

void addMenuTexts(DemoFolder& folder)
{
	for (const LanguageTexts& language : LANGUAGES)
	{
		fixtures::StringTableWriter texts;
		texts.table("MENU").add("ADD_ALL", language.addAll).add("QUIT", language.quit);
		addChallengeAlerts(texts);
		texts.table("LOADING").add("TITLE", language.loading);
		// The challenges' tables sit at fixed indices (2 to 5); the tables looked up by name follow them.
		addChallengeTexts(texts, language.code);
		addMainMenuTexts(texts, language.code);
		addPauseMenuTexts(texts, language.code);
		folder.add(std::string("text.") + language.code + ".bin", texts.bytes());
	}
}
