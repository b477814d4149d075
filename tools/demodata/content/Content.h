// The kinds of demo content: each adds its files to the folder. Listed with what reads them in DemoContent.cpp.
#ifndef DEMODATA_CONTENT_CONTENT_H
#define DEMODATA_CONTENT_CONTENT_H

#include "fixtures/ConstantTableWriter.h"
#include "fixtures/LevelFileWriter.h"
#include "fixtures/StringTableWriter.h"
#include "fixtures/SyntheticLevelWriter.h"
#include "graphc/GraphCompiler.h"

#include <string>
#include <vector>

class DemoFolder;
namespace fixtures
{
class StringTableWriter;
}

// Constant tables "system_pycst.bin", "Gameplay_pycst.bin", "metatypes_pycst.bin" (ConstantTables.cpp).
void addConstantTables(DemoFolder& folder);
//! The skater's tuning beyond the riding basics, a second "Player" group of "Gameplay_pycst.bin" (SkaterTuning.cpp).
fixtures::ConstantTableWriter::Keys skaterTuning();
// The constant groups "Challenge" and "Trophy" of "Gameplay_pycst.bin" (ChallengeConstants.cpp).
fixtures::ConstantTableWriter::Keys challengeConstants();
fixtures::ConstantTableWriter::Keys trophyConstants();
// The challenges' texts of one language: the tables 2 to 5 that follow the menu tables (ChallengeTexts.cpp).
void addChallengeTexts(fixtures::StringTableWriter& texts, const char* languageCode);
//! The entry of the parts' table "RESERVED_2" (keys "E<entry>") that names the first part of a kind (0 deck,
//! 1 trucks, 2 wheels); the kind's other parts follow in library order.
int firstPartNameEntry(int kind);
//! Adds to the table being written (the first, looked up by number) the alerts of a running challenge in the
//! language of the code at entries 25 (the countdown, "%d" the seconds left) and 26 (aborted); the entries
//! before them stay empty.
void addChallengeAlerts(fixtures::StringTableWriter& texts, const char* languageCode);
// The equipment catalogue (EquipmentCatalogue.cpp): the part libraries with their performance tables, the
// characters' performance table, and the skater inventory with each character's item lists.
void addPartLibraries(DemoFolder& folder);
void addCharacterRatings(DemoFolder& folder);
void addInventories(DemoFolder& folder);
//! The texture file of every part of the libraries: its kind (0 deck, 1 truck, 2 wheels), its library
//! position and its name, and the model the carousels and the reward pop-up show it on (the board wearing it).
struct PartTexture
{
	int kind;
	int position;
	std::string name;
	std::string file;
	std::string model;
};
std::vector<PartTexture> partTextures();
// The skateboard (Skateboard.cpp): its model "GENERIC_SKATEBOARD.bdae", "ANIM_SKATEBOARD.bdae", its default
// textures and a texture for every part of the libraries.
void addSkateboard(DemoFolder& folder);
// The splash logo "logoZel.tga" (SplashLogo.cpp).
void addSplashLogo(DemoFolder& folder);
// The loading backgrounds "loading_bg01.tga" to "loading_bg07.tga" and the sprites "loading.bsprite" and
// "drugs.bsprite" with their pictures (RunScreens.cpp).
void addRunScreens(DemoFolder& folder);
// The skater's shadow, the guide arrow, the challenge givers' marker and clip file (RunModels.cpp).
void addRunModels(DemoFolder& folder);
// The intro movie "zlogo.m4v" (IntroMovie.cpp).
void addIntroMovie(DemoFolder& folder);
// The background tracks "BGM1.ogg" to "BGM16.ogg", the jingles, the menu click, the sound effects and
// "MusicLibrary.gmap" (Sounds.cpp).
void addSounds(DemoFolder& folder);
// The localized string files "text.EN.bin" to "text.JP.bin" (MenuTexts.cpp).
void addMenuTexts(DemoFolder& folder);
// The loading screen's movie "Loader.swf" (LoaderMovie.cpp).
void addLoaderMovie(DemoFolder& folder);
// The online screens' packs "kestra_font.pak", "kestra_res.pak" and "kestra_str.pak" (OnlinePacks.cpp).
void addOnlinePacks(DemoFolder& folder);
// The main menu "char_select.swf", the font-cache movie "dummy.swf", the menus' fonts, the loading backgrounds,
// the locked-character black and the character library "SkaterLibrary.gmap" (MainMenuMovie.cpp); the main menu's labels join each language's string file through addMainMenuTexts.
void addMainMenuMovie(DemoFolder& folder);
namespace fixtures
{
class StringTableWriter;
}
void addMainMenuTexts(fixtures::StringTableWriter& texts, const std::string& language);
// The main menu's extras screen "extras.swf" (ExtrasMovie.cpp).
void addExtrasMovie(DemoFolder& folder);
// The heads-up display's movie "Tricks.swf" (HudMovie.cpp), and its labels, the table "HUD" of the string files.
void addHudMovie(DemoFolder& folder);
void addHudTexts(fixtures::StringTableWriter& texts, const std::string& language);
// The demo skate park (SkatePark.cpp): the world list "skateworld.array", its areas' descriptors and scenes,
// the object maps and the fixed scene files the level load reads.
void addSkatePark(DemoFolder& folder);
//! The park itself, as addSkatePark writes it: its areas with their pieces and zones, and its object maps; the
//! files of the models its places stand (the career's, the free-ride lane's) go to the folder.
fixtures::level::Level demoSkatePark(DemoFolder& folder);
// The characters' models "CHAR_TATOOGUY.bdae" to "CHAR_GENGIRL.bdae", figures of boxes on a board (the body a
// skin over its joint), their clips
// "ANIM_SKATER.bdae", and the cellphone prop "cell_cinematic.bdae" (SkaterFigures.cpp).
void addSkaterFigures(DemoFolder& folder);
//! The skater's animation library, which the park's level files leave to the figures.
constexpr const char* SKATER_CLIPS = "ANIM_SKATER.bdae";
// The skater's and the world's state graphs "Player.graphml" to "UnlockedItem.graphml", compiled from the GraphML
// sources of tools/demodata/graphs (StateGraphs.cpp).
void addStateGraphs(DemoFolder& folder);
//! One compiled graph and the file it goes to.
struct CompiledStateGraph
{
	std::string fileName;
	graphc::CompiledGraph compiled;
};
//! Compiles every graph source; false (each error on standard error) when one does not compile.
bool compileStateGraphs(std::vector<CompiledStateGraph>& graphs);
//! The "GameObjectType" codes of the demo's object maps.
constexpr int DEMO_PRS_TYPE = 1;
constexpr int DEMO_TRIGGER_TYPE = 2;
//! A trigger object of the demo's object maps: `name`, its model and clips in "<name>.bdae", standing at (x, y)
//! on the ground; its clips, sounds and box are the caller's.
inline fixtures::ObjectMapWriter::Trigger demoTrigger(const std::string& name, float x, float y)
{
	fixtures::ObjectMapWriter::Trigger trigger;
	trigger.type = DEMO_TRIGGER_TYPE;
	trigger.name = name;
	trigger.mesh = trigger.anim = "./" + name + ".bdae";
	trigger.position = {static_cast<int32_t>(x), static_cast<int32_t>(y), 0};
	return trigger;
}
//! A place of the park the HUD's map teleports to: its label, the object map holding its point
//! "SpawnPoint_01_Position" (the map's "teleport" names it) and the point on the ground (park units).
struct TeleportSpot
{
	const char* label;
	const char* objectMap;
	float x, y;
};
//! The park's teleport spots (SkatePark.cpp).
std::vector<TeleportSpot> teleportSpots();
// The pause menu's carousel descriptions "SkateboardCaroussel.array", "SkateboardTruckCaroussel.array",
// "SkateboardWheelCaroussel.array", their wheel "CAROUSSEL_WHEEL.bdae" and camera "CAROUSSEL_CAMERA.bdae"
// (PauseMenuCarousels.cpp).
void addPauseMenuCarousels(DemoFolder& folder);
// The pause menu's movie "in_game_menu.swf" (PauseMenuMovie.cpp), and its labels, the table "PAUSE" of the
// string files.
void addPauseMenuMovie(DemoFolder& folder);
void addPauseMenuTexts(fixtures::StringTableWriter& texts, const std::string& language);
// The resource map "zzzz_mapping.bin" over every file added before it (ResourceMap.cpp).
void addResourceMap(DemoFolder& folder);

#endif
