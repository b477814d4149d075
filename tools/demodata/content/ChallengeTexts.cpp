// The challenges' texts: table 2 (trophy names, the trophy pop-up's heading, difficulty lines), table 3
// (challenge names and descriptions, objectives, the giver's labels) and table 5 (trick names and hint
// descriptions), reached by string id (table × 65536 + entry), in each of the six languages; table 4 holds
// no text the demo needs.
#include "content/Content.h"

#include "fixtures/StringTableWriter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Entries = std::vector<std::pair<int, const char*>>;

// Each pair is an entry of table 3 and its English text. Where a challenge has a description, it
// sits at the entry right after its name, such as 16 for the name "Transfer" and 17 for what to
// do. A name without one, such as 59, leaves the next entry blank. The list need not be sorted
// (196 comes after 205), because addTable puts each text at its number. The highest entry, 291,
// makes the table 292 entries long.
const Entries CHALLENGE_TEXTS = {
    {0, "High score"}, {1, "Land tricks for 400 points within 30 seconds."},
    {5, "Lap of the park"}, {6, "Ride through the kicker's mark, then the second box's, within 20 seconds."},
    {10, "Trick list"}, {11, "Land a shuv-it and a nose grab, in any order, within 30 seconds."}, {16, "Transfer"},
    {17, "Jump off the vert ramp onto the deck beyond the gap."}, {20, "Open the valve"},
    {21, "Grind the rail through the valve."}, {24, "Flying bullet"},
    {25, "Reach the target in the pipe's far corner within 20 seconds."}, {29, "Trick list"}, {35, "Collect the cans"},
    {36, "Pick up the three cans by the rail within 30 seconds."}, {40, "King of the rail"},
    {41, "Score 300 points in one grind of a rail."}, {44, "Trick list"}, {45, "Land a shuv-it, then grind along the caravan, within 30 seconds."}, {50, "Collect the cans"}, {51, "Pick up three cans within 30 seconds."}, {55, "Nose manual run"},
    {56, "Hold a nose manual along the belt, from one end to the other."}, {59, "Lap of the park"},
    {64, "Melon transfer"}, {68, "Trick list"}, {74, "High score"}, {79, "Trick list"}, {85, "Flying bullet"},
    {90, "Collect the cans"}, {95, "High score"}, {100, "King of the rail"},
    {101, "Score 300 points in one grind of the king's rail."}, {104, "Lap of the park"},
    {109, "Up on the roof"}, {110, "Get up onto the roof of the first box."}, {113, "Trick list"}, {127, "Do the listed tricks"}, {129, "Tricks done!"},
    {130, "Out of time"}, {150, "Challenges"}, {184, "Welcome to the park!"}, {185, "Let's learn the basics."}, {189, "Jump"},
    {191, "Ollie to jump."}, {193, "In the air"}, {195, "Shuv-it and grab in the air."}, {199, "Manuals"},
    {200, "Balance on two wheels."}, {201, "Hold a nose manual."}, {203, "Grinds"},
    {204, "Jump onto the rail."}, {205, "Grind the rail."}, {196, "The map"},
    {206, "The map button shows the park from above: tap a place to go there."}, {207, "Now go and find the challenges!"},
    {208, "Best score"}, {209, "Best time"}, {210, "Trick list"}, {216, "High score"},
    {221, "Collect the cans"}, {226, "Lip king"},
    {227, "Ride up the bowl's quarter pipe and stall on its coping: score 300 points in one lip trick."}, {230, "Three grinds"}, {231, "Grind the three marked rails."},
    {234, "Collect the cans"}, {235, "Pick up the three cans by the marked rails within 30 seconds."},
    {239, "Trick list"}, {240, "Grind three times, then land a shuv-it, within 30 seconds."}, {245, "Flying bullet"},
    {250, "Fountain loop"}, {251, "Grind once around the fountain."}, {254, "High score"},
    {259, "King of the rail"}, {263, "Lap of the park"}, {268, "High score"},
    {269, "Land tricks for 400 points within 30 seconds."}, {273, "Collect the cans"},
    {278, "Three grinds"}, {282, "Mega ramp"},
    {283, "Grind the mega ramp's lip, then score 300 points in the air within 20 seconds."}, {288, "Objective"}, {289, "Done"}, {290, "Points to go"},
    {291, "Score"},
};

// The entry numbers belong to table 5, whose ids start at 5 × 65536 = 327680, so the caravan grind
// at entry 74 has the id 327754. Numbers left out here, 39 to 69 and 72, still take up a place in
// the table and come out as "". "Boneless" stands at both 2 and 75, so a change of wording has to
// be made at both entries, and in both of their translation rows.
const Entries TRICK_TEXTS = {
    {0, "Ollie"}, {1, "Nollie"}, {2, "Boneless"}, {3, "Impossible"}, {4, "360 Flip"}, {5, "Shuv-it"},
    {6, "Kickflip"}, {7, "Heelflip"}, {8, "Indy"}, {9, "Melon"}, {10, "Nose grab"}, {11, "Tail grab"},
    {12, "Nose manual"}, {13, "Manual"}, {14, "Double heelflip"}, {15, "Triple heelflip"}, {16, "Double kickflip"},
    {17, "Triple kickflip"}, {18, "Double shuv-it"}, {19, "Triple shuv-it"}, {20, "Double impossible"},
    {21, "Triple impossible"}, {22, "Double 360 flip"}, {23, "Triple 360 flip"}, {24, "50-50 grind"},
    {25, "50 grind"}, {26, "Boardslide"}, {27, "Lipslide"}, {28, "Tailslide"}, {29, "Noseslide"},
    {30, "5-0 grind"}, {31, "Bluntslide"}, {32, "Crooked grind"}, {33, "Smith grind"}, {34, "Feeble grind"}, {35, "Nosegrind"},
    {36, "Invert"}, {37, "Wall ride"}, {38, "Grind"}, {70, "In the air"}, {71, "On a rail"}, {73, "On the ground"},
    {74, "Caravan grind"},
    // The lip tricks but the invert.
    {75, "Boneless"}, {76, "Noseblunt"}, {77, "Blunt to fakie"},
};

