// The pause menu "in_game_menu.swf", 480 x 320: screens shown one at a time by the root function "show":
// the pause screen ("scr_main": resume, options, equipment, statistics, replay, quit, music), the options
// ("scr_options": the six languages, the volumes and the Y inversion with their values), the equipment
// around the three carousel clips ("scr_equipment", with the name and the ratings of the part in front), the
// statistics rows ("scr_stats", eight rows of eight star cells, each labelled with its statistic), the replay
// player ("mc_youtube" with its position marker), over the replay it plays, the upload login form
// ("mc_youtube_login"), the upload progress ("mc_youtube_upload") and the playlist page ("scr_playlist": a
// page of the game's playlist, a button adding the game's songs). Every button is a "btn" clip whose
// "on_clicked" sends the menu's commands; its label comes from the string tables (table "PAUSE") through
// "GetString". The root defines the variables and functions the menu sets and calls. Under the statistics'
// rows the menu's script sums the stars ("41/64 (64%)") and names the best statistic, whose row a blinking
// marker points at.
#include "content/Content.h"
#include "content/MovieParts.h"

#include "DemoFolder.h"

#include "fixtures/Avm1Assembler.h"
#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/StringTableWriter.h"
#include "fixtures/SwfWriter.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
using A = fixtures::Avm1Assembler;

using movie_parts::TWIPS;
const uint8_t STOP = 0x07;
const uint8_t SUBTRACT = 0x0B;
const uint8_t MULTIPLY = 0x0C;
const uint8_t DIVIDE = 0x0D;
const uint8_t OR = 0x11;
const uint8_t NOT = 0x12;
const uint8_t POP = 0x17;
const uint8_t GET_VARIABLE = 0x1C;
const uint8_t SET_VARIABLE = 0x1D;
const uint8_t SET_PROPERTY = 0x23;
const uint8_t INIT_ARRAY = 0x42;
const uint8_t ADD2 = 0x47;
const uint8_t LESS2 = 0x48;
const uint8_t EQUALS2 = 0x49;
const uint8_t GET_MEMBER = 0x4E;
const uint8_t SET_MEMBER = 0x4F;
const uint8_t CALL_METHOD = 0x52;
const uint8_t INCREMENT = 0x50;
const uint8_t GET_URL2 = 0x9A;
const int X_PROPERTY = 0;
const int Y_PROPERTY = 1;
const int XSCALE_PROPERTY = 2;
const int VISIBLE_PROPERTY = 7;

const char* const SCREENS[] = {"scr_main", "scr_options", "scr_equipment", "scr_stats", "mc_youtube",
	"mc_youtube_login", "mc_youtube_upload", "scr_playlist"};
//! The playlist page's rows: a page of the game's playlist, in two columns.
const int SONG_ROWS = 18;
const int SONG_COLUMN_ROWS = 9;

// Character ids.
enum : uint16_t
{
	BUTTON_SHAPE = 1,
	PANEL_SHAPE,
	STAR_EMPTY_SHAPE,
	STAR_OWN_SHAPE,
	STAR_TAKEN_SHAPE,
	STAR_ADDED_SHAPE,
	TRACK_SHAPE,
	MARKER_SHAPE,
	BAR_SHAPE,
	LOCK_SHAPE,
	FIELD_SHAPE,
	FONT,
	LABEL_TEXT,
	EMAIL_TEXT,
	PASSWORD_TEXT,
	LOGIN_ERROR_TEXT,
	ALERT_TEXT,
	ALERT_SHAPE,
	BEST_SHAPE,
	STAR_CLIP = 20,
	ROW_CLIP,
	EMPTY_CLIP,
	MARKER_CLIP,
	BAR_CLIP,
	LOCK_CLIP,
	ALERT_CLIP,
	BEST_CLIP,
	BEST_DOT_CLIP,
	FIRST_ROW_LABEL = 30, // eight, one a statistic
	SFX_VALUE_TEXT = 40,  // the options' values, each bound to its root variable
	MUSIC_VALUE_TEXT,
	INVERT_VALUE_TEXT,
	ITEM_TEXT, // the equipment's part in front: its name, its ratings
	RATINGS_TEXT,
	STATS_TOTAL_TEXT, // the statistics' sum under their rows
	RATINGS_FONT,     // the main menu's, in which a part's ratings are written alike
	EMAIL_FIELD_CLIP, // the log-in form's fields, each its backing and its text
	PASSWORD_FIELD_CLIP,
	FIRST_BUTTON = 100,
	FIRST_SCREEN = 300,
	FIRST_SONG_TEXT = 400 // one text field a playlist row, bound to its song's name
};

struct Colour
{
	uint8_t r, g, b;
};

//! The statistics' labels, one a row, in the order of the rows (the statistics' order).
const char* const STAT_KEYS[movie_parts::RATING_COUNT] = {"STAT_JUMP", "STAT_HANG", "STAT_SPEED", "STAT_TRICK",
                                  "STAT_TURN", "STAT_RAIL", "STAT_LIP", "STAT_MANUAL"};
//! The same names in a part's ratings line, where they are not broken at the end of a line.
const char* const RATING_KEYS[movie_parts::RATING_COUNT] = {"RATE_JUMP", "RATE_HANG", "RATE_SPEED", "RATE_TRICK",
                                                           "RATE_TURN", "RATE_RAIL", "RATE_LIP",   "RATE_MANUAL"};
//! The statistics' label clips, one a row.
const char* const STAT_LABELS[8] = {"lbl_stat_0", "lbl_stat_1", "lbl_stat_2", "lbl_stat_3",
                                    "lbl_stat_4", "lbl_stat_5", "lbl_stat_6", "lbl_stat_7"};
//! The statistics' rows: the first one's top and the distance between two; the best row's marker left of its
//! stars.
const int FIRST_ROW_Y = 20, ROW_HEIGHT = 30, BEST_X = 150;
//! The marker's frames: 1 at rest (nothing), 2 to 7 blinking, 8 shown and stopped.
const int BEST_FRAMES = 8;

//! The longest list of parts of one kind a character holds.
const int MAX_INVENTORY = 4;

std::vector<uint8_t> rectangle(uint16_t id, int width, int height, Colour c)
{
	return movie_parts::filledRectangle(2, id, width, height, c.r, c.g, c.b); // DefineShape2: RGB colours
}

//! DefineEditText of width x height pixels in the device font, bound to `variable`; `editable` fields
//! take typing.
std::vector<uint8_t> textField(uint16_t id, int width, int height, const char* variable, bool editable)
{
	fixtures::ByteWriter w;
	w.u16le(id);
	fixtures::BitWriter bits;
	fixtures::SwfWriter::rect(bits, {0, width * TWIPS, 0, height * TWIPS, -1});
	bits.flushTo(w);
	w.u8(0x04 | 0x01 | (editable ? 0 : 0x08)).u8(0x00); // colour, font; read-only unless editable
	w.u16le(FONT).u16le(14 * TWIPS);
	w.u8(255).u8(255).u8(255).u8(255);
	w.cstring(variable);
	return w.data();
}

//! this.<variable> = _root.retval after asking the menu for the string PAUSE::<key>.
void localized(A& code, const char* variable, const char* key)
{
	code.getUrl("FSCommand:GetString", std::string("PAUSE::") + key);
	code.push({A::str(variable), A::str("_root.retval")}).op(GET_VARIABLE).op(SET_VARIABLE);
}

//! _root.<function>().
void callRoot(A& code, const char* function)
{
	code.push({A::f64(0), A::str("_root")}).op(GET_VARIABLE).push({A::str(function)}).op(CALL_METHOD).op(POP);
}

