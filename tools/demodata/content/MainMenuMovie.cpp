// The main menu "char_select.swf" and the font-cache movie "dummy.swf".
//
// The main menu is one frame of seven screens, shown one at a time: the title (its text dropping a blurred
// green shadow, which the field draws itself; free ride, career, options,
// online, extras), the character screen and the deck, truck and wheel screens around the carousel clips
// "mc_dummy_3d_characters", "mc_dummy_3d_decks", "mc_dummy_3d_trucks" and "mc_dummy_3d_wheels", and the options
// (language, volumes, Y inversion, stance) and the extras, whose content "extras.swf" a MovieClipLoader
// loads into the screen's holder clip each time it is shown. Its labels are read from the string table "MAIN_MENU" through the
// "GetString" command, again whenever the game calls "LoadTxtByMenuIdx". Its buttons send the game's commands;
// it defines every root variable and function the main-menu state sets or calls.
#include "content/Content.h"
#include "content/MovieParts.h"

#include "DemoFolder.h"
#include "Picture.h"

#include "fixtures/Avm1Assembler.h"
#include "fixtures/BitWriter.h"
#include "fixtures/BdaeWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/CarouselWriter.h"
#include "fixtures/EquipmentFileWriter.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/StringTableWriter.h"
#include "fixtures/SwfWriter.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
typedef fixtures::Avm1Assembler A;