//! Table 2 (with the board parts' names): the trophies' names (in the trophies' order), the trophy pop-up's
//! heading and the description screen's difficulty lines, at the entries the HUD reads by string id (table 2's
//! ids start at 131072).
constexpr int TABLE_2 = 2 * 65536;
// Taking off the table's first id turns a string id into an entry: 131263 - 131072 = 191. The
// twenty trophy names then fill entries 191 to 210, which leaves 211 to 230 free before the
// difficulty lines. A longer list of trophies must stay below 231, or its last names would share
// entries with those lines.
constexpr int FIRST_TROPHY_NAME = 131263 - TABLE_2;
// This is entry 231 (131303 - 131072), and the three lines take 231, 232 and 233 in that order.
// The difficulty is thus an offset from 0 to 2, and swapping two lines would show the wrong level
// for an id. There is no room for a fourth, since the trophy heading follows at 234.
constexpr int LEVEL_LINE = 131303 - TABLE_2; // easy, medium, hard
// This is entry 234 (131306 - 131072), directly after the last difficulty line. It is the highest
// entry in REWARD_TEXTS, so table 2 gets at least 235 entries, and more only if a board part's
// name lands beyond it.
constexpr int TROPHY_HEADING = 131306 - TABLE_2;
//! The first name of each kind of board part (deck, trucks, wheels); a part's name is at its kind's first
//! plus its place in the library.
const int FIRST_PART_NAME[] = {131148 - TABLE_2, 131159 - TABLE_2, 131170 - TABLE_2};
// The English part of table 2 that is fixed; the board parts' names are not here, because
// addChallengeTexts appends them from the part library. The offset of a trophy name is the
// trophy's place in the order, so "Tornado" at offset 6 is entry 197. Putting a new name in the
// middle would move the later names on to other trophies. REWARD_TRANSLATIONS has no rows for
// these names, so they read the same in every language.
const Entries REWARD_TEXTS = {
    {FIRST_TROPHY_NAME + 0, "Over the rainbow"}, {FIRST_TROPHY_NAME + 1, "Melon squasher"},
    {FIRST_TROPHY_NAME + 2, "Skydiving"}, {FIRST_TROPHY_NAME + 3, "Rail rider"},
    {FIRST_TROPHY_NAME + 4, "Waterslides"}, {FIRST_TROPHY_NAME + 5, "Teeth grinder"},
    {FIRST_TROPHY_NAME + 6, "Tornado"}, {FIRST_TROPHY_NAME + 7, "Car hopper"},
    {FIRST_TROPHY_NAME + 8, "Combo grinder"}, {FIRST_TROPHY_NAME + 9, "Zero gravity"},
    {FIRST_TROPHY_NAME + 10, "Waxer"}, {FIRST_TROPHY_NAME + 11, "Buster"}, {FIRST_TROPHY_NAME + 12, "Slaughter"},
    {FIRST_TROPHY_NAME + 13, "Roll model"}, {FIRST_TROPHY_NAME + 14, "Bring it on"},
    {FIRST_TROPHY_NAME + 15, "Deck collector"}, {FIRST_TROPHY_NAME + 16, "Trucks 'n' roll"},
    {FIRST_TROPHY_NAME + 17, "On wheels"}, {FIRST_TROPHY_NAME + 18, "Monop'ollie"},
    {FIRST_TROPHY_NAME + 19, "Trophy magnet"},
    {LEVEL_LINE + 0, "Level: easy"}, {LEVEL_LINE + 1, "Level: medium"}, {LEVEL_LINE + 2, "Level: hard"},
    {TROPHY_HEADING, "Trophy unlocked!"},
};

//! The tables' texts in the other languages, by entry: French, German, Spanish, Italian and Japanese. Names
//! of tricks and parts stay as skaters say them where a language keeps the English word.
struct Translation
{
	// The entry within the table, not the full string id, and the key by which inLanguage pairs
	// the row with an English text. A row whose number has no English entry changes nothing, since
	// only entries already in the English list are replaced.
	int entry;
	// One text for each code in TRANSLATED_LANGUAGES, in the same order, so text[1] is the German
	// one. A row needs all five: a text left out at the end would be a null pointer, which
	// inLanguage would copy over the English text and addTable would then try to turn into a
	// string. To keep a language on English for one entry, repeat the English words in its column.
	const char* text[5];
};
// The position of a code here is the index into Translation::text. Codes are compared with strcmp,
// so case and spelling count, and Spanish is "SP". English is missing because it is the starting
// text. A further language needs a code here, a wider text array, a sixth text in each row and a
// higher loop bound in inLanguage, besides its own row and code in addChallengeAlerts.
const char* const TRANSLATED_LANGUAGES[] = {"FR", "DE", "SP", "IT", "JP"};

// Letters outside ASCII are written as the bytes of their UTF-8 form, so the texts don't depend on
// the encoding of the source. A hex escape takes in every hex digit that follows it, which is why
// some literals are cut in two: in "f\xC3\xA1" "cil" the c would otherwise be read as part of the
// escape. The compiler joins the pieces again. Only the difficulty lines and the heading have
// rows, so the rest of table 2 keeps its wording in each language.
const Translation REWARD_TRANSLATIONS[] = {
    {LEVEL_LINE + 0, {"Niveau : facile", "Stufe: leicht", "Nivel: f\xC3\xA1" "cil", "Livello: facile", "\xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB\xEF\xBC\x9A\xE3\x82\x84\xE3\x81\x95\xE3\x81\x97\xE3\x81\x84"}},
    {LEVEL_LINE + 1, {"Niveau : moyen", "Stufe: mittel", "Nivel: medio", "Livello: medio", "\xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB\xEF\xBC\x9A\xE3\x81\xB5\xE3\x81\xA4\xE3\x81\x86"}},
    {LEVEL_LINE + 2, {"Niveau : difficile", "Stufe: schwer", "Nivel: dif\xC3\xAD" "cil", "Livello: difficile", "\xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB\xEF\xBC\x9A\xE3\x82\x80\xE3\x81\x9A\xE3\x81\x8B\xE3\x81\x97\xE3\x81\x84"}},
    {TROPHY_HEADING, {"Troph\xC3\xA9" "e d\xC3\xA9" "bloqu\xC3\xA9 !", "Troph\xC3\xA4" "e freigeschaltet!", "\xC2\xA1Trofeo desbloqueado!", "Trofeo sbloccato!", "\xE3\x83\x88\xE3\x83\xAD\xE3\x83\x95\xE3\x82\xA3\xE3\x83\xBC\xE7\x8D\xB2\xE5\xBE\x97\xEF\xBC\x81"}},
};