//! showInvertY(): the Y inversion's 0 or 1, which the game sets and the toggle flips, written as the option's
//! "On" or "Off" in the player's language ("invert_text").
A invertTextFunction()
{
	A body;
	body.push({A::str("_root.isYAxisInverted")}).op(GET_VARIABLE).push({A::f64(1)}).op(EQUALS2).branchIfTrue("inverted");
	localized(body, "_root.invert_text", "OFF");
	body.jump("written").label("inverted");
	localized(body, "_root.invert_text", "ON");
	body.label("written");
	return body;
}

//! _root.show(screen).
void showScreen(A& code, const char* screen)
{
	code.push({A::str(screen), A::f64(1), A::str("_root")}).op(GET_VARIABLE);
	code.push({A::str("show")}).op(CALL_METHOD).op(POP);
}

//! fscommand(command, <the variable's value>).
void commandWithVariable(A& code, const char* command, const char* variable)
{
	code.push({A::str(std::string("FSCommand:") + command), A::str(variable)}).op(GET_VARIABLE);
	code.action(GET_URL2, {0});
}

//! One command of a button: fscommand(command, argument), or with the value of a variable, which the button
//! may first step (a volume) or flip between 0 and 1 (a toggle).
struct Command
{
	const char* command;
	const char* argument;
	bool argumentIsVariable = false;
	int step = 0;
	bool flips = false;
};

//! variable = _root.stepVolume(variable, step).
void stepVariable(A& code, const char* variable, int step)
{
	code.push({A::str(variable), A::f64(step), A::str(variable)}).op(GET_VARIABLE);
	code.push({A::f64(2), A::str("_root")}).op(GET_VARIABLE).push({A::str("stepVolume")}).op(CALL_METHOD);
	code.op(SET_VARIABLE);
}

//! variable = 1 - variable: the toggle stays the number 0 or 1 the game sets.
void flipVariable(A& code, const char* variable)
{
	code.push({A::str(variable), A::f64(1), A::str(variable)}).op(GET_VARIABLE).op(SUBTRACT).op(SET_VARIABLE);
}

struct Button
{
	const char* name;
	const char* labelKey;
	int x, y, width;
	std::vector<Command> commands;
	//! Shown after the commands; null to stay.
	const char* screen;
	//! A field showing the text of a root variable in place of the localized label; 0 for the label.
	uint16_t textField = 0;
	//! More of the tap's script, after the screen is shown; null for none.
	void (*then)(A& code) = nullptr;
};

//! A button clip: its panel, its label, and "on_clicked" that sends the commands and shows the screen.
fixtures::SwfWriter buttonTimeline(const Button& b)
{
	A clicked;
	for (const Command& c : b.commands)
	{
		if (c.step != 0)
			stepVariable(clicked, c.argument, c.step);
		if (c.flips)
		{
			flipVariable(clicked, c.argument);
			callRoot(clicked, "showInvertY");
		}
		if (c.argumentIsVariable)
			commandWithVariable(clicked, c.command, c.argument);
		else
			clicked.getUrl(std::string("FSCommand:") + c.command, c.argument);
	}
	if (b.screen != nullptr)
		showScreen(clicked, b.screen);
	if (b.then != nullptr)
		b.then(clicked);
	A code;
	code.defineFunction("on_clicked", {}, clicked);
	// The label is asked for on the second frame: the first runs while the movie loads, before the menu
	// can answer.
	A label;
	if (b.textField == 0)
		localized(label, "label", b.labelKey);
	label.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, 2);
	fixtures::SwfPlace panel = movie_parts::placedAt(BUTTON_SHAPE, 1, nullptr);
	panel.matrix.hasScale = true;
	panel.matrix.scaleX = b.width / 100.0;
	panel.matrix.scaleY = 1.0;
	t.placeObject2(panel).placeObject2(movie_parts::placedAt(b.textField != 0 ? b.textField : uint16_t(LABEL_TEXT), 2, nullptr, 6, 4));
	t.tag(12, code.block()).showFrame();
	t.tag(12, label.block()).showFrame();
	return t;
}

//! _root.scr_stats.mc_best.gotoAndPlay(2): the best row's marker blinks, then stays.
void blinkBest(A& code)
{
	code.push({A::f64(2), A::f64(1), A::str("_root.scr_stats.mc_best")}).op(GET_VARIABLE);
	code.push({A::str("gotoAndPlay")}).op(CALL_METHOD).op(POP);
}

struct Screen
{
	const char* name;
	std::vector<Button> buttons;
	//! Other clips on the screen: character, instance name, place.
	struct Part
	{
		uint16_t id;
		const char* name;
		int x, y;
	};
	std::vector<Part> parts;
	//! Functions of the screen's own timeline (the menu calls them on its tracked clip).
	A code;
	//! The screen lets the game drawn behind the menu show (the replay player shows the replay there).
	bool seeThrough = false;
};

//! "<prefix><row>" for a playlist row, kept for the life of the program (the screens hold plain texts).
const char* rowName(const char* prefix, int row)
{
	static std::map<std::string, std::string> names;
	const std::string name = prefix + std::to_string(row);
	return names.emplace(name, name).first->second.c_str();
}

const Command C(const char* command, const char* argument = "")
{
	return Command{command, argument};
}

