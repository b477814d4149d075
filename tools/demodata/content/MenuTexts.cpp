// The localized string files "text.EN.bin" to "text.JP.bin": the menu strings of each language, in the
// same tables and keys, so that a lookup by id finds the same string in every language.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/StringTableWriter.h"

#include <cstring>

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

//! The reward pop-up's texts: its heading and line for a part of the board (the part's name fills "%s"),
//! and for the generic characters.
struct RewardTexts
{
	const char* code;
	const char* title;
	const char* part[3]; // deck, trucks, wheels
	const char* charactersTitle;
	const char* characters;
};

const RewardTexts REWARDS[] = {
	{"EN", "New gear!", {"Deck: %s", "Trucks: %s", "Wheels: %s"},
	 "New skaters!", "Ryan and Jenny can now be chosen."},
	{"FR", "Nouveau mat\xC3\xA9riel !", {"Planche : %s", "Trucks : %s", "Roues : %s"},
	 "Nouveaux skateurs !", "Ryan et Jenny sont maintenant jouables."},
	{"DE", "Neue Ausr\xC3\xBCstung!", {"Deck: %s", "Achsen: %s", "Rollen: %s"},
	 "Neue Skater!", "Ryan und Jenny sind jetzt w\xC3\xA4hlbar."},
	{"SP", "\xC2\xA1" "Equipo nuevo!", {"Tabla: %s", "Ejes: %s", "Ruedas: %s"},
	 "\xC2\xA1Nuevos skaters!", "Ya puedes elegir a Ryan y Jenny."},
	{"IT", "Nuova attrezzatura!", {"Tavola: %s", "Truck: %s", "Ruote: %s"},
	 "Nuovi skater!", "Ora puoi scegliere Ryan e Jenny."},
	{"JP", "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE3\x82\xAE\xE3\x82\xA2\xEF\xBC\x81", {"\xE3\x83\x87\xE3\x83\x83\xE3\x82\xAD\xEF\xBC\x9A%s", "\xE3\x83\x88\xE3\x83\xA9\xE3\x83\x83\xE3\x82\xAF\xEF\xBC\x9A%s", "\xE3\x82\xA6\xE3\x82\xA3\xE3\x83\xBC\xE3\x83\xAB\xEF\xBC\x9A%s"},
	 "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE3\x82\xB9\xE3\x82\xB1\xE3\x83\xBC\xE3\x82\xBF\xE3\x83\xBC\xEF\xBC\x81", "\xE3\x83\xA9\xE3\x82\xA4\xE3\x82\xA2\xE3\x83\xB3\xE3\x81\xA8\xE3\x82\xB8\xE3\x82\xA7\xE3\x83\x8B\xE3\x83\xBC\xE3\x82\x92\xE9\x81\xB8\xE3\x81\xB9\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82"},
};

void addRewardTexts(fixtures::StringTableWriter& texts, const char* code)
{
	for (const RewardTexts& reward : REWARDS)
		if (std::strcmp(reward.code, code) == 0)
			texts.add("REWARD_TITLE", reward.title)
				.add("REWARD_DECK", reward.part[0])
				.add("REWARD_TRUCK", reward.part[1])
				.add("REWARD_WHEEL", reward.part[2])
				.add("REWARD_CHAR_TITLE", reward.charactersTitle)
				.add("REWARD_CHARACTERS", reward.characters);
}
} // namespace

void addMenuTexts(DemoFolder& folder)
{
	for (const LanguageTexts& language : LANGUAGES)
	{
		fixtures::StringTableWriter texts;
		texts.table("MENU").add("ADD_ALL", language.addAll).add("QUIT", language.quit);
		addChallengeAlerts(texts, language.code);
		addRewardTexts(texts, language.code); // after the alerts, which sit at fixed entries
		texts.table("LOADING").add("TITLE", language.loading);
		// The challenges' tables sit at fixed indices (2 to 5); the tables looked up by name follow them.
		addChallengeTexts(texts, language.code);
		addMainMenuTexts(texts, language.code);
		addPauseMenuTexts(texts, language.code);
		addHudTexts(texts, language.code);
		folder.add(std::string("text.") + language.code + ".bin", texts.bytes());
	}
}