// The rows need not follow the order of CHALLENGE_TEXTS, as 17 after 150 shows, because inLanguage
// searches them all by entry number. If an entry had two rows, the later one would win. Amounts
// such as 400 points or 30 seconds are plain words inside each text, so a changed goal has to be
// rewritten in the English entry and in all five columns. Digits are hex digits too, so a number
// right after an escape starts a new literal, as in "\xA7" "400".
const Translation CHALLENGE_TRANSLATIONS[] = {
    {0, {"Meilleur score", "Highscore", "Puntuaci\xC3\xB3n m\xC3\xA1xima", "Punteggio record", "\xE3\x83\x8F\xE3\x82\xA4\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"}},
    {1, {"R\xC3\xA9ussis des figures pour 400 points en 30 secondes.", "Lande Tricks f\xC3\xBCr 400 Punkte in 30 Sekunden.", "Haz trucos por 400 puntos en 30 segundos.", "Atterra trick per 400 punti in 30 secondi.", "30\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x81\xA7" "400\xE7\x82\xB9\xE3\x82\x92\xE5\x8F\x96\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {5, {"Tour du parc", "Runde durch den Park", "Vuelta al parque", "Giro del parco", "\xE3\x83\x91\xE3\x83\xBC\xE3\x82\xAF\xE4\xB8\x80\xE5\x91\xA8"}},
    {6, {"Passe la marque du tremplin, puis celle de la deuxi\xC3\xA8me caisse, en 20 secondes.", "Fahr durch die Marke an der Schanze, dann die an der zweiten Kiste, in 20 Sekunden.", "Pasa por la marca del kicker y luego por la de la segunda caja en 20 segundos.", "Passa dal segno del kicker, poi da quello della seconda cassa, in 20 secondi.", "20\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE3\x82\xAD\xE3\x83\x83\xE3\x82\xAB\xE3\x83\xBC\xE3\x81\xAE\xE5\x8D\xB0\xE3\x80\x81\xE6\xAC\xA1\xE3\x81\xAB\xE4\xBA\x8C\xE3\x81\xA4\xE7\x9B\xAE\xE3\x81\xAE\xE7\xAE\xB1\xE3\x81\xAE\xE5\x8D\xB0\xE3\x82\x92\xE9\x80\x9A\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {10, {"Liste de figures", "Trickliste", "Lista de trucos", "Lista di trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
    {11, {"R\xC3\xA9ussis un shuv-it et un nose grab, dans n'importe quel ordre, en 30 secondes.", "Lande einen Shuv-it und einen Nose Grab, in beliebiger Reihenfolge, in 30 Sekunden.", "Haz un shuv-it y un nose grab, en cualquier orden, en 30 segundos.", "Atterra uno shuv-it e un nose grab, in qualsiasi ordine, in 30 secondi.", "30\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xBC\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88\xE3\x81\xA8\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x96\xE3\x82\x92\xE9\xA0\x86\xE4\xB8\x8D\xE5\x90\x8C\xE3\x81\xA7\xE6\xB1\xBA\xE3\x82\x81\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {16, {"Transfert", "Transfer", "Transferencia", "Transfer", "\xE3\x83\x88\xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xB9\xE3\x83\x95\xE3\x82\xA1\xE3\x83\xBC"}},
    {20, {"Ouvre la vanne", "\xC3\x96" "ffne das Ventil", "Abre la v\xC3\xA1lvula", "Apri la valvola", "\xE3\x83\x90\xE3\x83\xAB\xE3\x83\x96\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x91\xE3\x82\x8D"}},
    {24, {"Balle volante", "Fliegende Kugel", "Bala voladora", "Proiettile volante", "\xE3\x83\x95\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB0\xE3\x83\x90\xE3\x83\xAC\xE3\x83\x83\xE3\x83\x88"}},
    {29, {"Liste de figures", "Trickliste", "Lista de trucos", "Lista di trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
    {35, {"Ramasse les canettes", "Sammle die Dosen", "Recoge las latas", "Raccogli le lattine", "\xE7\xBC\xB6\xE3\x82\x92\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x8D"}},
    {40, {"Roi du rail", "K\xC3\xB6nig der Stange", "Rey del rail", "Re del rail", "\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAE\xE7\x8E\x8B"}},
    {44, {"Liste de figures", "Trickliste", "Lista de trucos", "Lista di trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
    {45, {"R\xC3\xA9ussis un shuv-it, puis un grind le long de la caravane, en 30 secondes.", "Lande einen Shuv-it, dann einen Grind am Wohnwagen entlang, in 30 Sekunden.", "Haz un shuv-it y luego un grind a lo largo de la caravana en 30 segundos.", "Atterra uno shuv-it, poi un grind lungo la roulotte, in 30 secondi.", "30\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xBC\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88\xE3\x82\x92\xE6\xB1\xBA\xE3\x82\x81\xE3\x81\xA6\xE3\x80\x81\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xA9\xE3\x83\x90\xE3\x83\xB3\xE3\x81\xAB\xE6\xB2\xBF\xE3\x81\xA3\xE3\x81\xA6\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89\xE3\x81\x97\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {50, {"Ramasse les canettes", "Sammle die Dosen", "Recoge las latas", "Raccogli le lattine", "\xE7\xBC\xB6\xE3\x82\x92\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x8D"}},
    {55, {"Nose manual", "Nose-Manual-Strecke", "Recorrido en nose manual", "Percorso in nose manual", "\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x83\x9E\xE3\x83\x8B\xE3\x83\xA5\xE3\x82\xA2\xE3\x83\xAB"}},
    {59, {"Tour du parc", "Runde durch den Park", "Vuelta al parque", "Giro del parco", "\xE3\x83\x91\xE3\x83\xBC\xE3\x82\xAF\xE4\xB8\x80\xE5\x91\xA8"}},
    {64, {"Transfert melon", "Melon-Transfer", "Transferencia melon", "Transfer melon", "\xE3\x83\xA1\xE3\x83\xAD\xE3\x83\xB3\xE3\x83\xBB\xE3\x83\x88\xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xB9\xE3\x83\x95\xE3\x82\xA1\xE3\x83\xBC"}},
    {68, {"Liste de figures", "Trickliste", "Lista de trucos", "Lista di trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
    {74, {"Meilleur score", "Highscore", "Puntuaci\xC3\xB3n m\xC3\xA1xima", "Punteggio record", "\xE3\x83\x8F\xE3\x82\xA4\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"}},
    {79, {"Liste de figures", "Trickliste", "Lista de trucos", "Lista di trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
    {85, {"Balle volante", "Fliegende Kugel", "Bala voladora", "Proiettile volante", "\xE3\x83\x95\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB0\xE3\x83\x90\xE3\x83\xAC\xE3\x83\x83\xE3\x83\x88"}},
    {90, {"Ramasse les canettes", "Sammle die Dosen", "Recoge las latas", "Raccogli le lattine", "\xE7\xBC\xB6\xE3\x82\x92\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x8D"}},
    {95, {"Meilleur score", "Highscore", "Puntuaci\xC3\xB3n m\xC3\xA1xima", "Punteggio record", "\xE3\x83\x8F\xE3\x82\xA4\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"}},
    {100, {"Roi du rail", "K\xC3\xB6nig der Stange", "Rey del rail", "Re del rail", "\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAE\xE7\x8E\x8B"}},
    {104, {"Tour du parc", "Runde durch den Park", "Vuelta al parque", "Giro del parco", "\xE3\x83\x91\xE3\x83\xBC\xE3\x82\xAF\xE4\xB8\x80\xE5\x91\xA8"}},
    {109, {"Sur le toit", "Rauf aufs Dach", "Sube al tejado", "Sul tetto", "\xE5\xB1\x8B\xE6\xA0\xB9\xE3\x81\xAB\xE4\xB8\x8A\xE3\x81\x8C\xE3\x82\x8C"}},
    {113, {"Liste de figures", "Trickliste", "Lista de trucos", "Lista di trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
    {127, {"Fais les figures de la liste", "Mach die Tricks der Liste", "Haz los trucos de la lista", "Fai i trick della lista", "\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88\xE3\x81\xAE\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x82\x92\xE6\xB1\xBA\xE3\x82\x81\xE3\x82\x8D"}},
    {129, {"Figures r\xC3\xA9ussies !", "Tricks geschafft!", "\xC2\xA1Trucos hechos!", "Trick fatti!", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE6\x88\x90\xE5\x8A\x9F\xEF\xBC\x81"}},
    {130, {"Temps \xC3\xA9" "coul\xC3\xA9", "Zeit abgelaufen", "Se acab\xC3\xB3 el tiempo", "Tempo scaduto", "\xE6\x99\x82\xE9\x96\x93\xE5\x88\x87\xE3\x82\x8C"}},
    {150, {"D\xC3\xA9" "fis", "Herausforderungen", "Desaf\xC3\xADos", "Sfide", "\xE3\x83\x81\xE3\x83\xA3\xE3\x83\xAC\xE3\x83\xB3\xE3\x82\xB8"}},
    {17, {"Saute de la rampe verticale jusqu'au deck de l'autre c\xC3\xB4t\xC3\xA9 du vide.", "Spring von der Vert-Rampe auf das Deck hinter der L\xC3\xBC" "cke.", "Salta desde la rampa vertical a la plataforma al otro lado del hueco.", "Salta dalla rampa vert alla piattaforma oltre il vuoto.", "\xE3\x83\x90\xE3\x83\xBC\xE3\x83\x86\xE3\x82\xA3\xE3\x82\xAB\xE3\x83\xAB\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x97\xE3\x81\x8B\xE3\x82\x89\xE9\x9A\x99\xE9\x96\x93\xE3\x81\xAE\xE5\x90\x91\xE3\x81\x93\xE3\x81\x86\xE3\x81\xAE\xE3\x83\x87\xE3\x83\x83\xE3\x82\xAD\xE3\x81\xB8\xE9\xA3\x9B\xE3\x81\xB3\xE7\xA7\xBB\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {21, {"Grinde le rail \xC3\xA0 travers la vanne.", "Grinde die Stange durch das Ventil.", "Haz grind en el rail a trav\xC3\xA9s de la v\xC3\xA1lvula.", "Fai grind sul rail attraverso la valvola.", "\xE3\x83\x90\xE3\x83\xAB\xE3\x83\x96\xE3\x82\x92\xE9\x80\x9A\xE3\x82\x8B\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\x92\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89\xE3\x81\x97\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {25, {"Atteins la cible au fond du pipe en 20 secondes.", "Erreiche das Ziel in der hinteren Ecke der Pipe in 20 Sekunden.", "Llega al objetivo en la esquina del fondo del pipe en 20 segundos.", "Raggiungi il bersaglio nell'angolo in fondo al pipe in 20 secondi.", "20\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE3\x83\x91\xE3\x82\xA4\xE3\x83\x97\xE3\x81\xAE\xE5\xA5\xA5\xE3\x81\xAE\xE8\xA7\x92\xE3\x81\xAB\xE3\x81\x82\xE3\x82\x8B\xE7\x9A\x84\xE3\x81\xAB\xE5\xB1\x8A\xE3\x81\x93\xE3\x81\x86\xE3\x80\x82"}},
    {36, {"Ramasse les trois canettes pr\xC3\xA8s du rail en 30 secondes.", "Sammle die drei Dosen an der Stange in 30 Sekunden.", "Recoge las tres latas junto al rail en 30 segundos.", "Raccogli le tre lattine vicino al rail in 30 secondi.", "30\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAE\xE3\x81\x9D\xE3\x81\xB0\xE3\x81\xAE\xE7\xBC\xB6\xE3\x82\x92" "3\xE3\x81\xA4\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {56, {"Tiens un nose manual le long de la bande, d'un bout \xC3\xA0 l'autre.", "Halte einen Nose Manual \xC3\xBC" "ber das ganze Band, von einem Ende zum anderen.", "Mant\xC3\xA9n un nose manual a lo largo de la cinta, de un extremo al otro.", "Tieni un nose manual lungo il nastro, da un capo all'altro.", "\xE3\x83\x99\xE3\x83\xAB\xE3\x83\x88\xE3\x81\xAE\xE7\xAB\xAF\xE3\x81\x8B\xE3\x82\x89\xE7\xAB\xAF\xE3\x81\xBE\xE3\x81\xA7\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x83\x9E\xE3\x83\x8B\xE3\x83\xA5\xE3\x82\xA2\xE3\x83\xAB\xE3\x82\x92\xE3\x82\xAD\xE3\x83\xBC\xE3\x83\x97\xE3\x81\x97\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {101, {"Marque 300 points en un seul grind sur le rail du roi.", "Hol 300 Punkte in einem Grind auf der K\xC3\xB6nigsstange.", "Consigue 300 puntos en un solo grind en el rail del rey.", "Fai 300 punti in un solo grind sul rail del re.", "\xE7\x8E\x8B\xE3\x81\xAE\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xA7" "1\xE5\x9B\x9E\xE3\x81\xAE\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89\xE3\x81\xA7" "300\xE7\x82\xB9\xE3\x82\x92\xE5\x8F\x96\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {110, {"Monte sur le toit de la premi\xC3\xA8re caisse.", "Komm auf das Dach der ersten Kiste.", "Sube al tejado de la primera caja.", "Sali sul tetto della prima cassa.", "\xE6\x9C\x80\xE5\x88\x9D\xE3\x81\xAE\xE7\xAE\xB1\xE3\x81\xAE\xE5\xB1\x8B\xE6\xA0\xB9\xE3\x81\xAB\xE4\xB8\x8A\xE3\x81\x8C\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {227, {"Monte le quarter pipe du bowl et bloque-toi sur son coping : marque 300 points en un lip trick.", "Fahr die Quarterpipe der Bowl hoch und bleib auf dem Coping stehen: hol 300 Punkte mit einem Lip Trick.", "Sube el quarter pipe del bowl y qu\xC3\xA9" "date en el coping: consigue 300 puntos en un lip trick.", "Sali sul quarter pipe del bowl e fermati sul coping: fai 300 punti con un lip trick.", "\xE3\x83\x9C\xE3\x82\xA6\xE3\x83\xAB\xE3\x81\xAE\xE3\x82\xAF\xE3\x82\xA9\xE3\x83\xBC\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x91\xE3\x82\xA4\xE3\x83\x97\xE3\x82\x92\xE4\xB8\x8A\xE3\x81\xA3\xE3\x81\xA6\xE3\x82\xB3\xE3\x83\xBC\xE3\x83\x94\xE3\x83\xB3\xE3\x82\xB0\xE3\x81\xA7\xE6\xAD\xA2\xE3\x81\xBE\xE3\x82\x8A\xE3\x80\x81\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF" "1\xE5\x9B\x9E\xE3\x81\xA7" "300\xE7\x82\xB9\xE3\x82\x92\xE5\x8F\x96\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {231, {"Grinde les trois rails marqu\xC3\xA9s.", "Grinde die drei markierten Stangen.", "Haz grind en los tres rails marcados.", "Fai grind sui tre rail segnati.", "\xE5\x8D\xB0\xE3\x81\xAE\xE3\x81\xA4\xE3\x81\x84\xE3\x81\x9F" "3\xE6\x9C\xAC\xE3\x81\xAE\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\x92\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89\xE3\x81\x97\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {235, {"Ramasse les trois canettes pr\xC3\xA8s des rails marqu\xC3\xA9s en 30 secondes.", "Sammle die drei Dosen an den markierten Stangen in 30 Sekunden.", "Recoge las tres latas junto a los rails marcados en 30 segundos.", "Raccogli le tre lattine vicino ai rail segnati in 30 secondi.", "30\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE5\x8D\xB0\xE3\x81\xAE\xE3\x81\xA4\xE3\x81\x84\xE3\x81\x9F\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAE\xE3\x81\x9D\xE3\x81\xB0\xE3\x81\xAE\xE7\xBC\xB6\xE3\x82\x92" "3\xE3\x81\xA4\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {240, {"Fais trois grinds, puis r\xC3\xA9ussis un shuv-it, en 30 secondes.", "Grinde dreimal, dann lande einen Shuv-it, in 30 Sekunden.", "Haz tres grinds y luego un shuv-it, en 30 segundos.", "Fai tre grind, poi atterra uno shuv-it, in 30 secondi.", "30\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB" "3\xE5\x9B\x9E\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89\xE3\x81\x97\xE3\x81\xA6\xE3\x81\x8B\xE3\x82\x89\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xBC\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88\xE3\x82\x92\xE6\xB1\xBA\xE3\x82\x81\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {251, {"Fais un tour de la fontaine en grind.", "Grinde einmal um den Brunnen.", "Haz grind una vuelta alrededor de la fuente.", "Fai un giro della fontana in grind.", "\xE5\x99\xB4\xE6\xB0\xB4\xE3\x81\xAE\xE5\x91\xA8\xE3\x82\x8A\xE3\x82\x92" "1\xE5\x91\xA8\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89\xE3\x81\x97\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {283, {"Grinde le bord de la m\xC3\xA9ga rampe, puis marque 300 points en l'air en 20 secondes.", "Grinde die Kante der Mega-Rampe, dann hol 300 Punkte in der Luft in 20 Sekunden.", "Haz grind en el borde de la mega rampa y luego consigue 300 puntos en el aire en 20 segundos.", "Fai grind sul bordo della mega rampa, poi fai 300 punti in aria in 20 secondi.", "20\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE3\x83\xA1\xE3\x82\xAC\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x97\xE3\x81\xAE\xE7\xB8\x81\xE3\x82\x92\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89\xE3\x81\x97\xE3\x81\xA6\xE3\x81\x8B\xE3\x82\x89\xE7\xA9\xBA\xE4\xB8\xAD\xE3\x81\xA7" "300\xE7\x82\xB9\xE3\x82\x92\xE5\x8F\x96\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {269, {"R\xC3\xA9ussis des figures pour 400 points en 30 secondes.", "Lande Tricks f\xC3\xBCr 400 Punkte in 30 Sekunden.", "Haz trucos por 400 puntos en 30 segundos.", "Atterra trick per 400 punti in 30 secondi.", "30\xE7\xA7\x92\xE4\xBB\xA5\xE5\x86\x85\xE3\x81\xAB\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x81\xA7" "400\xE7\x82\xB9\xE3\x82\x92\xE5\x8F\x96\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {184, {"Bienvenue au parc !", "Willkommen im Park!", "\xC2\xA1" "Bienvenido al parque!", "Benvenuto al parco!", "\xE3\x83\x91\xE3\x83\xBC\xE3\x82\xAF\xE3\x81\xB8\xE3\x82\x88\xE3\x81\x86\xE3\x81\x93\xE3\x81\x9D\xEF\xBC\x81"}},
    {185, {"Apprenons les bases.", "Lernen wir die Grundlagen.", "Aprendamos lo b\xC3\xA1sico.", "Impariamo le basi.", "\xE5\x9F\xBA\xE6\x9C\xAC\xE3\x82\x92\xE8\xA6\x9A\xE3\x81\x88\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {189, {"Sauter", "Springen", "Saltar", "Salto", "\xE3\x82\xB8\xE3\x83\xA3\xE3\x83\xB3\xE3\x83\x97"}},
    {191, {"Fais un ollie pour sauter.", "Spring mit einem Ollie.", "Haz un ollie para saltar.", "Fai un ollie per saltare.", "\xE3\x82\xAA\xE3\x83\xBC\xE3\x83\xAA\xE3\x83\xBC\xE3\x81\xA7\xE3\x82\xB8\xE3\x83\xA3\xE3\x83\xB3\xE3\x83\x97\xE3\x81\x97\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82"}},
    {193, {"En l'air", "In der Luft", "En el aire", "In aria", "\xE7\xA9\xBA\xE4\xB8\xAD"}},
    {195, {"Fais un shuv-it et un grab en l'air.", "Shuv-it und Grab in der Luft.", "Haz un shuv-it y un grab en el aire.", "Fai uno shuv-it e un grab in aria.", "\xE7\xA9\xBA\xE4\xB8\xAD\xE3\x81\xA7\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xBC\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88\xE3\x81\xA8\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x96\xE3\x80\x82"}},
    {199, {"Manuals", "Manuals", "Manuals", "Manual", "\xE3\x83\x9E\xE3\x83\x8B\xE3\x83\xA5\xE3\x82\xA2\xE3\x83\xAB"}},
    {200, {"Tiens en \xC3\xA9quilibre sur deux roues.", "Balanciere auf zwei Rollen.", "Mant\xC3\xA9n el equilibrio sobre dos ruedas.", "Stai in equilibrio su due ruote.", "\xE4\xBA\x8C\xE3\x81\xA4\xE3\x81\xAE\xE3\x82\xA6\xE3\x82\xA3\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xA7\xE3\x83\x90\xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xB9\xE3\x82\x92\xE5\x8F\x96\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {201, {"Tiens un nose manual.", "Halte einen Nose Manual.", "Mant\xC3\xA9n un nose manual.", "Tieni un nose manual.", "\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x83\x9E\xE3\x83\x8B\xE3\x83\xA5\xE3\x82\xA2\xE3\x83\xAB\xE3\x82\x92\xE3\x82\xAD\xE3\x83\xBC\xE3\x83\x97\xE3\x80\x82"}},
    {203, {"Grinds", "Grinds", "Grinds", "Grind", "\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {204, {"Saute sur le rail.", "Spring auf die Stange.", "Salta al rail.", "Salta sul rail.", "\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAB\xE9\xA3\x9B\xE3\x81\xB3\xE4\xB9\x97\xE3\x82\x8D\xE3\x81\x86\xE3\x80\x82"}},
    {205, {"Grinde le rail.", "Grinde die Stange.", "Haz grind en el rail.", "Fai grind sul rail.", "\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\x92\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89\xE3\x80\x82"}},
    {196, {"La carte", "Die Karte", "El mapa", "La mappa", "\xE3\x83\x9E\xE3\x83\x83\xE3\x83\x97"}},
    {206, {"Le bouton de la carte montre le parc vu d'en haut : touche un lieu pour y aller.", "Der Kartenknopf zeigt den Park von oben: Tippe auf einen Ort, um dorthin zu gehen.", "El bot\xC3\xB3n del mapa muestra el parque desde arriba: toca un lugar para ir all\xC3\xAD.", "Il pulsante della mappa mostra il parco dall'alto: tocca un luogo per andarci.", "\xE3\x83\x9E\xE3\x83\x83\xE3\x83\x97\xE3\x83\x9C\xE3\x82\xBF\xE3\x83\xB3\xE3\x81\xA7\xE3\x83\x91\xE3\x83\xBC\xE3\x82\xAF\xE3\x82\x92\xE4\xB8\x8A\xE3\x81\x8B\xE3\x82\x89\xE8\xA6\x8B\xE3\x82\x88\xE3\x81\x86\xE3\x80\x82\xE5\xA0\xB4\xE6\x89\x80\xE3\x82\x92\xE3\x82\xBF\xE3\x83\x83\xE3\x83\x97\xE3\x81\x99\xE3\x82\x8C\xE3\x81\xB0\xE3\x81\x9D\xE3\x81\x93\xE3\x81\xB8\xE8\xA1\x8C\xE3\x81\x91\xE3\x82\x8B\xE3\x80\x82"}},
    {207, {"Maintenant, va trouver les d\xC3\xA9" "fis !", "Jetzt such dir die Herausforderungen!", "\xC2\xA1" "Ahora ve a buscar los desaf\xC3\xADos!", "Ora vai a cercare le sfide!", "\xE3\x81\x95\xE3\x81\x82\xE3\x80\x81\xE3\x83\x81\xE3\x83\xA3\xE3\x83\xAC\xE3\x83\xB3\xE3\x82\xB8\xE3\x82\x92\xE6\x8E\xA2\xE3\x81\x97\xE3\x81\xAB\xE8\xA1\x8C\xE3\x81\x93\xE3\x81\x86\xEF\xBC\x81"}},
    {208, {"Meilleur score", "Bestes Ergebnis", "Mejor puntuaci\xC3\xB3n", "Miglior punteggio", "\xE3\x83\x99\xE3\x82\xB9\xE3\x83\x88\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"}},
    {209, {"Meilleur temps", "Bestzeit", "Mejor tiempo", "Miglior tempo", "\xE3\x83\x99\xE3\x82\xB9\xE3\x83\x88\xE3\x82\xBF\xE3\x82\xA4\xE3\x83\xA0"}},
    {210, {"Liste de figures", "Trickliste", "Lista de trucos", "Lista di trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
    {216, {"Meilleur score", "Highscore", "Puntuaci\xC3\xB3n m\xC3\xA1xima", "Punteggio record", "\xE3\x83\x8F\xE3\x82\xA4\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"}},
    {221, {"Ramasse les canettes", "Sammle die Dosen", "Recoge las latas", "Raccogli le lattine", "\xE7\xBC\xB6\xE3\x82\x92\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x8D"}},
    {226, {"Roi du lip", "Lip-K\xC3\xB6nig", "Rey del lip", "Re del lip", "\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97\xE3\x81\xAE\xE7\x8E\x8B"}},
    {230, {"Trois grinds", "Drei Grinds", "Tres grinds", "Tre grind", "3\xE3\x81\xA4\xE3\x81\xAE\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {234, {"Ramasse les canettes", "Sammle die Dosen", "Recoge las latas", "Raccogli le lattine", "\xE7\xBC\xB6\xE3\x82\x92\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x8D"}},
    {239, {"Liste de figures", "Trickliste", "Lista de trucos", "Lista di trick", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x83\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
    {245, {"Balle volante", "Fliegende Kugel", "Bala voladora", "Proiettile volante", "\xE3\x83\x95\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB0\xE3\x83\x90\xE3\x83\xAC\xE3\x83\x83\xE3\x83\x88"}},
    {250, {"Tour de fontaine", "Brunnenrunde", "Vuelta a la fuente", "Giro della fontana", "\xE5\x99\xB4\xE6\xB0\xB4\xE3\x83\xAB\xE3\x83\xBC\xE3\x83\x97"}},
    {254, {"Meilleur score", "Highscore", "Puntuaci\xC3\xB3n m\xC3\xA1xima", "Punteggio record", "\xE3\x83\x8F\xE3\x82\xA4\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"}},
    {259, {"Roi du rail", "K\xC3\xB6nig der Stange", "Rey del rail", "Re del rail", "\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAE\xE7\x8E\x8B"}},
    {263, {"Tour du parc", "Runde durch den Park", "Vuelta al parque", "Giro del parco", "\xE3\x83\x91\xE3\x83\xBC\xE3\x82\xAF\xE4\xB8\x80\xE5\x91\xA8"}},
    {268, {"Meilleur score", "Highscore", "Puntuaci\xC3\xB3n m\xC3\xA1xima", "Punteggio record", "\xE3\x83\x8F\xE3\x82\xA4\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"}},
    {273, {"Ramasse les canettes", "Sammle die Dosen", "Recoge las latas", "Raccogli le lattine", "\xE7\xBC\xB6\xE3\x82\x92\xE9\x9B\x86\xE3\x82\x81\xE3\x82\x8D"}},
    {278, {"Trois grinds", "Drei Grinds", "Tres grinds", "Tre grind", "3\xE3\x81\xA4\xE3\x81\xAE\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {282, {"M\xC3\xA9ga rampe", "Mega-Rampe", "Mega rampa", "Mega rampa", "\xE3\x83\xA1\xE3\x82\xAC\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x97"}},
    {288, {"Objectif", "Ziel", "Objetivo", "Obiettivo", "\xE7\x9B\xAE\xE6\xA8\x99"}},
    {289, {"Fait", "Geschafft", "Hecho", "Fatto", "\xE9\x81\x94\xE6\x88\x90"}},
    {290, {"Points restants", "Fehlende Punkte", "Puntos restantes", "Punti mancanti", "\xE6\xAE\x8B\xE3\x82\x8A\xE3\x83\x9D\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x88"}},
    {291, {"Score", "Punkte", "Puntuaci\xC3\xB3n", "Punteggio", "\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2"}},
};

// A row is given even where the European columns repeat the English word, since the Japanese
// column differs and a row can't leave columns out. Capitals are chosen for each language, as with
// "360 Flip" in German and "360 flip" in French. Entries 2 and 75 both need their row although the
// texts are equal, because rows are matched by number and not by wording.
const Translation TRICK_TRANSLATIONS[] = {
    {0, {"Ollie", "Ollie", "Ollie", "Ollie", "\xE3\x82\xAA\xE3\x83\xBC\xE3\x83\xAA\xE3\x83\xBC"}},
    {1, {"Nollie", "Nollie", "Nollie", "Nollie", "\xE3\x83\x8E\xE3\x83\xBC\xE3\x83\xAA\xE3\x83\xBC"}},
    {2, {"Boneless", "Boneless", "Boneless", "Boneless", "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xB3\xE3\x83\xAC\xE3\x82\xB9"}},
    {3, {"Impossible", "Impossible", "Impossible", "Impossible", "\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x9D\xE3\x83\x83\xE3\x82\xB7\xE3\x83\x96\xE3\x83\xAB"}},
    {4, {"360 flip", "360 Flip", "360 flip", "360 flip", "360\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {5, {"Shuv-it", "Shuv-it", "Shuv-it", "Shuv-it", "\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xBC\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88"}},
    {6, {"Kickflip", "Kickflip", "Kickflip", "Kickflip", "\xE3\x82\xAD\xE3\x83\x83\xE3\x82\xAF\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {7, {"Heelflip", "Heelflip", "Heelflip", "Heelflip", "\xE3\x83\x92\xE3\x83\xBC\xE3\x83\xAB\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {8, {"Indy", "Indy", "Indy", "Indy", "\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x87\xE3\x82\xA3\xE3\x83\xBC"}},
    {9, {"Melon", "Melon", "Melon", "Melon", "\xE3\x83\xA1\xE3\x83\xAD\xE3\x83\xB3"}},
    {10, {"Nose grab", "Nose Grab", "Nose grab", "Nose grab", "\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x96"}},
    {11, {"Tail grab", "Tail Grab", "Tail grab", "Tail grab", "\xE3\x83\x86\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\x96"}},
    {12, {"Nose manual", "Nose Manual", "Nose manual", "Nose manual", "\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x83\x9E\xE3\x83\x8B\xE3\x83\xA5\xE3\x82\xA2\xE3\x83\xAB"}},
    {13, {"Manual", "Manual", "Manual", "Manual", "\xE3\x83\x9E\xE3\x83\x8B\xE3\x83\xA5\xE3\x82\xA2\xE3\x83\xAB"}},
    {14, {"Double heelflip", "Doppel-Heelflip", "Doble heelflip", "Doppio heelflip", "\xE3\x83\x80\xE3\x83\x96\xE3\x83\xAB\xE3\x83\x92\xE3\x83\xBC\xE3\x83\xAB\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {15, {"Triple heelflip", "Dreifach-Heelflip", "Triple heelflip", "Triplo heelflip", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x97\xE3\x83\xAB\xE3\x83\x92\xE3\x83\xBC\xE3\x83\xAB\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {16, {"Double kickflip", "Doppel-Kickflip", "Doble kickflip", "Doppio kickflip", "\xE3\x83\x80\xE3\x83\x96\xE3\x83\xAB\xE3\x82\xAD\xE3\x83\x83\xE3\x82\xAF\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {17, {"Triple kickflip", "Dreifach-Kickflip", "Triple kickflip", "Triplo kickflip", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x97\xE3\x83\xAB\xE3\x82\xAD\xE3\x83\x83\xE3\x82\xAF\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {18, {"Double shuv-it", "Doppel-Shuv-it", "Doble shuv-it", "Doppio shuv-it", "\xE3\x83\x80\xE3\x83\x96\xE3\x83\xAB\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xBC\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88"}},
    {19, {"Triple shuv-it", "Dreifach-Shuv-it", "Triple shuv-it", "Triplo shuv-it", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x97\xE3\x83\xAB\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xBC\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88"}},
    {20, {"Double impossible", "Doppel-Impossible", "Doble impossible", "Doppio impossible", "\xE3\x83\x80\xE3\x83\x96\xE3\x83\xAB\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x9D\xE3\x83\x83\xE3\x82\xB7\xE3\x83\x96\xE3\x83\xAB"}},
    {21, {"Triple impossible", "Dreifach-Impossible", "Triple impossible", "Triplo impossible", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x97\xE3\x83\xAB\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x9D\xE3\x83\x83\xE3\x82\xB7\xE3\x83\x96\xE3\x83\xAB"}},
    {22, {"Double 360 flip", "Doppel-360-Flip", "Doble 360 flip", "Doppio 360 flip", "\xE3\x83\x80\xE3\x83\x96\xE3\x83\xAB" "360\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {23, {"Triple 360 flip", "Dreifach-360-Flip", "Triple 360 flip", "Triplo 360 flip", "\xE3\x83\x88\xE3\x83\xAA\xE3\x83\x97\xE3\x83\xAB" "360\xE3\x83\x95\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97"}},
    {24, {"Grind 50-50", "50-50-Grind", "Grind 50-50", "Grind 50-50", "50-50\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {25, {"Grind 50", "50-Grind", "Grind 50", "Grind 50", "50\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {26, {"Boardslide", "Boardslide", "Boardslide", "Boardslide", "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\x89\xE3\x82\xB9\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x89"}},
    {27, {"Lipslide", "Lipslide", "Lipslide", "Lipslide", "\xE3\x83\xAA\xE3\x83\x83\xE3\x83\x97\xE3\x82\xB9\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x89"}},
    {28, {"Tailslide", "Tailslide", "Tailslide", "Tailslide", "\xE3\x83\x86\xE3\x83\xBC\xE3\x83\xAB\xE3\x82\xB9\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x89"}},
    {29, {"Noseslide", "Noseslide", "Noseslide", "Noseslide", "\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x82\xB9\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x89"}},
    {30, {"Grind 5-0", "5-0-Grind", "Grind 5-0", "Grind 5-0", "5-0\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {31, {"Bluntslide", "Bluntslide", "Bluntslide", "Bluntslide", "\xE3\x83\x96\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x88\xE3\x82\xB9\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x89"}},
    {32, {"Grind crooked", "Crooked-Grind", "Grind crooked", "Grind crooked", "\xE3\x82\xAF\xE3\x83\xAB\xE3\x83\x83\xE3\x82\xAF\xE3\x83\x89\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {33, {"Grind smith", "Smith-Grind", "Grind smith", "Grind smith", "\xE3\x82\xB9\xE3\x83\x9F\xE3\x82\xB9\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {34, {"Grind feeble", "Feeble-Grind", "Grind feeble", "Grind feeble", "\xE3\x83\x95\xE3\x82\xA3\xE3\x83\xBC\xE3\x83\x96\xE3\x83\xAB\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {35, {"Nosegrind", "Nosegrind", "Nosegrind", "Nosegrind", "\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {36, {"Invert", "Invert", "Invert", "Invert", "\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x90\xE3\x83\xBC\xE3\x83\x88"}},
    {37, {"Wall ride", "Wallride", "Wall ride", "Wall ride", "\xE3\x82\xA6\xE3\x82\xA9\xE3\x83\xBC\xE3\x83\xAB\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x89"}},
    {38, {"Grind", "Grind", "Grind", "Grind", "\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {70, {"En l'air", "In der Luft", "En el aire", "In aria", "\xE7\xA9\xBA\xE4\xB8\xAD\xE3\x81\xA7"}},
    {71, {"Sur un rail", "Auf einer Stange", "En un rail", "Su un rail", "\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\xAB\xE3\x81\xAE\xE4\xB8\x8A\xE3\x81\xA7"}},
    {73, {"Au sol", "Am Boden", "En el suelo", "A terra", "\xE5\x9C\xB0\xE9\x9D\xA2\xE3\x81\xA7"}},
    {74, {"Grind sur la caravane", "Wohnwagen-Grind", "Grind en la caravana", "Grind sulla roulotte", "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x83\x94\xE3\x83\xB3\xE3\x82\xB0\xE3\x82\xAB\xE3\x83\xBC\xE3\x82\xB0\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x89"}},
    {75, {"Boneless", "Boneless", "Boneless", "Boneless", "\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xB3\xE3\x83\xAC\xE3\x82\xB9"}},
    {76, {"Noseblunt", "Noseblunt", "Noseblunt", "Noseblunt", "\xE3\x83\x8E\xE3\x83\xBC\xE3\x82\xBA\xE3\x83\x96\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x88"}},
    {77, {"Blunt to fakie", "Blunt to Fakie", "Blunt to fakie", "Blunt to fakie", "\xE3\x83\x96\xE3\x83\xA9\xE3\x83\xB3\xE3\x83\x88\xE3\x83\x88\xE3\x82\xA5\xE3\x83\x95\xE3\x82\xA7\xE3\x82\xA4\xE3\x82\xAD\xE3\x83\xBC"}},
};

//! The English entries with those the language has its own text for replaced.
template <size_t N> Entries inLanguage(const Entries& english, const Translation (&translations)[N], const char* code)
{
	// Work on a copy, so the shared English list stays intact for the next language. For "DE" the
	// code matches index 1, and entry 150 changes from "Challenges" to text[1] of its row,
	// "Herausforderungen". "EN", or a code not in TRANSLATED_LANGUAGES, matches nothing and leaves
	// the English texts. The array's length N is deduced from the argument, so rows can be added
	// without touching a count; the 5 in the loop must equal the number of languages.
	Entries entries = english;
	for (size_t language = 0; language < 5; ++language)
		if (std::strcmp(code, TRANSLATED_LANGUAGES[language]) == 0)
			for (std::pair<int, const char*>& entry : entries)
				for (const Translation& translation : translations)
					if (translation.entry == entry.first)
						entry.second = translation.text[language];
	// An entry without a row still holds its English text here, so a translation can be added
	// later without leaving a gap meanwhile. The list holds pointers only. Both the English and
	// the translated texts are string literals, which live as long as the program, so the result
	// can be kept freely.
	return entries;
}

//! A table whose entry n holds the text given for n ("" for the others), keyed "E<n>".
void addTable(fixtures::StringTableWriter& texts, const char* name, const Entries& entries)
{
	// The table must reach the highest entry, and as entries count from 0 its length is that entry
	// plus one: entries 0, 1 and 5 give 6. The list may be in any order, so all of it has to be
	// looked at. An empty list gives 0, and the table is then opened with nothing in it. Entries
	// must not be negative, as they are used as indexes below.
	int count = 0;
	for (const auto& entry : entries)
		count = std::max(count, entry.first + 1);
	// Every place starts as an empty string, which is what entries without a text keep. Filling by
	// index sorts the list, and if an entry occurs twice the later text stays. The texts are
	// copied into strings here, so the pointers in the list have to be valid only until this is
	// done, and none of them may be null.
	std::vector<std::string> table(static_cast<size_t>(count));
	for (const auto& entry : entries)
		table[static_cast<size_t>(entry.first)] = entry.second;
	// The table is opened before its entries are added, so that they go into it and not into the
	// one before. Blank entries are written as well: with texts at 0, 1 and 5 the writer gets E0
	// to E5, of which E2, E3 and E4 are empty. Skipping them would move E5 to the third place,
	// while the string ids count on entry n being at place n.
	texts.table(name);
	for (int n = 0; n < count; ++n)
		texts.add("E" + std::to_string(n), table[static_cast<size_t>(n)]);
}
} // namespace

// Gives the entry of table 2 at which a kind's names start, so that other code can find a part's
// name with the same sum addChallengeTexts uses to store it. The result is an entry and not a
// string id: trucks (kind 1) start at 87, the truck at position 3 has its name at entry 90, and
// its string id is 131072 + 90 = 131162.
int firstPartNameEntry(int kind)
{
	// The kind is used directly as an index and isn't checked, so the caller must pass 0 for
	// decks, 1 for trucks or 2 for wheels, which give 76, 87 and 98.
	return FIRST_PART_NAME[kind];
}

// Writes tables 2 to 5 for one language; the code is one of TRANSLATED_LANGUAGES, and any other,
// "EN" included, gives the English texts. addTable hands the writer a table's name but no number,
// so the order of the four calls is what keeps the tables in line with the numbers in the string
// ids. A new table belongs after the last of them, not in between. Nothing is kept from one call
// to the next, so it can be called for one language after another.
void addChallengeTexts(fixtures::StringTableWriter& texts, const char* code)
{
	// Held in a local variable for a reason: the part names go into the list below as pointers
	// into these strings. The vector must stay alive and unchanged until addTable has copied the
	// texts.
	const std::vector<PartTexture> parts = partTextures();
	// The difficulty lines and the heading are translated first, and the parts' names are appended
	// afterwards, so they never pass through inLanguage and read the same in every language. The
	// list is a copy of its own, so the names appended for one language don't pile up in
	// REWARD_TEXTS when the next one is written.
	Entries rewards = inLanguage(REWARD_TEXTS, REWARD_TRANSLATIONS, code);
	// A part's entry is its kind's first entry plus its position: the wheels at position 4 go to
	// 98 + 4 = 102. Decks have room for positions 0 to 10 before the trucks start at 87, and
	// trucks for 0 to 10 before the wheels start at 98. Beyond that, two names would meet at one
	// entry and the one appended later would stay. The loop takes each part by reference, because
	// c_str() of a copy would point to a string that is gone after the round.
	for (const PartTexture& part : parts)
		rewards.push_back({FIRST_PART_NAME[part.kind] + part.position, part.name.c_str()});
	// Table 2, with the translated lines, the trophies' names and the parts' names in one list.
	// The parts come last and the list isn't sorted by entry, which addTable doesn't mind. Once
	// this call returns, the pointers into the part names are no longer needed.
	addTable(texts, "RESERVED_2", rewards);
	// Table 3, whose ids start at 3 × 65536 = 196608. The heading "Challenges" at entry 150
	// therefore has the id 196758, the same one in each language, since only the texts are
	// exchanged and not the entries.
	addTable(texts, "CHALLENGES", inLanguage(CHALLENGE_TEXTS, CHALLENGE_TRANSLATIONS, code));
	// A table with the single blank entry E0, which holds the place of number 4. Leaving the call
	// out would put TRICKS straight after CHALLENGES, one place too early for the string ids that
	// look for tricks in table 5.
	addTable(texts, "RESERVED_4", {{0, ""}});
	// Table 5. For "FR", entry 24 becomes "Grind 50-50" and is written under the key E24, at the
	// id 327680 + 24 = 327704.
	addTable(texts, "TRICKS", inLanguage(TRICK_TEXTS, TRICK_TRANSLATIONS, code));
}

// Adds the two alerts at entries 25 and 26 of the table that is being written, rather than opening
// a table of its own. It must therefore be called after that table's other entries have been added
// and before the next table is opened. The table may hold at most 25 entries by then, or the
// alerts would land behind their places.
void addChallengeAlerts(fixtures::StringTableWriter& texts, const char* languageCode)
{
	// The countdown and the abort, in the order EN FR DE SP IT JP.
	static const char* const ALERTS[][2] = {
	{"Back to the challenge area! %d", "Challenge aborted"},
	{"Retourne dans la zone du d\xC3\xA9" "fi ! %d", "D\xC3\xA9" "fi abandonn\xC3\xA9"},
	{"Zur\xC3\xBC" "ck in den Bereich der Herausforderung! %d", "Herausforderung abgebrochen"},
	{"\xC2\xA1Vuelve a la zona del desaf\xC3\xADo! %d", "Desaf\xC3\xADo cancelado"},
	{"Torna nella zona della sfida! %d", "Sfida annullata"},
	{"\xE3\x83\x81\xE3\x83\xA3\xE3\x83\xAC\xE3\x83\xB3\xE3\x82\xB8\xE3\x82\xA8\xE3\x83\xAA\xE3\x82\xA2\xE3\x81\xAB\xE6\x88\xBB\xE3\x82\x8C\xEF\xBC\x81 %d", "\xE3\x83\x81\xE3\x83\xA3\xE3\x83\xAC\xE3\x83\xB3\xE3\x82\xB8\xE4\xB8\xAD\xE6\xAD\xA2"},
	};
	// The codes stand in the order of the rows of ALERTS, so one index serves for both, and a new
	// language needs its code and its row at the same position. Unlike TRANSLATED_LANGUAGES, this
	// list includes English, as its first code, so the indexes of the two lists differ by one:
	// German is 2 here and 1 there.
	static const char* const CODES[] = {"EN", "FR", "DE", "SP", "IT", "JP"};
	// The index begins at the English row and is still needed after the search, so it is declared
	// outside the loop.
	size_t language = 0;
	// Steps on until the code matches or the last row is reached: "DE" passes EN and FR and stops
	// at 2. The last code is never compared, so "JP" gets to index 5 by failing the five before
	// it, and so does a code that isn't in the list. This keeps the index within ALERTS for every
	// input.
	while (language + 1 < sizeof CODES / sizeof CODES[0] && std::strcmp(CODES[language], languageCode) != 0)
		++language;
	// Fills the table up with blank entries so that the next one added is number 25. With 10
	// entries present, E10 to E24 are added, fifteen in all; with 25 present, none are. The count
	// is read once, before the first blank is added, and the loop's own counter goes on from
	// there.
	for (int entry = texts.entryCount(); entry < 25; ++entry)
		texts.add("E" + std::to_string(entry), "");
	// The countdown goes to entry 25 and the abort to 26, so the two calls can't change places.
	// The %d in each countdown text is written out as it stands, for a number to be put in when
	// the alert is shown, and a new wording must keep it.
	texts.add("E25", ALERTS[language][0]).add("E26", ALERTS[language][1]);
}