std::vector<Screen> screens()
{
	std::vector<Screen> s(8);
	s[0].name = "scr_main";
	s[0].buttons = {
		{"btn_resume", "RESUME", 140, 30, 200, {C("exitmenu")}, nullptr},
		{"btn_options", "OPTIONS", 140, 75, 200, {C("exitIGMMain")}, "scr_options"},
		{"btn_equipment", "EQUIPMENT", 140, 120, 200, {C("exitIGMMain"), C("load3D", "decks")}, "scr_equipment"},
		{"btn_stats", "STATS", 140, 165, 200, {C("exitIGMMain")}, "scr_stats", 0, blinkBest},
		{"btn_replay", "REPLAY", 140, 210, 200, {C("exitIGMMain"), C("replay", "enter")}, "mc_youtube"},
		{"btn_quit", "QUIT", 140, 255, 200, {C("exitgame")}, nullptr},
		{"btn_music", "MUSIC", 360, 255, 110, {C("playlist", "open")}, "scr_playlist"},
	};
	s[1].name = "scr_options";
	// The six languages the main menu offers, in two rows of three; each volume between its - and +; the Y
	// inversion's On or Off beside its button.
	s[1].buttons = {
		{"btn_lang_EN", "ENGLISH", 40, 20, 130, {C("SetLanguage", "EN")}, nullptr},
		{"btn_lang_FR", "FRENCH", 175, 20, 130, {C("SetLanguage", "FR")}, nullptr},
		{"btn_lang_DE", "GERMAN", 310, 20, 130, {C("SetLanguage", "DE")}, nullptr},
		{"btn_lang_SP", "SPANISH", 40, 58, 130, {C("SetLanguage", "SP")}, nullptr},
		{"btn_lang_IT", "ITALIAN", 175, 58, 130, {C("SetLanguage", "IT")}, nullptr},
		{"btn_lang_JP", "JAPANESE", 310, 58, 130, {C("SetLanguage", "JP")}, nullptr},
		{"btn_sfx_down", "SFX_DOWN", 40, 105, 140, {Command{"setVolume_SFX", "_root.volumeSFX", true, -10}}, nullptr},
		{"btn_sfx_up", "SFX_UP", 300, 105, 140, {Command{"setVolume_SFX", "_root.volumeSFX", true, 10}}, nullptr},
		{"btn_music_down", "MUSIC_DOWN", 40, 145, 140, {Command{"setVolume_Music", "_root.volumeMusic", true, -10}}, nullptr},
		{"btn_music_up", "MUSIC_UP", 300, 145, 140, {Command{"setVolume_Music", "_root.volumeMusic", true, 10}}, nullptr},
		{"btn_invert", "INVERT", 40, 190, 140, {Command{"toggleYInvert", "_root.isYAxisInverted", false, 0, true}}, nullptr},
		{"btn_flip", "CONTROLS", 300, 190, 140, {C("toggleLeftHanded")}, nullptr},
		{"btn_options_back", "BACK", 140, 255, 200, {C("enterIGMMain")}, "scr_main"},
	};
	s[1].parts = {{SFX_VALUE_TEXT, "txt_volumeSFX", 205, 109}, {MUSIC_VALUE_TEXT, "txt_volumeMusic", 205, 149},
	              {INVERT_VALUE_TEXT, "txt_isYAxisInverted", 205, 194}};
	s[2].name = "scr_equipment";
	s[2].buttons = {
		{"btn_decks", "DECKS", 20, 20, 130, {C("load3D", "decks")}, nullptr},
		{"btn_trucks", "TRUCKS", 175, 20, 130, {C("load3D", "trucks")}, nullptr},
		{"btn_wheels", "WHEELS", 330, 20, 130, {C("load3D", "wheels")}, nullptr},
		{"btn_spin_off", "HOLD", 20, 255, 130, {C("toggle3Dscrolling", "false")}, nullptr},
		{"btn_spin_on", "SPIN", 175, 255, 130, {C("toggle3Dscrolling", "true")}, nullptr},
		{"btn_equipment_done", "BACK", 330, 255, 130, {C("updateIGMstats"), C("enterIGMMain")}, "scr_main"},
	};
	// The carousels draw through the three empty clips; the lock shows over a locked item.
	s[2].parts = {{EMPTY_CLIP, "mc_dummy_3d_decks", 0, 0}, {EMPTY_CLIP, "mc_dummy_3d_trucks", 0, 0},
	              {EMPTY_CLIP, "mc_dummy_3d_wheels", 0, 0}, {LOCK_CLIP, "mc_lock", 228, 70},
	              {ITEM_TEXT, "txt_item", 20, 196}, {RATINGS_TEXT, "txt_ratings", 5, 220}};
	s[3].name = "scr_stats";
	s[3].buttons = {{"btn_stats_back", "BACK", 140, 275, 200, {C("enterIGMMain")}, "scr_main"}};
	for (int row = 0; row < 8; ++row)
	{
		static const char* const ROWS[] = {"row_0", "row_1", "row_2", "row_3", "row_4", "row_5", "row_6", "row_7"};
		s[3].parts.push_back({ROW_CLIP, ROWS[row], 160, FIRST_ROW_Y + ROW_HEIGHT * row});
		s[3].parts.push_back({uint16_t(FIRST_ROW_LABEL + row), STAT_LABELS[row], 8, 16 + 30 * row});
	}
	s[3].parts.push_back({BEST_CLIP, "mc_best", BEST_X, FIRST_ROW_Y});
	s[3].parts.push_back({STATS_TOTAL_TEXT, "txt_stats_total", 160, 250});
	s[4].name = "mc_youtube";
	s[4].buttons = {
		{"btn_rewind", "REWIND", 10, 250, 86, {C("replay", "rewind")}, nullptr},
		{"btn_reverse", "REVERSE", 104, 250, 86, {C("replay", "reverse")}, nullptr},
		{"btn_pause", "PAUSE", 198, 250, 86, {C("replay", "pause")}, nullptr},
		{"btn_play", "PLAY", 292, 250, 86, {C("replay", "play")}, nullptr},
		{"btn_forward", "FORWARD", 386, 250, 86, {C("replay", "forward")}, nullptr},
		{"btn_begin", "FROM_QUARTER", 10, 10, 140, {C("setReplayBegin", "25")}, nullptr},
		{"btn_end", "TO_THREE_QUARTERS", 170, 10, 140, {C("setReplayEnd", "75")}, nullptr},
		{"btn_upload", "UPLOAD", 330, 10, 140, {C("replay", "youtube")}, nullptr},
		{"btn_replay_exit", "BACK", 330, 55, 140, {C("replay", "exit"), C("enterIGMMain")}, "scr_main"},
	};
	s[4].parts = {{TRACK_SHAPE, nullptr, 40, 225}, {MARKER_CLIP, "mc_marker", 40, 218}};
	s[4].seeThrough = true;
	s[4].code.defineFunction("nextSection", {}, [] {
		A a;
		showScreen(a, "mc_youtube_login");
		return a;
	}());
	s[5].name = "mc_youtube_login";
	s[5].buttons = {
		{"btn_login", "LOGIN", 40, 200, 180,
		 {Command{"e-mail", "_root.email_text", true}, Command{"password", "_root.password_text", true}, C("replay", "login")}, nullptr},
		{"btn_login_cancel", "CANCEL", 260, 200, 180, {C("replay", "upload_cancel")}, "mc_youtube"},
		{"btn_alert_ok", "OK", 40, 250, 180, {C("alert", "ok"), C("replayFocus", "username")}, nullptr},
	};
	s[5].parts = {{EMAIL_FIELD_CLIP, "fld_email", 40, 60}, {PASSWORD_FIELD_CLIP, "fld_password", 40, 120},
	              {LOGIN_ERROR_TEXT, "txt_login_error", 44, 164}};
	// After the log-in: the upload's progress, or, when it failed ("youtube_err" 1 or 2), the form again with
	// the failure written under it (PAUSE::LOGIN_ERROR_1 or _2).
	s[5].code.defineFunction("nextSection", {}, [] {
		A a;
		a.push({A::str("_root.youtube_err")}).op(GET_VARIABLE).push({A::f64(0)}).op(EQUALS2).branchIfTrue("logged_in");
		a.push({A::str("FSCommand:GetString"), A::str("PAUSE::LOGIN_ERROR_"), A::str("_root.youtube_err")}).op(GET_VARIABLE);
		a.op(ADD2).action(GET_URL2, {0});
		a.push({A::str("_root.login_error_text"), A::str("_root.retval")}).op(GET_VARIABLE).op(SET_VARIABLE);
		a.jump("shown").label("logged_in");
		a.push({A::str("_root.login_error_text"), A::str("")}).op(SET_VARIABLE);
		showScreen(a, "mc_youtube_upload");
		a.label("shown");
		return a;
	}());
	s[6].name = "mc_youtube_upload";
	s[6].buttons = {{"btn_upload_cancel", "CANCEL", 140, 250, 200, {C("replay", "upload_cancel")}, "mc_youtube"}};
	s[6].parts = {{TRACK_SHAPE, nullptr, 40, 150}, {BAR_CLIP, "mc_bar", 40, 150}};
	// moveProgress(p): the bar p percent long; the transfer's end returns to the pause screen.
	A progress;
	progress.push({A::str("mc_bar"), A::f64(XSCALE_PROPERTY), A::str("p")}).op(GET_VARIABLE).op(SET_PROPERTY);
	s[6].code.defineFunction("moveProgress", {"p"}, progress);
	s[6].code.defineFunction("transfer_end", {"failed"}, [] {
		A a;
		showScreen(a, "scr_main");
		return a;
	}());
	s[6].code.defineFunction("nextSection", {}, A());
	// The playlist page: the game fills its rows ("playlist" "open"), adds the game's songs to the playlist
	// ("addAll") and plays the song of a tapped row (its id).
	s[7].name = "scr_playlist";
	s[7].buttons = {{"btn_add_all", "ADD_ALL", 20, 4, 210, {C("playlist", "addAll")}, nullptr},
	                {"btn_playlist_back", "BACK", 250, 4, 210, {C("enterIGMMain")}, "scr_main"}};
	for (int row = 0; row < SONG_ROWS; ++row)
		s[7].buttons.push_back({rowName("btn_song_", row), "", 20 + 230 * (row / SONG_COLUMN_ROWS),
		                        44 + 30 * (row % SONG_COLUMN_ROWS), 210,
		                        {Command{"playlist", rowName("_root.song_id_", row), true}}, nullptr,
		                        uint16_t(FIRST_SONG_TEXT + row)});
	for (int i = 4; i < 7; ++i)
	{
		s[i].code.defineFunction("resetBtns", {}, A());
		s[i].code.defineFunction("update_position", {}, A());
	}
	return s;
}

