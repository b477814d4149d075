// DemoContent: the table of every file the game reads from its data folder, with what reads it and when, and what
// writes it.
//
// To add a kind of content: write content/<Kind>.cpp with one function that adds its files to the
// folder (with the fixtures writers, adding a writer there when the format has none), declare it in
// content/Content.h, list the source in CMakeLists.txt and add its row here, above the resource map.
#include "DemoContent.h"

#include "content/Content.h"

namespace
{
// Each row is filled by position: the file names, what reads them, what writes them, then the
// function that adds them. The first three are text for people: names may be patterns such as
// park_*.array, and build() uses nothing but the function. Neighbouring string literals join into
// one, so the commas alone separate the fields, and a lost comma would merge two of them. The
// order of rows is the order build() works in, so the resource map's row stays last, when the
// folder already has what the rows before it add. A null function marks a file that is listed but
// not made here.
const DemoContent::Kind KINDS[] = {
	{"system_pycst.bin, Gameplay_pycst.bin, metatypes_pycst.bin",
	 "the constant tables, at start-up: frame rate (GameLoop) and touch slots (TouchScreen)",
	 "fixtures::ConstantTableWriter", addConstantTables},
	{"SkateboardDeckLibrary.gmap, SkateboardTruckLibrary.gmap, SkateboardWheelLibrary.gmap and their ratings, "
	 "SkateboardDeckPerformanceProfile.gmap, SkateboardTruckPerformanceProfile.gmap, SkateboardWheelPerformanceProfile.gmap",
	 "the equipment catalogue, at start-up: the parts of each kind and their star ratings",
	 "fixtures::EquipmentFileWriter::library and ::performanceTable", addPartLibraries},
	{"SkaterPerformanceProfile.gmap",
	 "the characters' star ratings, display names and voices",
	 "fixtures::EquipmentFileWriter::performanceTable", addCharacterRatings},
	{"SkaterInventory.gmap and the lists it names, <character>_decks.gmap, <character>_trucks.gmap and "
	 "<character>_wheels.gmap",
	 "the equipment catalogue, at start-up: each character's parts, unlocks and defaults",
	 "fixtures::EquipmentFileWriter::skaterInventory and ::itemList", addInventories},
	{"logoZel.tga",
	 "the splash state: the logo shown for 3.5 seconds",
	 "Picture (drawn by code) through fixtures::ImageFileWriter::tga", addSplashLogo},
	{"zlogo.m4v",
	 "the intro-movie state, through the platform's movie player (which ends it at once)",
	 "fixtures::ByteWriter (an MPEG-4 file-type box, no tracks)", addIntroMovie},
	{"BGM1.ogg to BGM16.ogg, win1.wav, win2.wav, win3.wav, lose.wav, mem_sfx_clic.wav, the sound effects "
	 "(mem_sfx_*.wav, mem_impact_*.wav, skater_fall_*.wav, wallride_*.wav, the collision, vehicle, voice and world "
	 "sounds), MusicLibrary.gmap",
	 "the sound manager, at start-up: its table of the root folder's sounds; the background music and the jingles; "
	 "the effects the menus, the HUD, the world, the skater and its automata play by name; the music panel's library "
	 "of tracks",
	 "fixtures::SoundFileWriter::oggVorbis and ::wav (generated tones), fixtures::BigEndianRecordWriter", addSounds},
	{"text.EN.bin, text.FR.bin, text.DE.bin, text.SP.bin, text.IT.bin, text.JP.bin",
	 "the localized strings, read whole by the splash state for the game's language",
	 "fixtures::StringTableWriter", addMenuTexts},
	{"Loader.swf",
	 "the loading screen (LoadingMenu): its progress clip and tip; shown once the menu states load with it",
	 "fixtures::SwfWriter, fixtures::ShapeWriter, fixtures::Avm1Assembler", addLoaderMovie},
	{"kestra_font.pak, kestra_res.pak, kestra_str.pak",
	 "the online screens (CKestra), when online mode starts: fourteen sprite fonts, the menu and flag sprites, "
	 "the 245 texts of each language",
	 "fixtures::KestraPakWriter, ::KestraFontWriter (DejaVu through FreeType), ::KestraSpriteWriter, ::GtxWriter",
	 addOnlinePacks},
	{"char_select.swf, dummy.swf, francisc.ttf, Capture it.ttf, mplus-1c-regular.ttf, "
	 "char_select_black.tga, skateboard_viz_*.tga, ANIM_SKATEBOARD_MENU.bdae, SkaterLibrary.gmap, SkaterCaroussel.array, "
	 "CAROUSSEL_CAMERA_CHARACTERS.bdae",
	 "the main menu (GSMainMenu): title, character and equipment screens around the carousel clips, options; the "
	 "black of locked characters, the menu board's placeholders and clips, the characters' "
	 "library and carousel; the application's "
	 "font-cache movie; the menus' fonts",
	 "fixtures::SwfWriter, fixtures::ShapeWriter, fixtures::Avm1Assembler, fixtures::EquipmentFileWriter::library, "
	 "Picture; the fonts are DejaVu Sans and M+ 1 (Japanese) copied from the system", addMainMenuMovie},
	{"extras.swf",
	 "the main menu's extras screen, loaded by the menu's MovieClipLoader each time the screen is shown: pictures of "
	 "each bitmap kind (a JPEG among them), a morph, a button clip and a button, filtered and HTML text, boxes the "
	 "builtin classes colour and move, sounds",
	 "fixtures::SwfWriter, fixtures::ShapeWriter, fixtures::MorphShapeWriter, fixtures::Avm1Assembler, "
	 "fixtures::NativeTextureWriter, Picture (its JPEG through libjpeg)", addExtrasMovie},
	{"Tricks.swf",
	 "the heads-up display (HudMenu) of a run: its stick, buttons and balance gauge; shown once the in-game state exists",
	 "fixtures::SwfWriter, fixtures::ShapeWriter, fixtures::Avm1Assembler", addHudMovie},
	{"skateworld.array, park_*.array, park_*.bdae, park.gmap, park_pipe.gmap, waterpark.gmap, the eleven fixed "
	 "object maps (wonderland.gmap to roads.gmap), ANIM_CAMERA.bdae, FX_spark.bdae, SFX_speedEffect1.bdae, "
	 "SFX_speedEffect2.bdae, fx_npc.bdae, add_glow.tga, can.bdae, caravan.bdae",
	 "the world manager: the level's areas, collision, batches, zones and spawn points, loaded step by step; the "
	 "career's challenge givers and the places of their challenges, the cans to collect and the caravan; the places "
	 "of the north-east, the water park's slides among them",
	 "fixtures::level::skatePark and ::levelFiles (fixtures::bdae::writeBdae, fixtures::ObjectMapWriter)",
	 addSkatePark},
	{"CHAR_TATOOGUY.bdae, CHAR_ROCKGIRL.bdae, CHAR_EMO.bdae, CHAR_PUNK.bdae, CHAR_MISTY.bdae, CHAR_RASTA.bdae, "
	 "CHAR_GENGUY.bdae, CHAR_GENGIRL.bdae, ANIM_SKATER.bdae, cell_cinematic.bdae",
	 "the skater, made by the world manager's level load: the chosen character's model, its clips and the cut "
	 "scenes' cellphone",
	 "fixtures::level::piecesScene (the body a fixtures::bdae::Controller skin) and fixtures::bdae::writeBdae",
	 addSkaterFigures},
	{"GENERIC_SKATEBOARD.bdae, ANIM_SKATEBOARD.bdae, skateboard_dak_deck.tga, skateboard_dak_trucks.tga, "
	 "skateboard_dak_wheels.tga, skateboard_dak_*.tga+skateboard_viz_*.tga, deck_*.tga, truck_*.tga, wheels_*.tga, "
	 "deck_*.bdae, truck_*.bdae, wheels_*.bdae",
	 "the skater's board and the main menu's boards: their model, the textures it names (each found by the run's "
	 "default name and by the menu's placeholder name) and the run's default textures, and the texture of each "
	 "library part they are dressed with; the board wearing each part, which the equipment carousels and the "
	 "reward pop-up show",
	 "fixtures::bdae::writeBdae (fixtures::level::boxGeometry), Picture through fixtures::ImageFileWriter::tga",
	 addSkateboard},
	{"loading_bg01.tga to loading_bg07.tga, loading.bsprite, loading.tga, drugs.bsprite, drugs.tga",
	 "the run's loading screen (a background picked at random behind the loading movie); the loading-picture and "
	 "logo states' sprites",
	 "Picture through fixtures::ImageFileWriter::tga, fixtures::SpriteWriter", addRunScreens},
	{"PlayerShadow.bdae, playerArrow.bdae, fx_npc_logo.bdae, ANIM_SKATER_NPC.bdae",
	 "the world manager's level load: the skater's blob shadow, the guide arrow, the challenge givers' marker and clips",
	 "fixtures::level::piecesScene and fixtures::bdae::writeBdae", addRunModels},
	{"Player.graphml, PlayerSpeed01.graphml, PlayerSpeed02.graphml, InTheAir.graphml, OnAGrind.graphml, "
	 "LipTricks.graphml, Intro.graphml, Outro.graphml, PlayerStartChallenge.graphml, PlayerChallengeSlowDown.graphml, "
	 "PlayerChallengeResult.graphml, UnlockedItem.graphml",
	 "the skater's automata (riding, air, grinds, lips, intro, outro, challenges, unlocks) and the world's "
	 "challenge result, loaded by name when the skater or the world starts them",
	 "graphc::GraphCompiler from the GraphML sources of tools/demodata/graphs", addStateGraphs},
	{"SkateboardCaroussel.array, SkateboardTruckCaroussel.array, SkateboardWheelCaroussel.array, "
	 "CAROUSSEL_WHEEL.bdae, CAROUSSEL_CAMERA.bdae",
	 "the pause menu's equipment carousels (SubSpinMenuFramework, on the first \"load3D\")",
	 "fixtures::carousel::descriptionFile, ::wheelScene and ::cameraScene", addPauseMenuCarousels},
	{"in_game_menu.swf",
	 "the pause menu (InGameMenu): its screens, buttons, statistics rows and replay controls",
	 "fixtures::SwfWriter, fixtures::ShapeWriter, fixtures::Avm1Assembler", addPauseMenuMovie},
	{"gameprofile.sav",
	 "the splash state (language) and the profile mirror",
	 "the game itself, on its first start: never written here", nullptr},
	{"masterplaylist.sav",
	 "the music player, at start-up: the player's own playlist",
	 "the game itself, when the playlist changes: never written here", nullptr},
	{"oconf.bar",
	 "the online service's configuration request, at start-up: the game's id and version (GGI, GameVer); "
	 "without them no request is sent",
	 "nobody: the demo plays offline (scripts/online-sandbox --install writes one)", nullptr},
	{"serverConfig.sav",
	 "the online service's configuration cache, at start-up: the service's address for the replay upload",
	 "the game itself, after the configuration request, or scripts/online-sandbox --install: never written here",
	 nullptr},
	{"zzzz_mapping.bin",
	 "the resource map, at start-up: every file above that the demo data writes, by id",
	 "fixtures::ResourceMapWriter::fromFiles", addResourceMap},
};
} // namespace