using movie_parts::TWIPS;
const char* const FONT_NAME = "Impact"; // the game's font table reads it from "./francisc.ttf"
// The menus' fonts: the two Latin ones stood in for by DejaVu, "francisc.ttf" ("Impact", "Dream Orphans") and
// "Capture it.ttf" ("Arial"), and the Japanese one every other name takes in Japanese, "mplus-1c-regular.ttf":
// Debian's M+ 1 (fonts-mplus), the family's successor, in OpenType, which FreeType reads under any name.
const char* const MENU_FONTS[][2] = {{"francisc.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
                                     {"Capture it.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                                     {"mplus-1c-regular.ttf", "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf"}};

// Actions.
const uint8_t STOP = 0x07;
const uint8_t POP = 0x17;
const uint8_t GET_VARIABLE = 0x1C;
const uint8_t SET_VARIABLE = 0x1D;
const uint8_t INIT_ARRAY = 0x42;
const uint8_t ADD2 = 0x47;
const uint8_t EQUALS2 = 0x49;
const uint8_t GET_MEMBER = 0x4E;
const uint8_t SET_MEMBER = 0x4F;
const uint8_t CALL_METHOD = 0x52;
const uint8_t NOT = 0x12;
const uint8_t DUPLICATE = 0x4C;
const uint8_t NEW_OBJECT = 0x40;
const uint8_t SUBTRACT = 0x0B;
const uint8_t GET_URL2 = 0x9A;

struct Colour
{
	uint8_t r, g, b, a;
};

const Colour BACKGROUND{24, 28, 48, 255};
const Colour BUTTON{230, 120, 20, 255};
const Colour SMALL_BUTTON{70, 110, 200, 255};
const Colour PANEL{60, 64, 90, 255};
const Colour LOCK{200, 30, 30, 255};
const Colour ALERT{150, 20, 20, 255};
const Colour TITLE_SHADOW{40, 210, 70, 255}; // the title's drop shadow

// --- Code helpers: everything is reached from _root, whichever clip the code runs in ---

void pushPath(A& a, const std::vector<std::string>& path)
{
	a.push({A::str("_root")}).op(GET_VARIABLE);
	for (const std::string& name : path)
		a.push({A::str(name)}).op(GET_MEMBER);
}

template <class Value> void setMember(A& a, const std::vector<std::string>& path, const std::string& member, Value value)
{
	pushPath(a, path);
	a.push({A::str(member)});
	value(a);
	a.op(SET_MEMBER);
}

void setRootText(A& a, const std::string& name, const std::string& text)
{
	setMember(a, {}, name, [&](A& v) { v.push({A::str(text)}); });
}

void callRoot(A& a, const std::string& function)
{
	a.push({A::s32(0)});
	pushPath(a, {});
	a.push({A::str(function)}).op(CALL_METHOD).op(POP);
}

void command(A& a, const std::string& name, const std::string& argument)
{
	a.getUrl("FSCommand:" + name, argument);
}

//! fscommand(name, _root.<variable>).
void commandWithVariable(A& a, const std::string& name, const std::string& variable)
{
	a.push({A::str("FSCommand:" + name)});
	pushPath(a, {variable});
	a.action(GET_URL2, {0});
}

// --- Screens ---

enum Screen
{
	TITLE,
	CHARACTERS,
	DECKS,
	TRUCKS,
	WHEELS,
	OPTIONS,
	EXTRAS,
	SCREEN_COUNT
};
const char* const SCREEN_CLIPS[SCREEN_COUNT] = {"mc_title", "mc_char",    "mc_decks", "mc_trucks",
                                                "mc_wheels", "mc_options", "mc_extras"};
const char* const SHOW_FUNCTIONS[SCREEN_COUNT] = {"show_title",  "show_char",    "show_decks", "show_trucks",
                                                  "show_wheels", "show_options", "show_extras"};

void show(A& a, Screen screen)
{
	callRoot(a, SHOW_FUNCTIONS[screen]);
}

//! The labels read from the string table, each shown by a field bound to the root variable "t_<key>".
const char* const TEXT_KEYS[] = {"TITLE",  "FREE_RIDE", "CAREER", "OPTIONS", "ONLINE", "CHOOSE", "START", "BACK",
                                 "DECKS",  "TRUCKS",    "WHEELS", "NEXT",    "LANGUAGE", "SFX", "MUSIC", "INVERT_Y",
                                 "STANCE", "REGULAR",   "GOOFY",  "LOCKED", "EXTRAS", "RATE_JUMP", "RATE_HANG",
                                 "RATE_SPEED", "RATE_TRICK", "RATE_TURN", "RATE_RAIL", "RATE_LIP", "RATE_MANUAL", "ON", "OFF"};
//! The Y inversion's On or Off, as its button writes it.
const char* const INVERT_TEXT = "t_invert_state";
//! The labels of a part's eight ratings, in the order of the game's shop rows ("array_0" to "array_7").
const char* const RATING_KEYS[movie_parts::RATING_COUNT] = {"RATE_JUMP", "RATE_HANG", "RATE_SPEED", "RATE_TRICK",
                                                           "RATE_TURN", "RATE_RAIL", "RATE_LIP",   "RATE_MANUAL"};
using movie_parts::RATING_COUNT;
//! The longest list of parts of one kind a character holds.
const int MAX_INVENTORY = 4;

std::string textVariable(const std::string& key)
{
	std::string name = "t_" + key;
	for (char& c : name)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	return name;
}

//! Writes the definitions in order and hands out character ids.
class MovieBuilder
{
public:
	explicit MovieBuilder(fixtures::SwfWriter& movie) : m_movie(movie) {}

	uint16_t shape(int width, int height, Colour colour)
	{
		const uint16_t id = m_next++;
		fixtures::ShapeWriter w(32); // DefineShape3 (tag 32): its fills carry alpha
		w.bounds({0, width * TWIPS, 0, height * TWIPS});
		fixtures::SwfFillStyle fill;
		fill.color.r = colour.r;
		fill.color.g = colour.g;
		fill.color.b = colour.b;
		fill.color.a = colour.a;
		w.fill(fill);
		fixtures::SwfStyleChange start;
		start.moveTo = true;
		start.fill0 = 1;
		const int x = width * TWIPS, y = height * TWIPS;
		w.records().change(start).lineBy(x, 0).lineBy(0, y).lineBy(-x, 0).lineBy(0, -y);
		m_movie.tag(32, w.body(id));
		return id;
	}

	uint16_t font()
	{
		const uint16_t id = m_next++;
		m_movie.tag(48, movie_parts::deviceFont(id, FONT_NAME));
		m_font = id;
		return id;
	}

	//! A read-only device-font field bound to `variable`, centred (align 2) or left (0), on one line or
	//! word-wrapped.
	uint16_t text(const std::string& variable, int width, int height, int size, int align = 2, bool wrapped = false)
	{
		const uint16_t id = m_next++;
		movie_parts::TextStyle style;
		style.size = size;
		style.align = align;
		style.wrapped = wrapped;
		m_movie.longTag(37, movie_parts::textField(id, m_font, width, height, "_root." + variable, style));
		return id;
	}

	//! A part's ratings, written as the pause menu writes them.
	uint16_t ratings(const std::string& variable)
	{
		const uint16_t id = m_next++;
		m_movie.longTag(37, movie_parts::ratingsField(id, m_font, "_root." + variable));
		return id;
	}

	uint16_t sprite(const fixtures::SwfWriter& timeline)
	{
		const uint16_t id = m_next++;
		m_movie.defineSprite(id, 1, timeline);
		return id;
	}

	//! A button clip: a rectangle of its size and colour, its label bound to `label`, and `onRelease` running
	//! `action`.
	uint16_t button(Colour colour, int width, int height, const std::string& label, int size, const A& action)
	{
		const uint16_t shapeId = shape(width, height, colour);
		const uint16_t labelId = text(label, width, height, size);
		A code;
		code.defineFunction("onRelease", {}, action);
		code.op(STOP);
		fixtures::SwfWriter t(8, {}, 30.0, 1);
		t.placeObject2(movie_parts::placedAt(shapeId, 1, nullptr, 0, 0));
		t.placeObject2(movie_parts::placedAt(labelId, 2, nullptr, 0, (height - size) / 2 - 2));
		t.tag(12, code.block()).showFrame();
		return sprite(t);
	}

private:
	fixtures::SwfWriter& m_movie;
	uint16_t m_next = 1;
	uint16_t m_font = 0;
};

//! A screen under construction: its children in depth order.
struct ScreenClip
{
	fixtures::SwfWriter timeline{8, {}, 30.0, 1};
	uint16_t depth = 1;
	std::vector<std::string> names; // keeps the names alive until the timeline is written

	void add(uint16_t id, const char* name, int x, int y)
	{
		timeline.placeObject2(movie_parts::placedAt(id, depth++, name, x, y));
	}

	//! Placed by a PlaceObject3 carrying the filter list.
	void addFiltered(uint16_t id, const char* name, int x, int y, const std::vector<uint8_t>& filters)
	{
		fixtures::SwfPlace p = movie_parts::placedAt(id, depth++, name, x, y);
		p.filterList = filters;
		timeline.placeObject2(p, 70);
	}
};

//! The title's filter list: one green drop shadow, 6 pixels down and right at 45 degrees, blurred 3 pixels
//! both ways, full strength, one pass.
std::vector<uint8_t> titleShadow()
{
	fixtures::ByteWriter w;
	w.u8(1).u8(0);                                 // one entry: a drop shadow
	w.u8(TITLE_SHADOW.r).u8(TITLE_SHADOW.g).u8(TITLE_SHADOW.b).u8(255);
	w.s32le(3 * 65536).s32le(3 * 65536);           // blur x, y
	w.s32le(int32_t(0.785398 * 65536)).s32le(6 * 65536); // angle (radians), distance
	w.u8(0).u8(1).u8(0x01);                        // strength 1.0; one pass
	return w.data();
}

struct Shapes
{
	uint16_t panel, lock;
};
const Colour& MAIN = BUTTON;
const Colour& SIDE = SMALL_BUTTON;

const int BUTTON_W = 160, BUTTON_H = 36, BAR_W = 140, SMALL = 40, LABEL = 16, EXTRAS_W = 96;
const int LANGUAGE_W = 100, LANGUAGE_H = 24;

void addTitle(MovieBuilder& b, ScreenClip& screen)
{
	screen.addFiltered(b.text(textVariable("TITLE"), 480, 50, 40), "txt_title", 0, 20, titleShadow());
	struct Entry
	{
		const char* name;
		const char* key;
	} entries[] = {{"btn_free_ride", "FREE_RIDE"}, {"btn_career", "CAREER"}, {"btn_options", "OPTIONS"}, {"btn_online", "ONLINE"}};
	for (int i = 0; i < 4; ++i)
	{
		A action;
		if (i < 2)
		{
			setRootText(action, "gameType", i == 0 ? "free_ride" : "career");
			command(action, "load3D", "char_select");
			show(action, CHARACTERS);
		}
		else if (i == 2)
			show(action, OPTIONS);
		else
			command(action, "LaunchKestra", "");
		screen.add(b.button(MAIN, BUTTON_W, BUTTON_H, textVariable(entries[i].key), LABEL, action), entries[i].name, 160,
		           100 + i * 50);
	}
	A extras;
	show(extras, EXTRAS);
	screen.add(b.button(SIDE, EXTRAS_W, BUTTON_H, textVariable("EXTRAS"), LABEL, extras), "btn_extras", 370, 270);
}

//! The extras screen: the holder clip its movie is loaded into, and back over it.
void addExtras(MovieBuilder& b, ScreenClip& screen)
{
	ScreenClip holder;
	screen.add(b.sprite(holder.timeline), "holder", 0, 0);
	A back;
	show(back, TITLE);
	screen.add(b.button(MAIN, EXTRAS_W, BUTTON_H, textVariable("BACK"), LABEL, back), "btn_back", 380, 280);
}

//! A carousel screen: its title, the carousel's clip with a lock marker over it, the name of the element in
//! front (and a part's ratings), turn buttons (the characters'), back and next.
void addCarouselScreen(MovieBuilder& b, const Shapes& s, ScreenClip& screen, const char* titleKey, const char* carouselClip,
                       const char* itemVariable, const char* back3D, Screen backScreen, const char* next3D,
                       Screen nextScreen, const char* nextKey, bool startsGame)
{
	screen.add(b.text(textVariable(titleKey), 480, 30, 22), nullptr, 0, 8);
	ScreenClip panel;
	panel.add(s.panel, nullptr, 0, 0);
	screen.add(b.sprite(panel.timeline), carouselClip, 140, 50);
	ScreenClip lock;
	lock.add(s.lock, nullptr, 0, 0);
	screen.add(b.sprite(lock.timeline), "mc_lock", 296, 54);
	screen.add(b.text(itemVariable, 300, 26, 20), nullptr, 90, 218);
	if (!startsGame)
		screen.add(b.ratings("t_ratings"), nullptr, 5, 243);
	A left, right, back, next;
	command(left, "rotate", "cw");
	command(right, "rotate", "ccw");
	command(back, "load3D", back3D);
	show(back, backScreen);
	if (startsGame)
		commandWithVariable(next, "startGame", "gameType");
	else
	{
		command(next, "load3D", next3D);
		show(next, nextScreen);
	}
	// The character wheel turns by its arrows; the parts' wheels, which the game holds still against "rotate"
	// once a character is chosen, turn under the finger.
	if (startsGame)
	{
		// Out at the screen's edges, at the height of the figures' middles: the outer figures stand beside the
		// carousel's panel, within 40 pixels of it.
		screen.add(b.button(SIDE, SMALL, SMALL, "t_arrow_left", 24, left), "btn_left", 20, 95);
		screen.add(b.button(SIDE, SMALL, SMALL, "t_arrow_right", 24, right), "btn_right", 420, 95);
	}
	screen.add(b.button(MAIN, BAR_W, BUTTON_H, textVariable("BACK"), LABEL, back), "btn_back", 10, 270);
	screen.add(b.button(MAIN, BAR_W, BUTTON_H, textVariable(nextKey), LABEL, next), startsGame ? "btn_start" : "btn_next", 330,
	           270);
	if (startsGame)
	{
		// The character is chosen first: the equipment carousels then turn over its own parts.
		A decks;
		command(decks, "playCharAnim", "");
		command(decks, "load3D", "decks");
		show(decks, DECKS);
		screen.add(b.button(MAIN, BAR_W, BUTTON_H, textVariable("DECKS"), LABEL, decks), "btn_decks", 170, 270);
	}
}

//! _root.<variable> = _root.stepVolume(_root.<variable>, delta); fscommand(command, _root.<variable>).
A volumeStep(const std::string& variable, const std::string& commandName, int delta)
{
	A a;
	setMember(a, {}, variable, [&](A& v) {
		v.push({A::s32(delta)});
		pushPath(v, {variable});
		v.push({A::s32(2)});
		pushPath(v, {});
		v.push({A::str("stepVolume")}).op(CALL_METHOD);
	});
	commandWithVariable(a, commandName, variable);
	return a;
}

void addOptions(MovieBuilder& b, ScreenClip& screen)
{
	screen.add(b.text(textVariable("OPTIONS"), 480, 30, 22), nullptr, 0, 8);
	screen.add(b.text(textVariable("LANGUAGE"), 140, 24, LABEL, 0), nullptr, 20, 54);
	// Each language by its name, in two rows of three between the title and the volumes.
	for (int i = 0; i < movie_parts::LANGUAGE_COUNT; ++i)
	{
		A set;
		const char* code = movie_parts::LANGUAGE_CODES[i];
		command(set, "SetLanguage", code);
		screen.add(b.button(SIDE, LANGUAGE_W, LANGUAGE_H, textVariable(movie_parts::LANGUAGE_NAMES[i].key), 12, set),
		           (std::string("btn_lang_") + code).c_str(), 160 + i % 3 * (LANGUAGE_W + 6), 42 + i / 3 * (LANGUAGE_H + 4));
	}
	struct Volume
	{
		const char* key;
		const char* variable;
		const char* command;
	} volumes[] = {{"SFX", "volumeSFX", "setVolume_SFX"}, {"MUSIC", "volumeMusic", "setVolume_Music"}};
	for (int i = 0; i < 2; ++i)
	{
		const int y = 100 + i * 50;
		screen.add(b.text(textVariable(volumes[i].key), 140, 24, LABEL, 0), nullptr, 20, y + 4);
		const std::string name = volumes[i].variable;
		screen.add(b.button(SIDE, SMALL, 30, "t_minus", 20, volumeStep(name, volumes[i].command, -10)),
		           ("btn_" + name + "_down").c_str(), 160, y);
		screen.add(b.text(name, 60, 24, LABEL), ("txt_" + name).c_str(), 205, y + 4);
		screen.add(b.button(SIDE, SMALL, 30, "t_plus", 20, volumeStep(name, volumes[i].command, 10)),
		           ("btn_" + name + "_up").c_str(), 270, y);
	}
	A invert;
	command(invert, "toggleYInvert", "");
	// The toggle stays the number 0 or 1 the game sets; its button writes it as the option's On or Off.
	setMember(invert, {}, "isYAxisInverted", [](A& v) {
		v.push({A::s32(1)});
		pushPath(v, {"isYAxisInverted"});
		v.op(SUBTRACT);
	});
	callRoot(invert, "showInvertY");
	screen.add(b.text(textVariable("INVERT_Y"), 140, 24, LABEL, 0), nullptr, 20, 204);
	screen.add(b.button(SIDE, SMALL, 30, INVERT_TEXT, 16, invert), "btn_invert_y", 160, 200);
	screen.add(b.text(textVariable("STANCE"), 140, 24, LABEL, 0), nullptr, 20, 244);
	A regular, goofy;
	command(regular, "stance", "regular");
	command(goofy, "stance", "goofy");
	screen.add(b.button(SIDE, 100, 30, textVariable("REGULAR"), 14, regular), "btn_regular", 160, 240);
	screen.add(b.button(SIDE, 100, 30, textVariable("GOOFY"), 14, goofy), "btn_goofy", 270, 240);
	A back;
	show(back, TITLE);
	screen.add(b.button(MAIN, BUTTON_W, BUTTON_H, textVariable("BACK"), LABEL, back), "btn_back", 20, 280);
}

// --- Root code ---

//! _root.extrasLoader = new MovieClipLoader(); it listens to itself, which puts it on the frame advances that
//! place a loaded movie; then it loads "extras.swf" over _root.mc_extras.holder.
void loadExtras(A& a)
{
	setMember(a, {}, "extrasLoader", [](A& v) { v.push({A::s32(0), A::str("MovieClipLoader")}).op(NEW_OBJECT); });
	pushPath(a, {"extrasLoader"});
	a.push({A::s32(1)});
	pushPath(a, {"extrasLoader"});
	a.push({A::str("addListener")}).op(CALL_METHOD).op(POP);
	pushPath(a, {SCREEN_CLIPS[EXTRAS], "holder"});
	a.push({A::str("extras.swf"), A::s32(2)});
	pushPath(a, {"extrasLoader"});
	a.push({A::str("loadClip")}).op(CALL_METHOD).op(POP);
}

//! showInvertY(): the toggle's 0 or 1 as the option's On or Off in the player's language.
A invertTextFunction()
{
	A a;
	setMember(a, {}, INVERT_TEXT, [](A& v) {
		pushPath(v, {"isYAxisInverted"});
		v.push({A::s32(1)}).op(EQUALS2).branchIfTrue("inverted");
		pushPath(v, {textVariable("OFF")});
		v.jump("written").label("inverted");
		pushPath(v, {textVariable("ON")});
		v.label("written");
	});
	return a;
}

A showFunction(Screen shown)
{
	A a;
	for (int i = 0; i < SCREEN_COUNT; ++i)
		setMember(a, {SCREEN_CLIPS[i]}, "_visible", [&](A& v) { v.push({A::boolean(i == shown)}); });
	callRoot(a, "placeAlert");
	// The game sets the toggle's value while the options are not shown.
	if (shown == OPTIONS)
		callRoot(a, "showInvertY");
	if (shown == EXTRAS)
		loadExtras(a);
	return a;
}

//! Reads every label from the string table, and sets the labels of no language with them: set with the
//! first frame's variables, the fields bound to them would start them empty again.
A loadTexts()
{
	A a;
	const char* const fixed[][2] = {{"t_arrow_left", "<"}, {"t_arrow_right", ">"}, {"t_minus", "-"}, {"t_plus", "+"},
	                                {"t_alert_ok", "OK"}};
	for (const auto& text : fixed)
		setRootText(a, text[0], text[1]);
	std::vector<std::string> keys(std::begin(TEXT_KEYS), std::end(TEXT_KEYS));
	for (const movie_parts::Label& name : movie_parts::LANGUAGE_NAMES)
		keys.push_back(name.key);
	for (const std::string& key : keys)
	{
		command(a, "GetString", "MAIN_MENU::" + key);
		setMember(a, {}, textVariable(key), [](A& v) { pushPath(v, {"retval"}); });
	}
	callRoot(a, "showInvertY");
	return a;
}

//! Counts the rows each table call brought, so the movie can tell what it was given.
void countRow(A& a, const std::string& counter)
{
	setMember(a, {}, counter, [&](A& v) {
		pushPath(v, {counter});
		v.push({A::s32(1)}).op(ADD2);
	});
}

A countRows(const std::string& counter)
{
	A a;
	countRow(a, counter);
	return a;
}

//! The part in front, at "array_index" of the current character's list of parts of `kind`: its name (the
//! parts' string table, at the entry of its library index) in "t_item", its eight ratings (the shop row of
//! that index) with their labels in "t_ratings"; the screen's lock, and its ways out, follow "isLocked".
A loadPart(const char* screen, int kind)
{
	const std::string list = "inventory" + std::to_string(kind), shop = "shop" + std::to_string(kind);
	A a;
	setMember(a, {}, "itemLibrary", [&](A& v) {
		pushPath(v, {list});
		pushPath(v, {"currentCharacter"});
		v.op(GET_MEMBER);
		pushPath(v, {"array_index"});
		v.op(GET_MEMBER);
	});
	a.push({A::str("FSCommand:GetString"), A::str("RESERVED_2::E"), A::s32(firstPartNameEntry(kind))});
	pushPath(a, {"itemLibrary"});
	a.op(ADD2).op(ADD2).action(GET_URL2, {0});
	setMember(a, {}, "t_item", [](A& v) { pushPath(v, {"retval"}); });
	setMember(a, {}, "t_ratings", [&](A& v) {
		v.push({A::str("")});
		for (int r = 0; r < RATING_COUNT; ++r)
			movie_parts::appendRating(
			    v, r, [&](A& name) { pushPath(name, {textVariable(RATING_KEYS[r])}); },
			    [&](A& stars) {
				    pushPath(stars, {shop});
				    pushPath(stars, {"itemLibrary"});
				    stars.op(GET_MEMBER).push({A::s32(r)}).op(GET_MEMBER);
			    });
	});
	setMember(a, {screen, "mc_lock"}, "_visible", [](A& v) { pushPath(v, {"isLocked"}); });
	// The game takes the part in front as the choice when the screen is left: a locked one keeps the way out
	// hidden until the wheel turns to a part the character owns.
	for (const char* way : {"btn_back", "btn_next"})
		setMember(a, {screen, way}, "_visible", [](A& v) {
			pushPath(v, {"isLocked"});
			v.op(NOT);
		});
	return a;
}

//! <table>[_root.<index>] = [the `count` variables "array_<first>" on], the table being on the stack.
void keepRow(A& a, const char* index, int first, int count)
{
	pushPath(a, {index});
	for (int n = first + count - 1; n >= first; --n)
		pushPath(a, {"array_" + std::to_string(n)});
	a.push({A::s32(count)}).op(INIT_ARRAY).op(SET_MEMBER);
}

//! FillArray_Shop<kind>: the ratings of the part at library index "array_index" kept in _root.shop<kind>.
A keepShopRow(int kind)
{
	A a;
	pushPath(a, {"shop" + std::to_string(kind)});
	keepRow(a, "array_index", 0, RATING_COUNT);
	countRow(a, "shopRows");
	return a;
}

//! FillArray_Inventory: the library indices of character "array_index"'s parts of kind "array_0" kept in
//! _root["inventory" + array_0][array_index].
A keepInventory()
{
	A a;
	pushPath(a, {});
	a.push({A::str("inventory")});
	pushPath(a, {"array_0"});
	a.op(ADD2).op(GET_MEMBER);
	keepRow(a, "array_index", 1, MAX_INVENTORY);
	countRow(a, "inventoryRows");
	return a;
}

A loadCharacter()
{
	A a;
	setMember(a, {}, "currentCharacter", [](A& v) { pushPath(v, {"array_index"}); });
	setMember(a, {}, "t_character", [](A& v) {
		pushPath(v, {"charNames"});
		pushPath(v, {"array_index"});
		v.op(GET_MEMBER);
	});
	setMember(a, {"mc_char", "mc_lock"}, "_visible", [](A& v) { pushPath(v, {"isLocked"}); });
	return a;
}

//! _root.charNames = [array_0 .. array_7].
A fillCharacterNames()
{
	A a;
	setMember(a, {}, "charNames", [](A& v) {
		for (int i = 7; i >= 0; --i)
			pushPath(v, {"array_" + std::to_string(i)});
		v.push({A::s32(8)}).op(INIT_ARRAY);
	});
	return a;
}

//! The alert is up ("alertUp") until it is read or the game takes it back: "display_alert" and "hide_alert".
A alertUp(bool up)
{
	A a;
	setMember(a, {}, "alertUp", [&](A& v) { v.push({A::boolean(up)}); });
	callRoot(a, "placeAlert");
	return a;
}

//! "placeAlert": the alert shows while it is up over the title screen and the options, whose left column holds
//! no button; it waits while the carousels' figures and parts, their arrows and the extras stand there (the game
//! shows what it tells again in the run).
A placeAlert()
{
	A a;
	setMember(a, {"mc_alert"}, "_visible", [](A& v) {
		pushPath(v, {"alertUp"});
		v.op(DUPLICATE).op(NOT).branchIfTrue("alert_placed");
		v.op(POP);
		pushPath(v, {"mc_title", "_visible"});
		v.op(DUPLICATE).branchIfTrue("alert_placed");
		v.op(POP);
		pushPath(v, {"mc_options", "_visible"});
		v.label("alert_placed");
	});
	return a;
}

//! The alert in which the game tells what went wrong (a save it could not write, or could not read): its
//! text "alert_txt", shown by "display_alert" and hidden by "hide_alert", or by a tap anywhere on it, on its
//! OK. It stands in the left column, below the title and beside the buttons of the title screen and the options,
//! so that a tap on a button works at once.
const int ALERT_X = 3, ALERT_Y = 84, ALERT_W = 154, ALERT_H = 150;
uint16_t addAlert(MovieBuilder& b)
{
	ScreenClip alert;
	// Narrow lines in a small size: a failed save's notice names every save (two, and their kept copies).
	const int okW = 80, okH = 24, textH = ALERT_H - okH - 12;
	alert.add(b.shape(ALERT_W, ALERT_H, ALERT), nullptr, 0, 0);
	alert.add(b.text("alert_txt", ALERT_W - 4, textH, 9, 0, true), "txt_alert", 2, 4);
	alert.add(b.shape(okW, okH, BUTTON), nullptr, (ALERT_W - okW) / 2, ALERT_H - okH - 6);
	alert.add(b.text("t_alert_ok", okW, okH, LABEL), nullptr, (ALERT_W - okW) / 2, ALERT_H - okH - 6 + (okH - LABEL) / 2 - 2);
	A code;
	code.defineFunction("onRelease", {}, alertUp(false));
	code.op(STOP);
	alert.timeline.tag(12, code.block());
	alert.timeline.showFrame();
	return b.sprite(alert.timeline);
}

A rootFirstFrame()
{
	A a;
	// Every variable the game sets, with the value it has until the game sets it.
	const char* const numbers[] = {"isOS30available", "default_language_menu", "splashScreen", "volumeSFX", "volumeMusic",
	                               "currentOrientation", "isYAxisInverted", "areControlsFlipped", "musicType", "array_index",
	                               "isLocked", "carousselMenu", "is_idle", "LoadTxtMenuIdx", "carouselLocked", "leftArrow",
	                               "rightArrow", "profileRows", "shopRows", "inventoryRows", "currentCharacter", "itemLibrary"};
	for (const char* name : numbers)
		a.push({A::str(name), A::s32(0)}).op(SET_VARIABLE);
	for (int i = 0; i < 10; ++i)
		a.push({A::str("array_" + std::to_string(i)), A::s32(0)}).op(SET_VARIABLE);
	const char* const texts[][2] = {{"currentLanguage", "EN"}, {"aboutCredit_txt", ""}, {"gameType", "free_ride"},
	                                {"t_character", ""},       {"t_item", ""},           {"t_ratings", ""},  {"retval", ""},
	                                {"alert_txt", ""},         {"t_alert_ok", "OK"}};
	for (const auto& text : texts)
		a.push({A::str(text[0]), A::str(text[1])}).op(SET_VARIABLE);
	for (int i = 0; i < SCREEN_COUNT; ++i)
		a.defineFunction(SHOW_FUNCTIONS[i], {}, showFunction(Screen(i)));
	a.defineFunction("showInvertY", {}, invertTextFunction());
	a.defineFunction("LoadTxtByMenuIdx", {}, loadTexts());
	a.defineFunction("LoadCharacter", {}, loadCharacter());
	const char* const partScreens[] = {"mc_decks", "mc_trucks", "mc_wheels"};
	const char* const loadFunctions[] = {"LoadBoard", "LoadTrucks", "LoadWheels"};
	const char* const shopFunctions[] = {"FillArray_ShopBoards", "FillArray_ShopTrucks", "FillArray_ShopWheels"};
	for (int kind = 0; kind < 3; ++kind)
	{
		// The tables of each kind: the ratings by library index, and the characters' lists of parts.
		for (const std::string& table : {"shop" + std::to_string(kind), "inventory" + std::to_string(kind)})
			setMember(a, {}, table, [](A& v) { v.push({A::s32(0)}).op(INIT_ARRAY); });
		a.defineFunction(loadFunctions[kind], {}, loadPart(partScreens[kind], kind));
		a.defineFunction(shopFunctions[kind], {}, keepShopRow(kind));
	}
	a.defineFunction("FillArray_CharNames", {}, fillCharacterNames());
	a.defineFunction("FillArray_CharProfiles", {}, countRows("profileRows"));
	a.defineFunction("FillArray_Inventory", {}, keepInventory());
	A unlock, lockMenu, left, right;
	unlock.push({A::str("carouselLocked"), A::s32(0)}).op(SET_VARIABLE);
	lockMenu.push({A::str("carouselLocked"), A::s32(1)}).op(SET_VARIABLE);
	// The arrows' own names: names are compared without case, so "scrollLeft" would be the function itself.
	setMember(left, {}, "leftArrow", [](A& v) { pushPath(v, {"leftArrow"}); v.op(NOT); });
	setMember(right, {}, "rightArrow", [](A& v) { pushPath(v, {"rightArrow"}); v.op(NOT); });
	a.defineFunction("UnlockCarousselMenu", {}, unlock);
	a.defineFunction("LockCarousselMenu", {}, lockMenu);
	a.defineFunction("ScrollLeft", {}, left);
	a.defineFunction("ScrollRight", {}, right);
	a.defineFunction("stepVolume", {"v", "d"}, movie_parts::stepVolumeFunction());
	a.defineFunction("placeAlert", {}, placeAlert());
	a.defineFunction("display_alert", {}, alertUp(true));
	a.defineFunction("hide_alert", {}, alertUp(false));
	callRoot(a, "hide_alert");
	callRoot(a, "show_title");
	return a;
}

//! The black of locked characters "char_select_black.tga", and the menu board's placeholders and clips.
void addMenuPictures(DemoFolder& folder)
{
	folder.add("char_select_black.tga", Picture(16, 16, {0, 0, 0}).tga());
	// The menu board's placeholders, which its equipment textures replace, and its clips (none: it rests).
	for (const char* placeholder : {"skateboard_viz_deck.tga", "skateboard_viz_trucks.tga", "skateboard_viz_wheels.tga"})
		folder.add(placeholder, Picture(16, 16, {128, 128, 128}).tga());
	fixtures::bdae::Scene noClips;
	noClips.visualScenes = {{"scene", "scene", {}}};
	noClips.sceneInstances = {fixtures::bdae::Instance::of(fixtures::bdae::IT_VISUAL_SCENE, "#scene")};
	folder.add("ANIM_SKATEBOARD_MENU.bdae", fixtures::bdae::writeBdae(noClips));
}

//! "SkaterLibrary.gmap": the characters the character carousel shows, in character order, with their models;
//! "SkaterCaroussel.array": the carousel they turn on.
void addCharacterLibrary(DemoFolder& folder)
{
	const char* const characters[][2] = {{"Tattoo Guy", "CHAR_TATOOGUY.bdae"}, {"Rock Girl", "CHAR_ROCKGIRL.bdae"},
	                                     {"Emo", "CHAR_EMO.bdae"},             {"Punk", "CHAR_PUNK.bdae"},
	                                     {"Misty", "CHAR_MISTY.bdae"},         {"Rasta", "CHAR_RASTA.bdae"},
	                                     {"Ryan", "CHAR_GENGUY.bdae"},         {"Jenny", "CHAR_GENGIRL.bdae"}};
	std::vector<fixtures::EquipmentFileWriter::LibraryItem> items;
	for (int i = 0; i < 8; ++i)
	{
		fixtures::EquipmentFileWriter::LibraryItem item;
		item.animFileName = "ANIM_SKATER.bdae";
		item.meshFileName = characters[i][1];
		item.name = characters[i][0];
		item.order = i;
		items.push_back(item);
	}
	folder.add("SkaterLibrary.gmap", fixtures::EquipmentFileWriter::library(items));
	// The characters turn on the equipment carousels' wheel, seen from further back than the boards are, so
	// that a whole figure shows over the character screen's carousel clip.
	folder.add("CAROUSSEL_CAMERA_CHARACTERS.bdae", fixtures::bdae::writeBdae(fixtures::carousel::cameraScene(900.0f, 50.0f, 250.0f)));
	fixtures::carousel::Description wheel;
	wheel.cameraFilename = "CAROUSSEL_CAMERA_CHARACTERS.bdae";
	wheel.carousselAnimFilename = "CAROUSSEL_WHEEL.bdae";
	wheel.carousselMeshFilename = "CAROUSSEL_WHEEL.bdae";
	wheel.nodeFormat = "slot_%d";
	wheel.numNodes = 5;
	wheel.screenX0 = 140;
	wheel.screenX1 = 339;
	wheel.screenY0 = 50;
	wheel.screenY1 = 209;
	folder.add("SkaterCaroussel.array", fixtures::carousel::descriptionFile(wheel));
}

std::vector<uint8_t> readFile(const char* path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

void addMainMenuMovie(DemoFolder& folder)
{
	fixtures::SwfWriter movie(8, {0, 480 * TWIPS, 0, 320 * TWIPS}, 30.0, 2);
	movie.setBackgroundColor(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b);
	MovieBuilder b(movie);
	b.font();
	const Shapes s{b.shape(200, 160, PANEL), b.shape(24, 24, LOCK)};
	const uint16_t background = b.shape(480, 320, BACKGROUND);

	ScreenClip screens[SCREEN_COUNT];
	addTitle(b, screens[TITLE]);
	addCarouselScreen(b, s, screens[CHARACTERS], "CHOOSE", "mc_dummy_3d_characters", "t_character", "title", TITLE, "",
	                  CHARACTERS, "START", true);
	addCarouselScreen(b, s, screens[DECKS], "DECKS", "mc_dummy_3d_decks", "t_item", "char_select", CHARACTERS, "trucks",
	                  TRUCKS, "NEXT", false);
	addCarouselScreen(b, s, screens[TRUCKS], "TRUCKS", "mc_dummy_3d_trucks", "t_item", "decks", DECKS, "wheels", WHEELS,
	                  "NEXT", false);
	addCarouselScreen(b, s, screens[WHEELS], "WHEELS", "mc_dummy_3d_wheels", "t_item", "trucks", TRUCKS, "char_select",
	                  CHARACTERS, "NEXT", false);
	addOptions(b, screens[OPTIONS]);
	addExtras(b, screens[EXTRAS]);

	movie.placeObject2(movie_parts::placedAt(background, 1, nullptr, 0, 0));
	for (int i = 0; i < SCREEN_COUNT; ++i)
	{
		screens[i].timeline.showFrame();
		movie.placeObject2(movie_parts::placedAt(b.sprite(screens[i].timeline), uint16_t(2 + i), SCREEN_CLIPS[i], 0, 0));
	}
	movie.placeObject2(movie_parts::placedAt(addAlert(b), uint16_t(2 + SCREEN_COUNT), "mc_alert", ALERT_X, ALERT_Y));
	movie.tag(12, rootFirstFrame().block()).showFrame();
	// The second frame runs once the game listens: the labels in the game's language.
	A second = loadTexts();
	second.op(STOP);
	movie.tag(12, second.block()).showFrame().end();
	folder.add("char_select.swf", movie.fws());

	// The font-cache movie: one field in the menus' font, into whose context the loading screens preload glyphs.
	fixtures::SwfWriter cache(8, {0, 480 * TWIPS, 0, 320 * TWIPS}, 30.0, 1);
	MovieBuilder c(cache);
	c.font();
	cache.placeObject2(movie_parts::placedAt(c.text("fontCache", 200, 20, 16), 1, "txt_cache", 0, 0)).showFrame().end();
	folder.add("dummy.swf", cache.fws());

	for (const auto& font : MENU_FONTS)
		folder.add(font[0], readFile(font[1]));
	addMenuPictures(folder);
	addCharacterLibrary(folder);
}

void addMainMenuTexts(fixtures::StringTableWriter& texts, const std::string& language)
{
	static const movie_parts::Label ROWS[] = {
		{"TITLE", {"SKATE", "SKATE", "SKATE", "SKATE", "SKATE", "SKATE"}},
		{"FREE_RIDE", {"Free ride", "Ride libre", "Freies Fahren", "Paseo libre", "Giro libero", "\xE3\x83\x95\xE3\x83\xAA\xE3\x83\xBC"}},
		{"CAREER", {"Career", "Carri\xC3\xA8re", "Karriere", "Carrera", "Carriera", "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xAA\xE3\x82\xA2"}},
		{"OPTIONS", {"Options", "Options", "Optionen", "Opciones", "Opzioni", "\xE3\x82\xAA\xE3\x83\x97\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xB3"}},
		{"ONLINE", {"Online", "En ligne", "Online", "En l\xC3\xAD" "nea", "Online", "\xE3\x82\xAA\xE3\x83\xB3\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3"}},
		{"CHOOSE", {"Choose your skater", "Choisis ton skateur", "W\xC3\xA4hle deinen Skater", "Elige tu skater", "Scegli lo skater", "\xE3\x82\xB9\xE3\x82\xB1\xE3\x83\xBC\xE3\x82\xBF\xE3\x83\xBC"}},
		{"START", {"Start", "Jouer", "Start", "Empezar", "Inizia", "\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88"}},
		{"BACK", {"Back", "Retour", "Zur\xC3\xBC" "ck", "Atr\xC3\xA1s", "Indietro", "\xE3\x82\x82\xE3\x81\xA9\xE3\x82\x8B"}},
		{"DECKS", {"Decks", "Planches", "Decks", "Tablas", "Tavole", "\xE3\x83\x87\xE3\x83\x83\xE3\x82\xAD"}},
		{"TRUCKS", {"Trucks", "Trucks", "Achsen", "Ejes", "Truck", "\xE3\x83\x88\xE3\x83\xA9\xE3\x83\x83\xE3\x82\xAF"}},
		{"WHEELS", {"Wheels", "Roues", "Rollen", "Ruedas", "Ruote", "\xE3\x82\xA6\xE3\x82\xA3\xE3\x83\xBC\xE3\x83\xAB"}},
		{"NEXT", {"Next", "Suivant", "Weiter", "Siguiente", "Avanti", "\xE3\x81\xA4\xE3\x81\x8E"}},
		{"LANGUAGE", {"Language", "Langue", "Sprache", "Idioma", "Lingua", "\xE8\xA8\x80\xE8\xAA\x9E"}},
		{"SFX", {"Sounds", "Sons", "Ger\xC3\xA4usche", "Sonidos", "Suoni", "\xE5\x8A\xB9\xE6\x9E\x9C\xE9\x9F\xB3"}},
		{"MUSIC", {"Music", "Musique", "Musik", "M\xC3\xBAsica", "Musica", "\xE9\x9F\xB3\xE6\xA5\xBD"}},
		{"INVERT_Y", {"Invert Y", "Inverser Y", "Y umkehren", "Invertir Y", "Inverti Y", "Y\xE5\x8F\x8D\xE8\xBB\xA2"}},
		{"STANCE", {"Stance", "Position", "Stellung", "Postura", "Posizione", "\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xB3\xE3\x82\xB9"}},
		{"REGULAR", {"Regular", "Regular", "Regular", "Regular", "Regular", "\xE3\x83\xAC\xE3\x82\xAE\xE3\x83\xA5\xE3\x83\xA9\xE3\x83\xBC"}},
		{"ON", {"On", "Oui", "Ein", "S\xC3\xAD", "S\xC3\xAC", "\xE3\x82\xAA\xE3\x83\xB3"}},
		{"OFF", {"Off", "Non", "Aus", "No", "No", "\xE3\x82\xAA\xE3\x83\x95"}},
		{"GOOFY", {"Goofy", "Goofy", "Goofy", "Goofy", "Goofy", "\xE3\x82\xB0\xE3\x83\xBC\xE3\x83\x95\xE3\x82\xA3\xE3\x83\xBC"}},
		{"EXTRAS", {"Extras", "Bonus", "Extras", "Extras", "Extra", "\xE3\x81\x8A\xE3\x81\xBE\xE3\x81\x91"}},
		{"LOCKED", {"Locked", "Verrouill\xC3\xA9", "Gesperrt", "Bloqueado", "Bloccato", "\xE3\x83\xAD\xE3\x83\x83\xE3\x82\xAF"}},
	};
	const std::vector<movie_parts::Label> named = movie_parts::withLanguageNames(ROWS, std::size(ROWS));
	const std::vector<movie_parts::Label> labels = movie_parts::withRatingNames(named.data(), named.size(), RATING_KEYS, true);
	movie_parts::addLabels(texts, "MAIN_MENU", labels.data(), labels.size(), language);
}