//! LoadTxtByMenuIdx(): the game, once the language changed, asks for the texts of each menu in turn
//! ("LoadTxtMenuIdx" from 1): menu n is the screen n - 1, whose buttons' and rows' labels are asked again.
A textLoadFunction()
{
	A body;
	const std::vector<Screen> all = screens();
	for (size_t n = 0; n < all.size(); ++n)
	{
		const std::string skip = "not_menu_" + std::to_string(n + 1), screen = std::string("_root.") + all[n].name + ".";
		body.push({A::str("_root.LoadTxtMenuIdx")}).op(GET_VARIABLE).push({A::f64(double(n + 1))}).op(EQUALS2);
		body.op(NOT).branchIfTrue(skip);
		for (const Button& button : all[n].buttons)
			if (button.textField == 0)
				localized(body, (screen + button.name + ".label").c_str(), button.labelKey);
		if (std::string(all[n].name) == "scr_stats")
			for (int row = 0; row < 8; ++row)
				localized(body, (screen + STAT_LABELS[row] + ".label").c_str(), STAT_KEYS[row]);
		if (std::string(all[n].name) == "scr_options")
			callRoot(body, "showInvertY");
		body.label(skip);
	}
	return body;
}

//! A star cell: frames 1 to 4 show the codes 0 (empty), 1 (own), 2 (taken by the board), 3 (added by it).
fixtures::SwfWriter starTimeline()
{
	A stop;
	stop.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, 4);
	const uint16_t shapes[] = {STAR_EMPTY_SHAPE, STAR_OWN_SHAPE, STAR_TAKEN_SHAPE, STAR_ADDED_SHAPE};
	for (int f = 0; f < 4; ++f)
	{
		fixtures::SwfPlace p = movie_parts::placedAt(shapes[f], 1, nullptr);
		p.move = f > 0;
		t.placeObject2(p).tag(12, stop.block()).showFrame();
	}
	return t;
}

//! A log-in field: its backing and its text field "txt". Both fields are input fields, and the keyboard is the
//! last one pressed: a press on the clip makes the other field dynamic, so that it types no more, makes this one
//! an input field again and gives it the keyboard.
fixtures::SwfWriter loginFieldTimeline(uint16_t text, const char* self, const char* other)
{
	const std::string screen = "_root.mc_youtube_login.";
	A press;
	const struct
	{
		std::string field;
		const char* type;
	} types[] = {{screen + other + ".txt", "dynamic"}, {screen + self + ".txt", "input"}};
	for (const auto& t : types)
		press.push({A::str(t.field)}).op(GET_VARIABLE).push({A::str("type"), A::str(t.type)}).op(SET_MEMBER);
	press.push({A::str(screen + self + ".txt"), A::f64(1), A::str("Selection")}).op(GET_VARIABLE);
	press.push({A::str("setFocus")}).op(CALL_METHOD).op(POP);
	A code;
	code.defineFunction("onPress", {}, press).op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, 1);
	t.placeObject2(movie_parts::placedAt(FIELD_SHAPE, 1, nullptr));
	t.placeObject2(movie_parts::placedAt(text, 2, "txt", 4, 4));
	t.tag(12, code.block()).showFrame();
	return t;
}

//! A label clip: the string PAUSE::<key> in the label field, asked for on the second frame as a button's is.
fixtures::SwfWriter labelTimeline(const char* key)
{
	A label;
	localized(label, "label", key);
	label.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, 2);
	t.placeObject2(movie_parts::placedAt(LABEL_TEXT, 1, nullptr));
	t.showFrame();
	t.tag(12, label.block()).showFrame();
	return t;
}

fixtures::SwfWriter rowTimeline()
{
	static const char* const CELLS[] = {"cell_0", "cell_1", "cell_2", "cell_3", "cell_4", "cell_5", "cell_6", "cell_7"};
	fixtures::SwfWriter t(8, {}, 30.0, 1);
	for (int c = 0; c < 8; ++c)
		t.placeObject2(movie_parts::placedAt(STAR_CLIP, uint16_t(c + 1), CELLS[c], 20 * c, 0));
	t.showFrame();
	return t;
}

fixtures::SwfWriter stillTimeline(uint16_t shape)
{
	A stop;
	stop.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, 1);
	if (shape != 0)
		t.placeObject2(movie_parts::placedAt(shape, 1, nullptr));
	t.tag(12, stop.block()).showFrame();
	return t;
}

// --- Root code ---------------------------------------------------------------------------------------------

//! show(name): every screen hidden, then the named one shown.
A showFunction()
{
	A body;
	for (const char* screen : SCREENS)
		body.push({A::str(screen), A::f64(VISIBLE_PROPERTY), A::boolean(false)}).op(SET_PROPERTY);
	body.push({A::str("name")}).op(GET_VARIABLE);
	body.push({A::f64(VISIBLE_PROPERTY), A::boolean(true)}).op(SET_PROPERTY);
	// The game sets the toggle's value while no screen shows it.
	callRoot(body, "showInvertY");
	return body;
}

//! FillArray_CharProfiles(): row "array_index" of the statistics shows the eight cells "array_0" ...
A starRowFunction()
{
	A body;
	for (int c = 0; c < 8; ++c)
	{
		const std::string cell = "array_" + std::to_string(c);
		body.push({A::str(cell)}).op(GET_VARIABLE).push({A::f64(1)}).op(ADD2); // the frame: code + 1
		body.push({A::f64(1), A::str("scr_stats.row_"), A::str("array_index")}).op(GET_VARIABLE).op(ADD2);
		body.push({A::str(".cell_" + std::to_string(c))}).op(ADD2).op(GET_VARIABLE);
		body.push({A::str("gotoAndStop")}).op(CALL_METHOD).op(POP);
	}
	// The row's stars, the skater's own and those the board adds, counted into the rows' totals.
	body.push({A::str("_root.stars_in_row"), A::f64(0)}).op(SET_VARIABLE);
	for (int c = 0; c < 8; ++c)
	{
		const std::string cell = "array_" + std::to_string(c);
		body.push({A::str("_root.stars_in_row"), A::str("_root.stars_in_row")}).op(GET_VARIABLE);
		body.push({A::str(cell)}).op(GET_VARIABLE).push({A::f64(1)}).op(EQUALS2);
		body.push({A::str(cell)}).op(GET_VARIABLE).push({A::f64(3)}).op(EQUALS2).op(OR);
		body.op(ADD2).op(SET_VARIABLE);
	}
	body.push({A::str("_root.stars_in_row")}).op(GET_VARIABLE).push({A::f64(1), A::str("_root.stat_totals")}).op(GET_VARIABLE);
	body.push({A::str("push")}).op(CALL_METHOD).op(POP);
	return body;
}