// Gives code outside this source its way to the table, which the unnamed namespace hides from
// other sources. The rows come back in table order, those with a null function included, so a
// caller that wants to run `add` itself has to test it first, as build() does. The rows are const
// and stay owned by this source: the caller neither changes nor frees them.
const DemoContent::Kind* DemoContent::kinds(size_t& count)
{
	// The count follows from the table itself: its size in bytes over the size of one row, which
	// gives 26 for the 26 rows above, so a new row needs no number changed here. This works
	// because KINDS is a real array whose length is known at this point; on a pointer the same
	// division would give a meaningless number. Whatever `count` held before the call is
	// overwritten.
	count = sizeof KINDS / sizeof KINDS[0];
	// The array turns into a pointer to its first row here and its length is lost, which is why
	// the count travels separately. Valid indexes run from 0 to count - 1, here 0 to 25. The table
	// lives as long as the program, so the pointer may be kept.
	return KINDS;
}

// Makes the whole content by running the table from top to bottom over a single folder. It shares
// the rows with kinds(), so the listing and what is built come from the same table. An exception
// let out by one of the add functions ends the run, and the caller then gets no folder at all
// rather than one filled halfway.
DemoFolder DemoContent::build()
{
	// A new folder for each call: nothing is carried over here from an earlier build, and the
	// caller gets an object of its own.
	DemoFolder folder;
	// Every add function is handed this same folder, so a later one can build on what earlier ones
	// put there; the resource map depends on that, and sorting the rows or running them in
	// parallel would break it. Rows with a null function are skipped, since calling through a null
	// pointer is undefined. Of the 26 rows four are null (gameprofile.sav, masterplaylist.sav,
	// oconf.bar and serverConfig.sav), so 22 functions run, addResourceMap being the last.
	for (const Kind& kind : KINDS)
		if (kind.add)
			kind.add(folder);
	// By now the resource map has been made from the folder's files, so a file added between the
	// loop and this return would be missing from it. The folder is handed over by value and the
	// table keeps no hold on it.
	return folder;
}