//! LoadStatsChar(), once the eight rows are in: under them "<stars>/<cells> (<percent>%)  <BEST>", the first
//! word of the best statistic's label in capitals (the first of equal rows), the marker at its row, blinking;
//! the rows' totals are emptied for the next time.
A statsSummaryFunction()
{
	const std::string totals = "_root.stat_totals";
	A body;
	auto get = [&body](const std::string& name) { body.push({A::str(name)}).op(GET_VARIABLE); };
	auto totalAt = [&](const std::string& index) {
		get(totals);
		get(index);
		body.op(GET_MEMBER);
	};
	auto callMath = [&body](const char* name) { // the argument on the stack
		body.push({A::f64(1), A::str("Math")}).op(GET_VARIABLE).push({A::str(name)}).op(CALL_METHOD);
	};
	body.push({A::str("_root.total"), A::f64(0)}).op(SET_VARIABLE);
	body.push({A::str("_root.best"), A::f64(0)}).op(SET_VARIABLE);
	body.push({A::str("_root.i"), A::f64(0)}).op(SET_VARIABLE);
	body.label("next_row");
	get("_root.i");
	get(totals);
	body.push({A::str("length")}).op(GET_MEMBER).op(LESS2).op(NOT).branchIfTrue("summed");
	body.push({A::str("_root.total")});
	get("_root.total");
	totalAt("_root.i");
	body.op(ADD2).op(SET_VARIABLE);
	totalAt("_root.best");
	totalAt("_root.i");
	body.op(LESS2).op(NOT).branchIfTrue("not_better");
	body.push({A::str("_root.best")});
	get("_root.i");
	body.op(SET_VARIABLE).label("not_better");
	body.push({A::str("_root.i")});
	get("_root.i");
	body.op(INCREMENT).op(SET_VARIABLE).jump("next_row");
	body.label("summed");
	// cells = 8 a row; percent = Math.round(total * 100 / cells).
	body.push({A::str("_root.cells"), A::f64(8)});
	get(totals);
	body.push({A::str("length")}).op(GET_MEMBER).op(MULTIPLY).op(SET_VARIABLE);
	body.push({A::str("_root.percent")});
	get("_root.total");
	body.push({A::f64(100)}).op(MULTIPLY);
	get("_root.cells");
	body.op(DIVIDE);
	callMath("round");
	body.op(SET_VARIABLE);
	// The best row's label, asked for as its label is (whether or not the label is there yet).
	body.push({A::str("FSCommand:GetString"), A::str("PAUSE::")});
	for (int row = 7; row >= 0; --row)
		body.push({A::str(STAT_KEYS[row])});
	body.push({A::f64(8)}).op(INIT_ARRAY);
	get("_root.best");
	body.op(GET_MEMBER).op(ADD2).action(GET_URL2, {0});
	body.push({A::str("_root.best_name"), A::str("_root.retval")}).op(GET_VARIABLE).op(SET_VARIABLE);
	// Its first word: up to the first blank, or the whole label.
	body.push({A::str("_root.word_end"), A::str(" "), A::f64(1)});
	get("_root.best_name");
	body.push({A::str("indexOf")}).op(CALL_METHOD).op(SET_VARIABLE);
	get("_root.word_end");
	body.push({A::f64(0)}).op(LESS2).op(NOT).branchIfTrue("cut");
	body.push({A::str("_root.word_end")});
	get("_root.best_name");
	body.push({A::str("length")}).op(GET_MEMBER).op(SET_VARIABLE);
	body.label("cut");
	body.push({A::str("_root.best_name")});
	get("_root.word_end");
	body.push({A::f64(0), A::f64(2)});
	get("_root.best_name");
	body.push({A::str("substr")}).op(CALL_METHOD).op(SET_VARIABLE);
	body.push({A::str("_root.best_name"), A::f64(0)});
	get("_root.best_name");
	body.push({A::str("toUpperCase")}).op(CALL_METHOD).op(SET_VARIABLE);
	body.push({A::str("_root.t_stats_total")});
	get("_root.total");
	body.push({A::str("/")}).op(ADD2);
	get("_root.cells");
	body.op(ADD2).push({A::str(" (")}).op(ADD2);
	get("_root.percent");
	body.op(ADD2).push({A::str("%)  ")}).op(ADD2);
	get("_root.best_name");
	body.op(ADD2).op(SET_VARIABLE);
	// The marker at the best row: there, then started on its blink.
	body.push({A::str("_root.scr_stats.mc_best"), A::f64(Y_PROPERTY), A::f64(FIRST_ROW_Y)});
	get("_root.best");
	body.push({A::f64(ROW_HEIGHT)}).op(MULTIPLY).op(ADD2).op(SET_PROPERTY);
	body.push({A::f64(2), A::f64(1), A::str("_root.scr_stats.mc_best")}).op(GET_VARIABLE);
	body.push({A::str("gotoAndStop")}).op(CALL_METHOD).op(POP);
	body.push({A::f64(0), A::str("_root.scr_stats.mc_best")}).op(GET_VARIABLE);
	body.push({A::str("play")}).op(CALL_METHOD).op(POP);
	body.label("empty");
	get(totals);
	body.push({A::str("length")}).op(GET_MEMBER).push({A::f64(0)}).op(EQUALS2).branchIfTrue("emptied");
	body.push({A::f64(0)});
	get(totals);
	body.push({A::str("pop")}).op(CALL_METHOD).op(POP).jump("empty");
	body.label("emptied");
	return body;
}

//! The best row's marker: nothing at rest (frame 1); its dot blinking over frames 2 to 7 (a hidden clip would
//! not play on); shown and stopped on the last.
fixtures::SwfWriter bestMarkerTimeline()
{
	fixtures::SwfWriter t(8, {}, 30.0, uint16_t(BEST_FRAMES));
	auto stopHere = [](A& a) { a.push({A::f64(0), A::str("this")}).op(GET_VARIABLE).push({A::str("stop")}).op(CALL_METHOD).op(POP); };
	A rest;
	stopHere(rest);
	t.tag(12, rest.block()).showFrame();
	for (int frame = 2; frame <= BEST_FRAMES; ++frame)
	{
		if (frame == 2)
			t.placeObject2(movie_parts::placedAt(BEST_DOT_CLIP, 1, "dot"));
		A blink;
		blink.push({A::str("dot"), A::f64(VISIBLE_PROPERTY), A::boolean(frame % 2 == 0)}).op(SET_PROPERTY);
		if (frame == BEST_FRAMES)
			stopHere(blink);
		t.tag(12, blink.block()).showFrame();
	}
	return t;
}




//! _root.<table>[_root.<index>] = [the `count` variables "array_<first>" on].
void keepRow(A& body, const std::string& table, const char* index, int first, int count)
{
	body.push({A::str("_root." + table)}).op(GET_VARIABLE).push({A::str(std::string("_root.") + index)}).op(GET_VARIABLE);
	for (int n = first + count - 1; n >= first; --n)
		body.push({A::str("_root.array_" + std::to_string(n))}).op(GET_VARIABLE);
	body.push({A::f64(count)}).op(INIT_ARRAY).op(SET_MEMBER);
}

//! FillArray_Shop<kind>: the ratings of the part at library index "array_index".
A shopRowFunction(int kind)
{
	A body;
	keepRow(body, "shop" + std::to_string(kind), "array_index", 0, 8);
	return body;
}

//! FillArray_Inventory: the library indices of the character's parts of kind "array_0", by place in its list.
A inventoryFunction()
{
	A body;
	body.push({A::str("_root")}).op(GET_VARIABLE).push({A::str("inventory"), A::str("_root.array_0")}).op(GET_VARIABLE);
	body.op(ADD2);
	for (int n = MAX_INVENTORY; n >= 1; --n)
		body.push({A::str("_root.array_" + std::to_string(n))}).op(GET_VARIABLE);
	body.push({A::f64(MAX_INVENTORY)}).op(INIT_ARRAY).op(SET_MEMBER);
	return body;
}

//! LoadBoard / LoadTrucks / LoadWheels: the part at "array_index" of the character's list of the kind: its
//! name (the parts' string table at the entry of its library index), its ratings under the statistics'
//! labels, and the lock when it is locked.
A loadPartFunction(int kind)
{
	const std::string shop = "_root.shop" + std::to_string(kind);
	A body;
	body.push({A::str("_root.itemLibrary"), A::str("_root.inventory" + std::to_string(kind))}).op(GET_VARIABLE);
	body.push({A::str("_root.array_index")}).op(GET_VARIABLE).op(GET_MEMBER).op(SET_VARIABLE);
	body.push({A::str("FSCommand:GetString"), A::str("RESERVED_2::E"), A::f64(firstPartNameEntry(kind))});
	body.push({A::str("_root.itemLibrary")}).op(GET_VARIABLE).op(ADD2).op(ADD2).action(GET_URL2, {0});
	body.push({A::str("_root.t_item"), A::str("_root.retval")}).op(GET_VARIABLE).op(SET_VARIABLE);
	body.push({A::str("_root.t_ratings"), A::str("")}).op(SET_VARIABLE);
	for (int r = 0; r < movie_parts::RATING_COUNT; ++r)
	{
		body.getUrl("FSCommand:GetString", std::string("PAUSE::") + RATING_KEYS[r]);
		body.push({A::str("_root.t_ratings"), A::str("_root.t_ratings")}).op(GET_VARIABLE);
		movie_parts::appendRating(
		    body, r, [](A& name) { name.push({A::str("_root.retval")}).op(GET_VARIABLE); },
		    [&](A& stars) {
			    stars.push({A::str(shop)}).op(GET_VARIABLE).push({A::str("_root.itemLibrary")}).op(GET_VARIABLE);
			    stars.op(GET_MEMBER).push({A::f64(r)}).op(GET_MEMBER);
		    });
		body.op(SET_VARIABLE);
	}
	body.push({A::str("scr_equipment.mc_lock"), A::f64(VISIBLE_PROPERTY), A::str("isLocked")}).op(GET_VARIABLE);
	body.op(SET_PROPERTY);
	// Leaving the screen, or turning to another kind of part, takes the part in front as the choice: a locked
	// one keeps those buttons hidden until the wheel turns to a part the character owns.
	for (const char* way : {"scr_equipment.btn_decks", "scr_equipment.btn_trucks", "scr_equipment.btn_wheels",
	                        "scr_equipment.btn_equipment_done"})
	{
		body.push({A::str(way), A::f64(VISIBLE_PROPERTY), A::str("isLocked")}).op(GET_VARIABLE).op(NOT);
		body.op(SET_PROPERTY);
	}
	return body;
}

//! moveMarker(m): the marker m - 1 percent along the 400-pixel track.
A markerFunction()
{
	A body;
	body.push({A::str("mc_youtube.mc_marker"), A::f64(X_PROPERTY), A::f64(36), A::str("m")}).op(GET_VARIABLE);
	body.push({A::f64(4)}).op(MULTIPLY).op(ADD2).op(SET_PROPERTY);
	return body;
}

//! this.<variable> = argument `value`, as the form's fields.
A setFieldFunction(const char* variable)
{
	A body;
	body.push({A::str(variable), A::str("value")}).op(GET_VARIABLE).op(SET_VARIABLE);
	return body;
}

//! The playlist page's list, filled by the game: create_list shows the rows the page has ("curr_buffer" of
//! them), FillArray_ArrId and FillArray_ArrNames copy the rows' ids and names ("array_0" ...) to the row
//! buttons.
void definePlaylistFunctions(A& code)
{
	A create, ids, names;
	for (int row = 0; row < SONG_ROWS; ++row)
	{
		const std::string index = std::to_string(row);
		create.push({A::str("scr_playlist.btn_song_" + index), A::f64(VISIBLE_PROPERTY), A::f64(row), A::str("curr_buffer")});
		create.op(GET_VARIABLE).op(LESS2).op(SET_PROPERTY);
		ids.push({A::str("song_id_" + index), A::str("array_" + index)}).op(GET_VARIABLE).op(SET_VARIABLE);
		names.push({A::str("song_" + index), A::str("array_" + index)}).op(GET_VARIABLE).op(SET_VARIABLE);
	}
	code.defineFunction("create_list", {}, create);
	// No row shows before the game fills the page: an empty playlist leaves it so.
	for (int row = 0; row < SONG_ROWS; ++row)
		code.push({A::str("scr_playlist.btn_song_" + std::to_string(row)), A::f64(VISIBLE_PROPERTY), A::boolean(false)})
		    .op(SET_PROPERTY);
	code.defineFunction("FillArray_ArrId", {}, ids);
	code.defineFunction("FillArray_ArrNames", {}, names);
	for (const char* quiet : {"FillArray_ArrPlaylist", "refreshData"})
		code.defineFunction(quiet, {}, A());
	// The HUD's music panel opens the page with the menu.
	A open;
	open.getUrl("FSCommand:playlist", "open");
	showScreen(open, "scr_playlist");
	code.defineFunction("OpenPlaylist2", {}, open);
}

//! _root.mc_alert._visible = visible: the alert in which the game tells what went wrong (a save it could
//! not write), its text "alert_txt".
A alertVisibility(bool visible)
{
	A a;
	a.push({A::str("_root.mc_alert"), A::f64(VISIBLE_PROPERTY), A::boolean(visible)}).op(SET_PROPERTY);
	return a;
}

A rootCode()
{
	A code;
	const std::pair<const char*, A::Item> variables[] = {
		{"isOS30available", A::f64(0)}, {"currentLanguage", A::str("EN")}, {"volumeSFX", A::f64(50)},
		{"volumeMusic", A::f64(50)}, {"currentOrientation", A::f64(1)}, {"isYAxisInverted", A::f64(0)},
		{"areControlsFlipped", A::f64(0)}, {"musicType", A::f64(0)}, {"youtube_err", A::f64(0)}, {"login_error_text", A::str("")}, {"is_idle", A::f64(1)},
		{"isLocked", A::f64(0)}, {"carousselMenu", A::f64(0)}, {"array_index", A::f64(0)}, {"currentDt", A::f64(0)},
		{"invert_text", A::str("")},
		{"LoadTxtMenuIdx", A::f64(0)}, {"retval", A::str("")}, {"t_item", A::str("")}, {"t_ratings", A::str("")}, {"itemLibrary", A::f64(0)},
		{"email_text", A::str("")}, {"password_text", A::str("")}, {"t_stats_total", A::str("")},
		{"alert_txt", A::str("")}};
	for (const auto& v : variables)
		code.push({A::str(v.first), v.second}).op(SET_VARIABLE);
	code.defineFunction("show", {"name"}, showFunction());
	code.defineFunction("showInvertY", {}, invertTextFunction());
	code.defineFunction("stepVolume", {"v", "d"}, movie_parts::stepVolumeFunction());
	code.defineFunction("FillArray_CharProfiles", {}, starRowFunction());
	code.push({A::str("_root.stat_totals"), A::f64(0)}).op(INIT_ARRAY).op(SET_VARIABLE);
	code.defineFunction("LoadStatsChar", {}, statsSummaryFunction());
	const char* const loadFunctions[] = {"LoadBoard", "LoadTrucks", "LoadWheels"};
	const char* const shopFunctions[] = {"FillArray_ShopBoards", "FillArray_ShopTrucks", "FillArray_ShopWheels"};
	for (int kind = 0; kind < 3; ++kind)
	{
		// The tables of each kind: the ratings by library index, and the character's list of parts.
		for (const std::string& table : {"_root.shop" + std::to_string(kind), "_root.inventory" + std::to_string(kind)})
			code.push({A::str(table), A::f64(0)}).op(INIT_ARRAY).op(SET_VARIABLE);
		code.defineFunction(loadFunctions[kind], {}, loadPartFunction(kind));
		code.defineFunction(shopFunctions[kind], {}, shopRowFunction(kind));
	}
	code.defineFunction("FillArray_Inventory", {}, inventoryFunction());
	code.defineFunction("LoadTxtByMenuIdx", {}, textLoadFunction());
	code.defineFunction("moveMarker", {"m"}, markerFunction());
	code.defineFunction("updateUsername", {"value"}, setFieldFunction("email_text"));
	code.defineFunction("updatePassword", {"value"}, setFieldFunction("password_text"));
	definePlaylistFunctions(code);
	// The carousel's busy state has no view in this movie.
	for (const char* quiet : {"LoadCharacter", "LockCarousselMenu", "UnlockCarousselMenu", "update_position"})
		code.defineFunction(quiet, {}, A());
	code.defineFunction("display_alert", {}, alertVisibility(true));
	code.defineFunction("hide_alert", {}, alertVisibility(false));
	code.push({A::f64(0), A::str("_root")}).op(GET_VARIABLE).push({A::str("hide_alert")}).op(CALL_METHOD).op(POP);
	code.getUrl("FSCommand:enterIGMMain", "");
	showScreen(code, "scr_main");
	code.op(STOP);
	return code;
}
} // namespace

void addPauseMenuTexts(fixtures::StringTableWriter& texts, const std::string& language)
{
	static const movie_parts::Label LABELS[] = {
		{"RESUME", {"Resume", "Reprendre", "Weiter", "Continuar", "Riprendi", "\xE5\x86\x8D\xE9\x96\x8B"}},
		{"OPTIONS", {"Options", "Options", "Optionen", "Opciones", "Opzioni", "\xE3\x82\xAA\xE3\x83\x97\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xB3"}},
		{"EQUIPMENT", {"Equipment", "\xC3\x89quipement", "Ausr\xC3\xBCstung", "Equipo", "Attrezzatura", "\xE8\xA3\x85\xE5\x82\x99"}},
		{"STATS", {"Statistics", "Statistiques", "Statistiken", "Estad\xC3\xADsticas", "Statistiche", "\xE7\xB5\xB1\xE8\xA8\x88"}},
		{"REPLAY", {"Replay", "Ralenti", "Wiederholung", "Repetici\xC3\xB3n", "Replay", "\xE3\x83\xAA\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4"}},
		{"QUIT", {"Quit", "Quitter", "Beenden", "Salir", "Esci", "\xE7\xB5\x82\xE4\xBA\x86"}},
		{"BACK", {"Back", "Retour", "Zur\xC3\xBC" "ck", "Atr\xC3\xA1s", "Indietro", "\xE6\x88\xBB\xE3\x82\x8B"}},
		{"MUSIC_DOWN", {"Music -", "Musique -", "Musik -", "M\xC3\xBAsica -", "Musica -", "\xE9\x9F\xB3\xE6\xA5\xBD -"}},
		{"MUSIC_UP", {"Music +", "Musique +", "Musik +", "M\xC3\xBAsica +", "Musica +", "\xE9\x9F\xB3\xE6\xA5\xBD +"}},
		{"SFX_DOWN", {"Effects -", "Effets -", "Effekte -", "Efectos -", "Effetti -", "\xE5\x8A\xB9\xE6\x9E\x9C\xE9\x9F\xB3 -"}},
		{"SFX_UP", {"Effects +", "Effets +", "Effekte +", "Efectos +", "Effetti +", "\xE5\x8A\xB9\xE6\x9E\x9C\xE9\x9F\xB3 +"}},
		{"INVERT", {"Invert Y", "Inverser Y", "Y umkehren", "Invertir Y", "Inverti Y", "Y\xE5\x8F\x8D\xE8\xBB\xA2"}},
		{"ON", {"On", "Oui", "Ein", "S\xC3\xAD", "S\xC3\xAC", "\xE3\x82\xAA\xE3\x83\xB3"}},
		{"OFF", {"Off", "Non", "Aus", "No", "No", "\xE3\x82\xAA\xE3\x83\x95"}},
		{"CONTROLS", {"Flip controls", "Inverser", "Spiegeln", "Invertir mandos", "Inverti comandi", "\xE6\x93\x8D\xE4\xBD\x9C\xE5\x8F\x8D\xE8\xBB\xA2"}},
		{"DECKS", {"Decks", "Planches", "Decks", "Tablas", "Tavole", "\xE3\x83\x87\xE3\x83\x83\xE3\x82\xAD"}},
		{"TRUCKS", {"Trucks", "Trucks", "Achsen", "Ejes", "Truck", "\xE3\x83\x88\xE3\x83\xA9\xE3\x83\x83\xE3\x82\xAF"}},
		{"WHEELS", {"Wheels", "Roues", "Rollen", "Ruedas", "Ruote", "\xE3\x82\xA6\xE3\x82\xA3\xE3\x83\xBC\xE3\x83\xAB"}},
		{"HOLD", {"Hold", "Bloquer", "Halten", "Fijar", "Blocca", "\xE5\x9B\xBA\xE5\xAE\x9A"}},
		{"SPIN", {"Spin", "Tourner", "Drehen", "Girar", "Gira", "\xE5\x9B\x9E\xE8\xBB\xA2"}},
		{"REWIND", {"<<", "<<", "<<", "<<", "<<", "<<"}},
		{"REVERSE", {"<", "<", "<", "<", "<", "<"}},
		{"PAUSE", {"Pause", "Pause", "Pause", "Pausa", "Pausa", "\xE4\xB8\x80\xE6\x99\x82\xE5\x81\x9C\xE6\xAD\xA2"}},
		{"PLAY", {"Play", "Lecture", "Abspielen", "Reproducir", "Riproduci", "\xE5\x86\x8D\xE7\x94\x9F"}},
		{"FORWARD", {">>", ">>", ">>", ">>", ">>", ">>"}},
		{"FROM_QUARTER", {"From 25%", "Depuis 25%", "Ab 25%", "Desde 25%", "Da 25%", "25%\xE3\x81\x8B\xE3\x82\x89"}},
		{"TO_THREE_QUARTERS", {"To 75%", "Jusqu'\xC3\xA0 75%", "Bis 75%", "Hasta 75%", "Fino a 75%", "75%\xE3\x81\xBE\xE3\x81\xA7"}},
		{"UPLOAD", {"Upload", "Envoyer", "Hochladen", "Subir", "Carica", "\xE3\x82\xA2\xE3\x83\x83\xE3\x83\x97\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89"}},
		{"LOGIN", {"Log in", "Connexion", "Anmelden", "Entrar", "Accedi", "\xE3\x83\xAD\xE3\x82\xB0\xE3\x82\xA4\xE3\x83\xB3"}},
		{"CANCEL", {"Cancel", "Annuler", "Abbrechen", "Cancelar", "Annulla", "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB"}},
		{"OK", {"OK", "OK", "OK", "OK", "OK", "OK"}},
		{"MUSIC", {"Music", "Musique", "Musik", "M\xC3\xBAsica", "Musica", "\xE9\x9F\xB3\xE6\xA5\xBD"}},
		{"ADD_ALL", {"Add all songs", "Ajouter tout", "Alle hinzuf\xC3\xBCgen", "A\xC3\xB1" "adir todas", "Aggiungi tutte", "\xE3\x81\x99\xE3\x81\xB9\xE3\x81\xA6\xE8\xBF\xBD\xE5\x8A\xA0"}},
		{"LOGIN_ERROR_1", {"The video service refused the log-in", "Le service vid\xC3\xA9o refuse la connexion", "Der Videodienst lehnt die Anmeldung ab", "El servicio de v\xC3\xAD" "deo rechaz\xC3\xB3 el acceso", "Il servizio video ha rifiutato l'accesso", "\xE5\x8B\x95\xE7\x94\xBB\xE3\x82\xB5\xE3\x83\xBC\xE3\x83\x93\xE3\x82\xB9\xE3\x81\x8C\xE3\x83\xAD\xE3\x82\xB0\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\x92\xE6\x8B\x92\xE5\x90\xA6\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F"}},
		{"LOGIN_ERROR_2", {"The video service cannot be reached", "Le service vid\xC3\xA9o est injoignable", "Der Videodienst ist nicht erreichbar", "No se puede conectar con el servicio de v\xC3\xAD" "deo", "Il servizio video non \xC3\xA8 raggiungibile", "\xE5\x8B\x95\xE7\x94\xBB\xE3\x82\xB5\xE3\x83\xBC\xE3\x83\x93\xE3\x82\xB9\xE3\x81\xAB\xE6\x8E\xA5\xE7\xB6\x9A\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"}},
	};
	const std::vector<movie_parts::Label> named = movie_parts::withLanguageNames(LABELS, std::size(LABELS));
	const std::vector<movie_parts::Label> rows = movie_parts::withRatingNames(named.data(), named.size(), STAT_KEYS, false);
	const std::vector<movie_parts::Label> labels = movie_parts::withRatingNames(rows.data(), rows.size(), RATING_KEYS, true);
	movie_parts::addLabels(texts, "PAUSE", labels.data(), labels.size(), language);
}

void addPauseMenuMovie(DemoFolder& folder)
{
	fixtures::SwfWriter movie(8, {0, 480 * TWIPS, 0, 320 * TWIPS}, 30.0, 1);
	movie.setBackgroundColor(20, 24, 48);
	movie.tag(22, rectangle(BUTTON_SHAPE, 100, 32, {60, 90, 170}));
	movie.tag(22, rectangle(PANEL_SHAPE, 480, 320, {20, 24, 48}));
	movie.tag(22, rectangle(STAR_EMPTY_SHAPE, 16, 16, {70, 70, 80}));
	movie.tag(22, rectangle(STAR_OWN_SHAPE, 16, 16, {250, 210, 40}));
	movie.tag(22, rectangle(STAR_TAKEN_SHAPE, 16, 16, {220, 50, 40}));
	movie.tag(22, rectangle(STAR_ADDED_SHAPE, 16, 16, {60, 220, 80}));
	movie.tag(22, rectangle(TRACK_SHAPE, 400, 6, {90, 90, 110}));
	movie.tag(22, rectangle(MARKER_SHAPE, 8, 20, {250, 140, 30}));
	movie.tag(22, rectangle(BAR_SHAPE, 400, 6, {60, 220, 80}));
	movie.tag(22, rectangle(LOCK_SHAPE, 24, 24, {200, 40, 40}));
	movie.tag(22, rectangle(FIELD_SHAPE, 400, 28, {40, 44, 70}));
	movie.tag(22, rectangle(BEST_SHAPE, 6, 16, {60, 220, 240}));
	// "Capture it" is the font whose Latin glyphs the game preloads at 14 pixels, from "./Capture it.ttf".
	movie.tag(48, movie_parts::deviceFont(FONT, "Capture it"));
	movie.tag(48, movie_parts::deviceFont(RATINGS_FONT, movie_parts::RATINGS_FONT_NAME));
	movie.longTag(37, textField(LABEL_TEXT, 190, 24, "label", false));
	movie.longTag(37, textField(EMAIL_TEXT, 390, 24, "_root.email_text", true));
	movie.longTag(37, textField(PASSWORD_TEXT, 390, 24, "_root.password_text", true));
	movie.longTag(37, textField(SFX_VALUE_TEXT, 60, 24, "_root.volumeSFX", false));
	movie.longTag(37, textField(MUSIC_VALUE_TEXT, 60, 24, "_root.volumeMusic", false));
	movie.longTag(37, textField(INVERT_VALUE_TEXT, 60, 24, "_root.invert_text", false));
	movie_parts::TextStyle itemStyle;
	itemStyle.size = 16;
	itemStyle.align = 2;
	movie.longTag(37, movie_parts::textField(ITEM_TEXT, FONT, 440, 22, "_root.t_item", itemStyle));
	movie.longTag(37, movie_parts::ratingsField(RATINGS_TEXT, RATINGS_FONT, "_root.t_ratings"));
	movie.longTag(37, textField(LOGIN_ERROR_TEXT, 400, 24, "_root.login_error_text", false));
	movie.longTag(37, textField(STATS_TOTAL_TEXT, 310, 22, "_root.t_stats_total", false));
	for (int row = 0; row < SONG_ROWS; ++row)
		movie.longTag(37, textField(uint16_t(FIRST_SONG_TEXT + row), 196, 24, rowName("_root.song_", row), false));
	movie.defineSprite(STAR_CLIP, 4, starTimeline());
	movie.defineSprite(ROW_CLIP, 1, rowTimeline());
	movie.defineSprite(EMPTY_CLIP, 1, stillTimeline(0));
	movie.defineSprite(MARKER_CLIP, 1, stillTimeline(MARKER_SHAPE));
	movie.defineSprite(BAR_CLIP, 1, stillTimeline(BAR_SHAPE));
	movie.defineSprite(LOCK_CLIP, 1, stillTimeline(LOCK_SHAPE));
	movie.defineSprite(BEST_DOT_CLIP, 1, stillTimeline(BEST_SHAPE));
	movie.defineSprite(EMAIL_FIELD_CLIP, 1, loginFieldTimeline(EMAIL_TEXT, "fld_email", "fld_password"));
	movie.defineSprite(PASSWORD_FIELD_CLIP, 1, loginFieldTimeline(PASSWORD_TEXT, "fld_password", "fld_email"));
	movie.defineSprite(BEST_CLIP, uint16_t(BEST_FRAMES), bestMarkerTimeline());
	// Five lines: a failed save's notice names every save.
	movie.tag(22, rectangle(ALERT_SHAPE, 400, 96, {150, 20, 20}));
	movie_parts::TextStyle alertStyle;
	alertStyle.align = 2;
	alertStyle.wrapped = true;
	movie.longTag(37, movie_parts::textField(ALERT_TEXT, FONT, 392, 94, "_root.alert_txt", alertStyle));
	fixtures::SwfWriter alert(8, {}, 30.0, 1);
	alert.placeObject2(movie_parts::placedAt(ALERT_SHAPE, 1, nullptr));
	alert.placeObject2(movie_parts::placedAt(ALERT_TEXT, 2, "txt_alert", 4, 1)).showFrame();
	movie.defineSprite(ALERT_CLIP, 1, alert);
	for (int row = 0; row < 8; ++row)
		movie.defineSprite(uint16_t(FIRST_ROW_LABEL + row), 2, labelTimeline(STAT_KEYS[row]));

	uint16_t buttonId = FIRST_BUTTON;
	uint16_t screenId = FIRST_SCREEN;
	uint16_t rootDepth = 1;
	for (Screen& screen : screens())
	{
		fixtures::SwfWriter timeline(8, {}, 30.0, 1);
		uint16_t depth = 1;
		if (!screen.seeThrough)
			timeline.placeObject2(movie_parts::placedAt(PANEL_SHAPE, depth++, nullptr));
		for (const Screen::Part& part : screen.parts)
			timeline.placeObject2(movie_parts::placedAt(part.id, depth++, part.name, part.x, part.y));
		for (const Button& button : screen.buttons)
		{
			movie.defineSprite(buttonId, 2, buttonTimeline(button));
			timeline.placeObject2(movie_parts::placedAt(buttonId++, depth++, button.name, button.x, button.y));
		}
		screen.code.op(STOP);
		timeline.tag(12, screen.code.block()).showFrame();
		movie.defineSprite(screenId, 1, timeline);
		movie.placeObject2(movie_parts::placedAt(screenId++, rootDepth++, screen.name));
	}
	movie.placeObject2(movie_parts::placedAt(ALERT_CLIP, rootDepth++, "mc_alert", 40, 4));
	movie.tag(12, rootCode().block()).showFrame().end();
	folder.add("in_game_menu.swf", movie.fws());
}
