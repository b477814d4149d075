// The heads-up display "Tricks.swf": under the clip "mc_hud", a floating stick (the touch area "btn_dpad" and,
// drawn where it lies, "mc_stick" holding the base "mc_pad" and the knob "mc_thumb"), the A and B buttons, the
// pause, map and challenge buttons and the balance gauge; a tap on the pause button sends "openIGM"; while the
// tutorial runs ("activateTutorial", "desactivateTutorial") the map button loses its icon and a "?" button beside
// it shows the tutorial's instructions again, and a "Skip" button skips it ("show_skip", "hide_skip"). The root
// function "replaceVPad" centres the area and the stick on the root variables "VPadCoorX" and "VPadCoorY".
// Over them, the panels of text the game fills through root variables and root functions: the score, the
// timer and the objective, the running combo, the alert, the dialogue ("txt_dialog"), the tutorial's window,
// the challenge's introduction, its list and description screens, its trick list (a tapped line turns between
// its trick's name and key hint: "switch_moveList", "switch_controls", "switch_move") and the question whether to
// leave the tutorial; the pop-ups of an earned reward ("show_unlocked") and trophy ("show_trophy"); the music
// panel (the song's title, its buttons, the way to the pause menu's playlist); the map the map button opens
// (the park from above, its teleport spots), which freezes the game while it is up. The tutorial's titles and
// texts live in the movie as string-table keys, looked up with the menus' "GetString" command; the buttons'
// labels, the speakers' names and the challenge list's levels come from the table "HUD" ("localizedText").
#include "content/Content.h"
#include "content/MovieParts.h"
#include "content/WaterPark.h"

#include "DemoFolder.h"

#include "fixtures/Avm1Assembler.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>

namespace
{
using movie_parts::TWIPS;
const int DEFINE_SHAPE3 = 32; // the shape tag the HUD's squares go in: their colours carry alpha
const int STICK = 80;      // side of the stick's touch area, pixels
const int KNOB = 24;       // side of the knob
const int BUTTON = 56;     // side of the A and B buttons
const int SMALL = 32;      // side of the pause, map and challenge buttons
const int GAUGE_FRAMES = 101;
const uint8_t STOP = 0x07;
const uint8_t SUBTRACT = 0x0B;
const uint8_t NOT = 0x12;
const uint8_t POP = 0x17;
const uint8_t GET_VARIABLE = 0x1C;
const uint8_t SET_VARIABLE = 0x1D;
const uint8_t SET_PROPERTY = 0x23;
const uint8_t CALL_FUNCTION = 0x3D;
const uint8_t TYPEOF = 0x44;
const uint8_t ADD2 = 0x47;
const uint8_t EQUALS2 = 0x49;
const uint8_t GET_MEMBER = 0x4E;
const uint8_t GET_PROPERTY = 0x22;
const uint8_t DUPLICATE = 0x4C;
const uint8_t GREATER = 0x67;
const uint8_t SET_MEMBER = 0x4F;
const uint8_t CALL_METHOD = 0x52;
const int X_PROPERTY = 0;
const int Y_PROPERTY = 1;
const int VISIBLE_PROPERTY = 7;

// Character ids.
enum : uint16_t
{
	AREA_SHAPE = 1,
	STICK_SHAPE,
	STICK_LIT_SHAPE,
	KNOB_SHAPE,
	A_SHAPE,
	A_LIT_SHAPE,
	B_SHAPE,
	B_LIT_SHAPE,
	SMALL_SHAPE,
	GAUGE_SHAPE,
	AREA_CLIP = 20,
	PAD_CLIP,
	KNOB_CLIP,
	A_CLIP,
	B_CLIP,
	SMALL_CLIP,
	GAUGE_CLIP,
	STICK_CLIP,
	HUD_CLIP,
	MENU_CLIP,
	MAP_CLIP,
	FONT = 40,
	FIRST_PANEL_ID // the text panels' shapes, fields and clips
};

std::vector<uint8_t> square(uint16_t id, int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
	return movie_parts::filledRectangle(DEFINE_SHAPE3, id, side, side, r, g, b, a);
}

//! Frames of a touch control's timeline.
const int CONTROL_FRAMES = 4;

//! A touch control: frame 0 idle and frame 1 lit, where the HUD puts it; the labels the HUD and the menu layer
//! play ("pressed" at 1, "released" at 3). A label is played on from its frame, so each ends on a frame of
//! its own look that stops: "pressed" on the lit frame 2, "released" on the idle frame 0 it loops back to.
//! A control whose tap runs `clicked` defines it as its "on_clicked".
fixtures::SwfWriter control(uint16_t idle, uint16_t lit, const fixtures::Avm1Assembler* clicked)
{
	fixtures::Avm1Assembler stop;
	stop.op(STOP);
	fixtures::Avm1Assembler first;
	if (clicked != nullptr)
		first.defineFunction("on_clicked", {}, *clicked);
	first.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, CONTROL_FRAMES);
	t.placeObject2(movie_parts::placedAt(idle, 1, nullptr)).tag(12, first.block()).showFrame();
	fixtures::SwfPlace toLit = movie_parts::placedAt(lit, 1, nullptr);
	toLit.move = true;
	t.frameLabel("pressed").placeObject2(toLit).tag(12, stop.block()).showFrame();
	t.tag(12, stop.block()).showFrame();
	fixtures::SwfPlace toIdle = movie_parts::placedAt(idle, 1, nullptr);
	toIdle.move = true;
	t.frameLabel("released").placeObject2(toIdle).tag(12, stop.block()).showFrame();
	return t;
}

fixtures::SwfWriter control(uint16_t idle, uint16_t lit, const char* clickCommand = nullptr)
{
	fixtures::Avm1Assembler clicked;
	clicked.getUrl(std::string("FSCommand:") + (clickCommand != nullptr ? clickCommand : ""), "");
	return control(idle, lit, clickCommand != nullptr ? &clicked : nullptr);
}

//! A clip of one shape stopped on each of its frames.
fixtures::SwfWriter still(uint16_t shape, int frames)
{
	fixtures::Avm1Assembler stop;
	stop.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, uint16_t(frames));
	t.placeObject2(movie_parts::placedAt(shape, 1, nullptr)).tag(12, stop.block()).showFrame();
	for (int f = 1; f < frames; ++f)
		t.tag(12, stop.block()).showFrame();
	return t;
}

//! `mc_hud.<clip>._<x or y> = <variable> - STICK / 2`.
void centreStick(fixtures::Avm1Assembler& code, const char* clip, int property, const char* variable)
{
	typedef fixtures::Avm1Assembler A;
	code.push({A::str(std::string("mc_hud.") + clip), A::f64(property), A::str(variable)}).op(GET_VARIABLE);
	code.push({A::f64(STICK / 2)}).op(SUBTRACT).op(SET_PROPERTY);
}
// --- Text panels -----------------------------------------------------------------------------------------

typedef fixtures::Avm1Assembler A;
const char* const FONT_NAME = "Impact"; // the game's font table reads it from "./francisc.ttf"
const int LIST_ROWS = 4;                 // rows of the challenge list page
const int TRICK_ROWS = 5;                // lines of a challenge's trick list
const char* const ROW_FIELDS[LIST_ROWS] = {"txt_chal_row1", "txt_chal_row2", "txt_chal_row3", "txt_chal_row4"};
const char* const TRICK_FIELDS[TRICK_ROWS] = {"txt_trick_line1", "txt_trick_line2", "txt_trick_line3", "txt_trick_line4",
                                            "txt_trick_line5"};
const char* const TRICK_BUTTONS[TRICK_ROWS] = {"btn_trick_line1", "btn_trick_line2", "btn_trick_line3", "btn_trick_line4",
                                             "btn_trick_line5"};
const char* const ROW_BUTTONS[LIST_ROWS] = {"btn_chal_1", "btn_chal_2", "btn_chal_3", "btn_chal_4"};
//! How long a landed combo's total stays up, ms.
const int LANDED_COMBO_MS = 2000;
//! The alert across the middle of the screen, and the dialogue's box under it, 8 pixels apart.
const int ALERT_X = 8, ALERT_Y = 128, ALERT_W = 464, ALERT_H = 64;
const int DIALOG_Y = ALERT_Y + ALERT_H + 8, DIALOG_H = 304 - DIALOG_Y;
//! The reward's and the trophy's pop-up: left of the B button, right of the stick at rest, under the alert.
const int POP_UP_LEFT = 136, POP_UP_RIGHT = 338, POP_UP_TOP = 236, POP_UP_HEIGHT = 54;
//! The dialogue's speakers as the game names them, and the challenge list's difficulty words.
const char* const SPEAKERS[] = {"mike", "sally", "viz", "nina", "misty", "sammy", "ryan", "jenny", "radio"};
const char* const DIFFICULTIES[] = {"easy", "med", "hard", "disabled"};
//! The clips of text the map covers: text is drawn over the whole movie, so they go while it is up.
const char* const UNDER_THE_MAP[] = {"mc_score", "mc_timer", "mc_objective", "mc_alert", "mc_tricklist", "mc_reward",
                                     "mc_music"};

//! The HUD's string-table key of a teleport spot's label ("Water" -> "MAP_WATER").
std::string mapSpotKey(const std::string& label)
{
	std::string key = "MAP_";
	for (char c : label)
		key += char(std::toupper(static_cast<unsigned char>(c)));
	return key;
}

//! The tutorial's instruction windows by the number the game shows them with (1 to 7): their title and text
//! in the challenges' string table (the game sends the window's number only). The last is the map lesson's.
const struct
{
	int title, text;
} TUTORIAL_WINDOWS[] = {{189, 191}, {193, 195}, {199, 200}, {199, 201}, {203, 204}, {203, 205}, {196, 206}};

void pushVariable(A& a, const std::string& name)
{
	a.push({A::str(name)}).op(GET_VARIABLE);
}

//! `_root.<variable> = <what value pushes>`.
template <class Value> void setRoot(A& a, const std::string& variable, Value value)
{
	pushVariable(a, "_root");
	a.push({A::str(variable)});
	value(a);
	a.op(SET_MEMBER);
}

void setRootText(A& a, const std::string& variable, const std::string& text)
{
	setRoot(a, variable, [&](A& v) { v.push({A::str(text)}); });
}

//! `_root.<variable> = <parameter>`, or "" when the caller left the parameter out.
void setRootFromParameter(A& a, const std::string& variable, const std::string& parameter)
{
	const std::string given = variable + "_given", done = variable + "_set";
	pushVariable(a, parameter);
	a.op(TYPEOF).push({A::str("undefined")}).op(EQUALS2).op(NOT).branchIfTrue(given);
	setRootText(a, variable, "");
	a.jump(done).label(given);
	setRoot(a, variable, [&](A& v) { pushVariable(v, parameter); });
	a.label(done);
}

//! `_root[<prefix> + <line parameter>] = <what value pushes>`.
template <class Value> void setRootLine(A& a, const std::string& prefix, const std::string& line, Value value)
{
	pushVariable(a, "_root");
	a.push({A::str(prefix)});
	pushVariable(a, line);
	a.op(ADD2);
	value(a);
	a.op(SET_MEMBER);
}

//! Pushes `_root[<prefix> + <what key pushes>]`, or the key itself when the root has no such variable: a word
//! the game sends (a difficulty, a speaker) shown in the player's language.
template <class Key> void pushWordOf(A& a, const std::string& prefix, Key key)
{
	static int words = 0;
	const std::string known = "word_known" + std::to_string(words), done = "word_done" + std::to_string(words);
	++words;
	pushVariable(a, "_root");
	a.push({A::str(prefix)});
	key(a);
	a.op(ADD2).op(GET_MEMBER).op(DUPLICATE).op(TYPEOF).push({A::str("undefined")}).op(EQUALS2).op(NOT).branchIfTrue(known);
	a.op(POP);
	key(a);
	a.jump(done).label(known).label(done);
}

//! Pushes `mc_hud.<clip>._visible`.
void pushVisible(A& a, const std::string& clip)
{
	a.push({A::str("mc_hud." + clip), A::f64(VISIBLE_PROPERTY)}).op(GET_PROPERTY);
}

//! `mc_hud.<clip>._visible = visible`.
void show(A& a, const std::string& clip, bool visible)
{
	a.push({A::str("mc_hud." + clip), A::f64(VISIBLE_PROPERTY), A::f64(visible ? 1 : 0)}).op(SET_PROPERTY);
}

//! `_root.<variable> = ` the string-table entry CHALLENGES::E<entry>, asked of the game.
void setRootFromStrings(A& a, const std::string& variable, int entry)
{
	a.getUrl("FSCommand:GetString", "CHALLENGES::E" + std::to_string(entry));
	setRoot(a, variable, [](A& v) { pushVariable(v, "_root.retval"); });
}

//! Writes the panels' definitions into the movie and places them on the HUD clip's timeline; the root code
//! gets the functions that fill and show them.
class TextPanels
{
public:
	TextPanels(fixtures::SwfWriter& movie, fixtures::SwfWriter& hud, uint16_t depth)
		: m_movie(movie), m_hud(hud), m_depth(depth)
	{
		m_movie.tag(48, movie_parts::deviceFont(FONT, FONT_NAME));
	}

	void build(A& code)
	{
		scorePanels(code);
		comboPanel(code);
		alertPanel(code);
		dialogPanel(code);
		tutorialWindow(code);
		challengeScreens(code);
		trickList(code);
		leaveTutorialPrompt(code);
		tutorialButtons(code);
		rewardPopups(code);
		musicPanel(code);
		mapScreen(code);
		everyFrame(code);
		localizedText(code);
		A reset;
		closeCombo(reset);
		for (const char* clip : {"mc_timer", "mc_objective", "mc_alert", "mc_dialog", "mc_tutorial",
		                         "mc_intro", "mc_chal_scr1", "mc_chal_scr2", "mc_tricklist", "mc_leave_tutorial",
		                         "mc_skip", "mc_tut_again", "mc_reward", "mc_trophy", "mc_music"})
			show(reset, clip, false);
		show(reset, "mc_score", true);
		balancing(reset, false);
		tutorialWindowUp(reset, false);
		code.defineFunction("reset_hud", {}, reset);
		for (const auto& f : {std::make_pair("f_show_balance", true), std::make_pair("f_hide_balance", false)})
		{
			A a;
			balancing(a, f.second);
			code.defineFunction(f.first, {}, a);
		}
	}

	//! "localizedText", which the game calls when the HUD starts and after a change of language: every label
	//! of the HUD's string table into its root variable "hud_<key>", and into the fields that show one as
	//! their text at once (the fields of a hidden panel take their variables' values only as it shows and
	//! advances, a frame late).
	void localizedText(A& code) const
	{
		A texts;
		for (const std::string& key : m_labels)
		{
			texts.getUrl("FSCommand:GetString", "HUD::" + key);
			setRoot(texts, labelVariable(key), [](A& v) { pushVariable(v, "_root.retval"); });
		}
		for (const auto& labelled : m_labelPaths)
		{
			pushVariable(texts, labelled.first);
			texts.push({A::str("text")});
			pushVariable(texts, "_root." + labelVariable(labelled.second));
			texts.op(SET_MEMBER);
		}
		code.defineFunction("localizedText", {}, texts);
	}

private:
	//! A pop-up's heading and line written into its fields as it shows: a field takes its variable's value only
	//! as the movie next advances, and until then the pop-up would be an empty black box.
	static void writeAtOnce(A& a, const std::string& popUp, const std::string& heading, const std::string& line)
	{
		for (const auto& f : {std::make_pair("txt_heading", heading), std::make_pair("txt_line", line)})
		{
			pushVariable(a, "_root.mc_hud." + popUp + "." + f.first);
			a.push({A::str("text")});
			pushVariable(a, "_root." + f.second);
			a.op(SET_MEMBER);
		}
	}

	//! The balance gauge shows while the skater balances ("balancing"), but not under a tutorial window in its
	//! full form ("tutorialWindowUp"): the game holds still there and lets go of every key as it moves to the
	//! window, so a manual the lesson's end caught (or one begun in that very step) goes on only if the player
	//! takes it up again once the window is put away.
	static void balanceGaugeShown(A& a)
	{
		static int copies = 0; // each copy of this code has labels of its own
		const std::string n = std::to_string(copies++);
		for (const char* clip : {"mc_bar", "mc_left_side", "mc_right_side"})
		{
			const std::string noWindow = std::string("gauge_free_") + clip + n, decided = std::string("gauge_set_") + clip + n;
			a.push({A::str(std::string("mc_hud.") + clip), A::f64(VISIBLE_PROPERTY)});
			pushVariable(a, "_root.tutorialWindowUp");
			a.op(NOT).branchIfTrue(noWindow);
			a.push({A::boolean(false)}).jump(decided).label(noWindow);
			pushVariable(a, "_root.balancing");
			a.label(decided).op(SET_PROPERTY);
		}
	}
	static void balancing(A& a, bool on)
	{
		setRoot(a, "balancing", [&](A& v) { v.push({A::boolean(on)}); });
		balanceGaugeShown(a);
	}
	static void tutorialWindowUp(A& a, bool up)
	{
		setRoot(a, "tutorialWindowUp", [&](A& v) { v.push({A::boolean(up)}); });
		balanceGaugeShown(a);
	}

	struct Part
	{
		uint16_t id;
		const char* name;
		int x, y;
	};

	uint16_t next() { return m_next++; }
	uint16_t box(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
	{
		const uint16_t id = next();
		m_movie.tag(DEFINE_SHAPE3, movie_parts::filledRectangle(DEFINE_SHAPE3, id, width, height, r, g, b, a));
		return id;
	}
	//! A dark, see-through backing that keeps the text readable over the park.
	uint16_t backing(int width, int height) { return box(width, height, 0, 0, 0, 150); }
	//! A pop-up's backing is opaque: the panels under it (the trick list, the combo) must not show through.
	uint16_t popUpBacking(int width, int height) { return box(width, height, 0, 0, 0, 255); }
	uint16_t field(const std::string& variable, int width, int height, int size, int align = 0, bool wrapped = false,
	               uint8_t r = 255, uint8_t g = 255, uint8_t b = 255)
	{
		movie_parts::TextStyle style;
		style.size = size;
		style.align = align;
		style.wrapped = wrapped;
		style.r = r, style.g = g, style.b = b;
		const uint16_t id = next();
		m_movie.longTag(37, movie_parts::textField(id, FONT, width, height, "_root." + variable, style));
		return id;
	}
	//! A field showing the label of the HUD's string table's `key`.
	uint16_t labelField(const std::string& key, int width, int height, int size, int align = 0, uint8_t r = 255,
	                    uint8_t g = 255, uint8_t b = 255)
	{
		const uint16_t id = field(label(key), width, height, size, align, false, r, g, b);
		m_labelledParts[id] = {{"", key}};
		return id;
	}
	uint16_t clip(const std::vector<Part>& parts, const A* code = nullptr)
	{
		fixtures::SwfWriter t(8, {}, 30.0, 1);
		uint16_t depth = 1;
		for (const Part& part : parts)
			t.placeObject2(movie_parts::placedAt(part.id, depth++, part.name, part.x, part.y));
		if (code != nullptr)
			t.tag(12, code->block());
		t.showFrame();
		const uint16_t id = next();
		m_movie.defineSprite(id, 1, t);
		for (const Part& part : parts)
			if (part.name != nullptr)
				for (const auto& labelled : m_labelledParts[part.id])
					m_labelledParts[id].push_back({pathTo(part.name, labelled.first), labelled.second});
		return id;
	}
	//! `name`, or `name.inner` below it.
	static std::string pathTo(const std::string& name, const std::string& inner)
	{
		return inner.empty() ? name : name + "." + inner;
	}
	//! The root variable that holds the text of the HUD's string table's `key`.
	static std::string labelVariable(const std::string& key) { return "hud_" + key; }
	//! A text of the HUD's string table that "localizedText" fetches; its root variable.
	std::string label(const std::string& key)
	{
		if (std::find(m_labels.begin(), m_labels.end(), key) == m_labels.end())
			m_labels.push_back(key);
		return labelVariable(key);
	}
	//! A button of the panels: a box with the label of the HUD's string table's `key` (none for ""); a tap
	//! sends fscommand(command, argument). The layer takes touches only on characters named "btn...", so it is
	//! placed under such a name.
	uint16_t button(const std::string& key, int width, int height, const char* command, const std::string& argument)
	{
		A clicked;
		clicked.getUrl(std::string("FSCommand:") + command, argument);
		return button(key, width, height, clicked);
	}
	//! A button whose tap runs `clicked`, with `face` drawn over its box.
	uint16_t button(const std::string& key, int width, int height, const A& clicked, const std::vector<Part>& face = {})
	{
		A code;
		code.defineFunction("on_clicked", {}, clicked);
		code.op(STOP);
		std::vector<Part> parts{{box(width, height, 60, 90, 170, 220), nullptr, 0, 0}};
		if (!key.empty())
			parts.push_back({labelField(key, width, height, 14, 2), "txt_label", 0, (height - 14) / 2 - 2});
		parts.insert(parts.end(), face.begin(), face.end());
		return clip(parts, &code);
	}
	//! The music panel's pause button: no words, the two white bars of the pause sign (the string tables keep
	//! "|" for Japanese line breaks, so a label of bars would show nothing).
	uint16_t pauseButton(int width, int height)
	{
		A clicked;
		clicked.getUrl("FSCommand:musicPlayer", "pause");
		const int barWidth = 6, barHeight = 16, gap = 6;
		const int left = (width - 2 * barWidth - gap) / 2, top = (height - barHeight) / 2;
		const uint16_t bar = box(barWidth, barHeight, 255, 255, 255, 255);
		return button("", width, height, clicked, {{bar, nullptr, left, top}, {bar, nullptr, left + barWidth + gap, top}});
	}
	//! A touch area that cannot be seen; a tap sends fscommand(command, argument).
	uint16_t touchArea(int width, int height, const char* command, const std::string& argument)
	{
		A clicked;
		clicked.getUrl(std::string("FSCommand:") + command, argument);
		A code;
		code.defineFunction("on_clicked", {}, clicked);
		code.op(STOP);
		return clip({{box(width, height, 0, 0, 0, 0), nullptr, 0, 0}}, &code);
	}
	void place(uint16_t id, const char* name, int x, int y)
	{
		m_hud.placeObject2(movie_parts::placedAt(id, m_depth++, name, x, y));
		for (const auto& labelled : m_labelledParts[id])
			m_labelPaths.push_back({pathTo(std::string("mc_hud.") + name, labelled.first), labelled.second});
	}

	void scorePanels(A& code)
	{
		place(clip({{field("hiScore", 180, 24, 20, 0, false, 255, 220, 60), "txt_score", 0, 0}}), "mc_score", 8, 4);
		place(clip({{field("timerValue", 90, 22, 18), nullptr, 0, 0}}), "mc_timer", 8, 30);
		place(clip({{field("txt_objective", 240, 18, 13), nullptr, 0, 0}}), "mc_objective", 8, 54);
		A timer;
		timer.push({A::str("mc_hud.mc_timer"), A::f64(VISIBLE_PROPERTY)});
		pushVariable(timer, "_root.showTimer");
		timer.op(SET_PROPERTY);
		code.defineFunction("show_timer", {}, timer);
		for (const auto& f : {std::make_pair("show_scoreboard", true), std::make_pair("hide_scoreboard", false)})
		{
			A a;
			show(a, "mc_score", f.second);
			code.defineFunction(f.first, {}, a);
		}
		for (const auto& f : {std::make_pair("f_display_objective_txt", true), std::make_pair("init_chal_objectives", true),
		                      std::make_pair("exit_chal_objectives", false)})
		{
			A a;
			show(a, "mc_objective", f.second);
			code.defineFunction(f.first, {}, a);
		}
	}

	void comboPanel(A& code)
	{
		place(clip({{field("moveName", 300, 24, 20, 2), "txt_move", 0, 0}, {field("tempScore", 300, 22, 18, 2, false, 255, 220, 60), nullptr, 0, 24}}),
		      "mc_combo", 90, 80);
		// A move opens the combo; its score shows only while one is open (the score board's "push_score" comes
		// without one).
		for (const char* f : {"start_combo", "push_move"})
		{
			A a;
			setRoot(a, "comboOpen", [](A& v) { v.push({A::boolean(true)}); });
			setRoot(a, "comboLeft", [](A& v) { v.push({A::f64(0)}); });
			show(a, "mc_combo", true);
			code.defineFunction(f, {}, a);
		}
		A score;
		pushVariable(score, "_root.comboOpen");
		score.op(NOT).branchIfTrue("no_combo");
		show(score, "mc_combo", true);
		score.label("no_combo");
		code.defineFunction("push_score", {}, score);
		// Landed, the combo's total replaces its running score for a while, then the panel goes; a landing
		// with no combo open (the game ends the tutorial with one) shows nothing.
		A landed;
		pushVariable(landed, "_root.comboOpen");
		landed.op(NOT).branchIfTrue("nothing_landed");
		setRoot(landed, "tempScore", [](A& v) { pushVariable(v, "_root.currScore"); });
		setRoot(landed, "comboOpen", [](A& v) { v.push({A::boolean(false)}); });
		setRoot(landed, "comboLeft", [](A& v) { v.push({A::f64(LANDED_COMBO_MS)}); });
		show(landed, "mc_combo", true);
		landed.label("nothing_landed");
		code.defineFunction("landed_trick", {}, landed);
		A bail;
		closeCombo(bail);
		code.defineFunction("bail", {}, bail);
	}

	//! The combo panel goes, with no combo open and no landed total waiting to go.
	static void closeCombo(A& a)
	{
		show(a, "mc_combo", false);
		setRoot(a, "comboOpen", [](A& v) { v.push({A::boolean(false)}); });
		setRoot(a, "comboLeft", [](A& v) { v.push({A::f64(0)}); });
	}

	//! "update_position", which the game calls every frame with the milliseconds since the last in
	//! "currentDt": a landed combo's total goes once its time is up, and the music button shows only with
	//! the touch controls (the screens that hide them cover its place).
	static void everyFrame(A& code)
	{
		A frame;
		pushVariable(frame, "_root.comboLeft");
		frame.push({A::f64(0)}).op(GREATER).op(NOT).branchIfTrue("combo_done");
		setRoot(frame, "comboLeft", [](A& v) {
			pushVariable(v, "_root.comboLeft");
			pushVariable(v, "_root.currentDt");
			v.op(SUBTRACT);
		});
		pushVariable(frame, "_root.comboLeft");
		frame.push({A::f64(0)}).op(GREATER).branchIfTrue("combo_done");
		show(frame, "mc_combo", false);
		frame.label("combo_done");
		frame.push({A::str("mc_hud.mc_music_button"), A::f64(VISIBLE_PROPERTY)});
		pushVariable(frame, "_root.musicEnabled");
		frame.op(DUPLICATE).op(NOT).branchIfTrue("music_shown");
		frame.op(POP);
		pushVisible(frame, "mc_btn_a");
		frame.label("music_shown").op(SET_PROPERTY);
		code.defineFunction("update_position", {}, frame);
	}

	void alertPanel(A& code)
	{
		// Four lines across nearly the whole screen: the countdowns are short, a failed save's notice is a
		// sentence that names every save (two, and their kept copies, fill them at this size). It ends above the
		// dialogue, which comes up with it at the start of a run.
		place(clip({{backing(ALERT_W, ALERT_H), nullptr, 0, 0},
		            {field("alert_txt", ALERT_W - 8, ALERT_H - 2, 14, 2, true, 255, 120, 60), "txt_alert", 4, 1}}),
		      "mc_alert", ALERT_X, ALERT_Y);
		for (const auto& f : {std::make_pair("display_alert", true), std::make_pair("hide_alert", false)})
		{
			A a;
			show(a, "mc_alert", f.second);
			code.defineFunction(f.first, {}, a);
		}
	}

	void dialogPanel(A& code)
	{
		// The game names the speaker by its portrait ("narrator": "ryan", "radio", ...); the window writes the
		// name the HUD's string table gives it.
		for (const char* speaker : SPEAKERS)
			label(std::string("SPEAKER_") + speaker);
		place(clip({{backing(400, DIALOG_H), nullptr, 0, 0}, {field("speaker", 200, 18, 14, 0, false, 255, 220, 60), nullptr, 10, 0},
		            {field("dialog_txt", 380, 80, 16, 0, true), "txt_dialog", 10, 20}}),
		      "mc_dialog", 40, DIALOG_Y);
		for (const auto& f : {std::make_pair("display_dialog_hud", true), std::make_pair("display_dialog", true),
		                      std::make_pair("hide_dialog_hud", false)})
		{
			A a;
			if (std::string(f.first) == "display_dialog")
				setRoot(a, "speaker", [](A& v) {
					pushWordOf(v, labelVariable("SPEAKER_"), [](A& key) { pushVariable(key, "_root.narrator"); });
				});
			show(a, "mc_dialog", f.second);
			code.defineFunction(f.first, {}, a);
		}
	}

	void tutorialWindow(A& code)
	{
		// Left of the trick list, which shows beside it while the window's challenge runs.
		const uint16_t text = clip({{backing(280, 64), nullptr, 0, 0}, {field("tut_text", 260, 60, 16, 0, true), "txt_tut_text", 10, 4}});
		place(clip({{backing(280, 30), nullptr, 0, 0}, {field("tut_title", 260, 26, 20, 0, false, 255, 220, 60), "txt_tut_title", 10, 2},
		            {text, "mc_tut_text", 0, 32}}),
		      "mc_tutorial", 20, 90);
		// One function per window fills its title and text; "display_new_tutorial" calls the one of its number.
		for (int window = 1; window <= int(sizeof TUTORIAL_WINDOWS / sizeof TUTORIAL_WINDOWS[0]); ++window)
		{
			A fill;
			setRootFromStrings(fill, "tut_title", TUTORIAL_WINDOWS[window - 1].title);
			setRootFromStrings(fill, "tut_text", TUTORIAL_WINDOWS[window - 1].text);
			code.defineFunction("tutorial_window_" + std::to_string(window), {}, fill);
		}
		A display;
		display.push({A::s32(0), A::str("tutorial_window_")});
		pushVariable(display, "id");
		display.op(ADD2).op(CALL_FUNCTION).op(POP);
		show(display, "mc_tutorial", true);
		show(display, "mc_tutorial.mc_tut_text", true);
		tutorialWindowUp(display, true);
		code.defineFunction("display_new_tutorial", {"id"}, display);
		A reduce; // the title stays while the window's challenge runs
		show(reduce, "mc_tutorial.mc_tut_text", false);
		tutorialWindowUp(reduce, false);
		code.defineFunction("reduce_new_tutorial", {}, reduce);
		A hide;
		show(hide, "mc_tutorial", false);
		tutorialWindowUp(hide, false);
		code.defineFunction("hide_new_tutorial", {}, hide);
	}

	void challengeScreens(A& code)
	{
		place(clip({{backing(360, 76), nullptr, 0, 0}, {field("cat_challenge", 340, 24, 20, 0, false, 255, 220, 60), nullptr, 10, 2},
		            {field("desc_challenge", 340, 22, 16), nullptr, 10, 28}, {field("prev_result", 340, 20, 14), nullptr, 10, 52}}),
		      "mc_intro", 60, 90);
		for (const auto& f : {std::make_pair("show_introChallenge", true), std::make_pair("hide_introChallenge", false)})
		{
			A a;
			show(a, "mc_intro", f.second);
			code.defineFunction(f.first, {}, a);
		}

		// The list page: a title and four rows, each a button that selects its row.
		std::vector<Part> list{{backing(380, 236), nullptr, 0, 0}, {field("chal_title", 360, 26, 20, 0, false, 255, 220, 60), nullptr, 10, 4}};
		for (int row = 0; row < LIST_ROWS; ++row)
		{
			const std::string n = std::to_string(row + 1);
			list.push_back({button("", 250, 36, "chal_selected", std::to_string(row)), ROW_BUTTONS[row], 10, 36 + 44 * row});
			list.push_back({field("chal_row" + n, 240, 22, 16), ROW_FIELDS[row], 16, 44 + 44 * row});
			list.push_back({field("chal_diff" + n, 60, 22, 14, 0, false, 255, 220, 60), nullptr, 266, 44 + 44 * row});
			list.push_back({field("chal_done" + n, 50, 22, 14, 0, false, 80, 230, 80), nullptr, 326, 44 + 44 * row});
		}
		list.push_back({button("BACK", 80, 28, "exit", ""), "btn_exit", 290, 204});
		place(clip(list), "mc_chal_scr1", 50, 20);
		std::vector<std::string> parameters{"title"};
		for (const char* difficulty : DIFFICULTIES)
			label(std::string("DIFF_") + difficulty);
		A fillList;
		setRootFromParameter(fillList, "chal_title", "title");
		for (int row = 1; row <= LIST_ROWS; ++row)
		{
			const std::string n = std::to_string(row), title = "t" + n, difficulty = "d" + n, done = "x" + n;
			parameters.insert(parameters.end(), {title, difficulty, done});
			setRootFromParameter(fillList, "chal_row" + n, title);
			// The level in the player's language; a row without a challenge shows no level, and no button.
			const std::string rowButton = std::string("mc_hud.mc_chal_scr1.") + ROW_BUTTONS[row - 1];
			const std::string titled = "titled" + n, levelled = "levelled" + n;
			pushVariable(fillList, title);
			fillList.push({A::str("")}).op(EQUALS2).op(NOT).branchIfTrue(titled);
			setRootText(fillList, "chal_diff" + n, "");
			fillList.push({A::str(rowButton), A::f64(VISIBLE_PROPERTY), A::boolean(false)}).op(SET_PROPERTY);
			fillList.jump(levelled).label(titled);
			setRoot(fillList, "chal_diff" + n, [&](A& v) {
				pushWordOf(v, labelVariable("DIFF_"), [&](A& key) { pushVariable(key, difficulty); });
			});
			fillList.push({A::str(rowButton), A::f64(VISIBLE_PROPERTY), A::boolean(true)}).op(SET_PROPERTY);
			fillList.label(levelled);
			const std::string notDone = "not_done" + n, after = "after_done" + n;
			pushVariable(fillList, done);
			fillList.op(NOT).branchIfTrue(notDone);
			setRoot(fillList, "chal_done" + n, [&](A& v) { pushVariable(v, "_root." + label("DONE")); });
			fillList.jump(after).label(notDone);
			setRootText(fillList, "chal_done" + n, "");
			fillList.label(after);
		}
		show(fillList, "mc_chal_scr1", true);
		code.defineFunction("call_challenge_scr1", parameters, fillList);
		A hideList;
		show(hideList, "mc_chal_scr1", false);
		code.defineFunction("hide_chal_scr1", {}, hideList);

		// The description of the chosen challenge, with its start button: the game takes the chosen challenge,
		// then the closed screen hands the skater over to the challenge's start.
		A start;
		start.getUrl("FSCommand:start_challenge", "");
		start.push({A::str("_root.mc_hud.mc_chal_scr2"), A::f64(VISIBLE_PROPERTY), A::f64(0)}).op(SET_PROPERTY);
		start.getUrl("FSCommand:exitScreen2", "");
		place(clip({{backing(380, 236), nullptr, 0, 0}, {field("chal_desc", 360, 120, 16, 0, true), nullptr, 10, 8},
		            {field("chal_prev", 360, 20, 14, 0, false, 255, 220, 60), nullptr, 10, 134},
		            {field("chal_level", 360, 20, 14), nullptr, 10, 156},
		            {button("START", 120, 32, start), "btn_go", 10, 196},
		            {button("BACK", 80, 28, "exit", ""), "btn_exit", 290, 198}}),
		      "mc_chal_scr2", 50, 20);
		A fillDescription;
		setRootFromParameter(fillDescription, "chal_desc", "desc");
		setRootFromParameter(fillDescription, "chal_prev", "previous");
		setRootFromParameter(fillDescription, "chal_level", "difficulty");
		show(fillDescription, "mc_chal_scr2", true);
		code.defineFunction("call_challenge_scr2", {"desc", "previous", "difficulty"}, fillDescription);
		A exitScreens;
		show(exitScreens, "mc_chal_scr1", false);
		show(exitScreens, "mc_chal_scr2", false);
		code.defineFunction("exit_challenge_screen", {}, exitScreens);
	}

	//! The pop-ups of what the player earns: a reward, its heading and line in the root variables "rewardTitle"
	//! and "rewardInfo" (the game sets them first), and a trophy, whose heading and name "show_trophy" gets.
	//! Texts are drawn over the whole movie, so a pop-up's box covers no text of the panels that stay up with
	//! it: both sit at the bottom between the stick's and the B button's places, below the combo, the trick
	//! list, the alert, the music panel and the tutorial's windows. The game shows one of them at a time.
	void rewardPopups(A& code)
	{
		const int width = POP_UP_RIGHT - POP_UP_LEFT, text = width - 8;
		place(clip({{popUpBacking(width, POP_UP_HEIGHT), nullptr, 0, 0},
		            {field("rewardTitle", text, 22, 16, 2, false, 255, 220, 60), "txt_heading", 4, 4},
		            {field("rewardInfo", text, 20, 14, 2), "txt_line", 4, 30}}),
		      "mc_reward", POP_UP_LEFT, POP_UP_TOP);
		A showReward;
		writeAtOnce(showReward, "mc_reward", "rewardTitle", "rewardInfo");
		show(showReward, "mc_reward", true);
		code.defineFunction("show_unlocked", {}, showReward);
		A hideReward;
		show(hideReward, "mc_reward", false);
		code.defineFunction("hide_unlocked", {}, hideReward);
		place(clip({{popUpBacking(width, POP_UP_HEIGHT), nullptr, 0, 0},
		            {field("trophy_title", text, 22, 16, 2, false, 255, 220, 60), "txt_heading", 4, 4},
		            {field("trophy_name", text, 20, 14, 2), "txt_line", 4, 30}}),
		      "mc_trophy", POP_UP_LEFT, POP_UP_TOP);
		A showTrophy;
		setRootFromParameter(showTrophy, "trophy_title", "heading");
		setRootFromParameter(showTrophy, "trophy_name", "name");
		writeAtOnce(showTrophy, "mc_trophy", "trophy_title", "trophy_name");
		show(showTrophy, "mc_trophy", true);
		code.defineFunction("show_trophy", {"heading", "name", "number"}, showTrophy);
		A hideTrophy;
		show(hideTrophy, "mc_trophy", false);
		code.defineFunction("hide_trophy", {}, hideTrophy);
	}

	//! The music panel: its button ("musicPlayer" "openPlayer", shown while the game plays its own music:
	//! "enableMusicPlayer", "disableMusicPlayer") opens it; the game then pushes the song's title ("songInfo",
	//! "pushMusic") until it closes the idle panel ("hideSPlayer"). Its buttons step through the songs, play,
	//! pause, and open the pause menu's playlist page.
	void musicPanel(A& code)
	{
		place(clip({{button("MUSIC", 72, 28, "musicPlayer", "openPlayer"), "btn_music", 0, 0}}), "mc_music_button", 404, 46);
		place(clip({{backing(236, 72), nullptr, 0, 0},
		            {field("songInfo", 220, 24, 16, 2, false, 255, 220, 60), "txt_song", 8, 4},
		            {button("REWIND", 40, 32, "musicPlayer", "rewind"), "btn_music_rewind", 4, 36},
		            {button("PLAY", 52, 32, "musicPlayer", "play"), "btn_music_play", 48, 36},
		            {pauseButton(36, 32), "btn_music_pause", 104, 36},
		            {button("FORWARD", 40, 32, "musicPlayer", "forward"), "btn_music_forward", 144, 36},
		            {button("LIST", 44, 32, "musicPlayer", "playlist"), "btn_music_playlist", 188, 36}}),
		      "mc_music", 122, 150);
		// The game goes on pushing the title (and may close the idle panel) while the map is up: there the
		// panel stays hidden under the map, which shows it again as the game last left it.
		for (const auto& f : {std::make_pair("pushMusic", true), std::make_pair("hideSPlayer", false)})
		{
			A a;
			pushVariable(a, "_root.mapOpen");
			a.branchIfTrue("under_the_map");
			show(a, "mc_music", f.second);
			a.jump("shown").label("under_the_map");
			setRoot(a, "map_kept_mc_music", [&](A& v) { v.push({A::boolean(f.second)}); });
			a.label("shown");
			code.defineFunction(f.first, {}, a);
		}
		// The button's place follows the controls every frame ("update_position").
		for (const auto& f : {std::make_pair("enableMusicPlayer", true), std::make_pair("disableMusicPlayer", false)})
		{
			A a;
			setRoot(a, "musicEnabled", [&](A& v) { v.push({A::boolean(f.second)}); });
			code.defineFunction(f.first, {}, a);
		}
		code.defineFunction("setMusicPlayerStatus", {}, A());
	}

	void trickList(A& code)
	{
		std::vector<Part> lines{{backing(170, 20 * TRICK_ROWS + 8), nullptr, 0, 0}};
		std::vector<std::string> parameters;
		A fill;
		for (int line = 1; line <= TRICK_ROWS; ++line)
		{
			const std::string n = std::to_string(line);
			const int y = 4 + 20 * (line - 1);
			// A tap on a line asks the game to turn it between its trick's name and key hint; the hint shows in
			// green in the name's place (smaller, so that the keyboard's keys fit beside the HUD's).
			lines.push_back({touchArea(164, 20, "switch_moveList", n), TRICK_BUTTONS[line - 1], 3, y});
			lines.push_back({field("trick_line" + n, 160, 20, 14), TRICK_FIELDS[line - 1], 6, y});
			lines.push_back({field("trick_hint" + n, 160, 20, 12, 0, false, 80, 230, 80), nullptr, 6, y});
			parameters.push_back("line" + n);
			setRootFromParameter(fill, "trick_line" + n, "line" + n);
			setRootText(fill, "trick_hint" + n, "");
		}
		place(clip(lines), "mc_tricklist", 306, 90);
		// switch_controls(pos, key1, key2, desc): the line's trick gives way to "Keys: key1 + key2 (K1+K2)",
		// the keyboard's keys in brackets (key2 is "null" for a one-key trick); switch_move(pos, name) brings
		// the trick's name back.
		const std::pair<const char*, const char*> keyboard[] = {
			{"a", "L"}, {"aa", "LL"}, {"aaa", "LLL"}, {"b", "K"}, {"bb", "KK"}, {"bbb", "KKK"},
			{"up", "W"}, {"down", "S"}, {"left", "A"}, {"right", "D"}};
		for (const auto& key : keyboard)
			setRootText(code, std::string("keyboard_") + key.first, key.second);
		const auto keys = [](A& v, const char* last, const char* plus, const std::function<void(A&, const char*)>& name) {
			name(v, "key1");
			v.op(ADD2);
			pushVariable(v, "key2");
			v.push({A::str("null")}).op(EQUALS2).branchIfTrue(last);
			v.push({A::str(plus)}).op(ADD2);
			name(v, "key2");
			v.op(ADD2);
			v.label(last);
		};
		A controls;
		setRootLine(controls, "trick_line", "pos", [](A& v) { v.push({A::str("")}); });
		setRootLine(controls, "trick_hint", "pos", [&](A& v) {
			pushVariable(v, "_root." + label("KEYS"));
			v.push({A::str(" ")}).op(ADD2);
			keys(v, "one_key", " + ", [](A& w, const char* key) { pushVariable(w, key); });
			v.push({A::str(" (")}).op(ADD2);
			keys(v, "one_keyboard_key", "+", [](A& w, const char* key) {
				pushVariable(w, "_root");
				w.push({A::str("keyboard_")});
				pushVariable(w, key);
				w.op(ADD2).op(GET_MEMBER);
			});
			v.push({A::str(")")}).op(ADD2);
		});
		code.defineFunction("switch_controls", {"pos", "key1", "key2", "desc"}, controls);
		A move;
		setRootLine(move, "trick_line", "pos", [](A& v) { pushVariable(v, "name"); });
		setRootLine(move, "trick_hint", "pos", [](A& v) { v.push({A::str("")}); });
		code.defineFunction("switch_move", {"pos", "name"}, move);
		show(fill, "mc_tricklist", true);
		code.defineFunction("create_tricklist", parameters, fill);
		A done; // a line done is struck from the list
		done.push({A::str("_root")}).op(GET_VARIABLE).push({A::str("trick_line")});
		pushVariable(done, "line");
		done.op(ADD2).push({A::str("")}).op(SET_MEMBER);
		code.defineFunction("move_done_tricklist", {"line"}, done);
		for (const auto& f : {std::make_pair("init_chal_tricklist", true), std::make_pair("exit_chal_tricklist", false)})
		{
			A a;
			show(a, "mc_tricklist", f.second);
			code.defineFunction(f.first, {}, a);
		}
	}

	//! The question asked when the skater rides out of the tutorial's area: the game holds still while it is
	//! up; "Leave" ends the tutorial, "Stay" takes the skater back into the area.
	void leaveTutorialPrompt(A& code)
	{
		const auto answer = [](bool leave) {
			A clicked;
			clicked.push({A::str("/mc_hud/mc_leave_tutorial"), A::f64(VISIBLE_PROPERTY), A::f64(0)}).op(SET_PROPERTY);
			clicked.getUrl("FSCommand:freezeGameplay", "false");
			clicked.getUrl("FSCommand:exitTutorial", leave ? "true" : "false");
			return clicked;
		};
		place(clip({{backing(240, 96), nullptr, 0, 0},
		            {labelField("LEAVE_QUESTION", 220, 24, 18, 2, 255, 220, 60), "txt_leave_tutorial", 10, 6},
		            {button("LEAVE", 100, 36, answer(true)), "btn_leave_tutorial", 10, 48},
		            {button("STAY", 100, 36, answer(false)), "btn_stay_in_tutorial", 130, 48}}),
		      "mc_leave_tutorial", 140, 130);
		A display;
		show(display, "mc_leave_tutorial", true);
		display.getUrl("FSCommand:freezeGameplay", "true");
		code.defineFunction("DisplayLeaveTutorial", {}, display);
	}

	//! "Skip" (shown by "show_skip", hidden by "hide_skip") sends "skip"; "?", beside the map button
	//! while the tutorial runs, shows its instructions again ("freezeTut" with "true").
	void tutorialButtons(A& code)
	{
		place(clip({{button("SKIP", 64, 28, "skip", ""), "btn_skip", 0, 0}}), "mc_skip", 284, 8);
		for (const auto& f : {std::make_pair("show_skip", true), std::make_pair("hide_skip", false)})
		{
			A a;
			show(a, "mc_skip", f.second);
			code.defineFunction(f.first, {}, a);
		}
		place(clip({{button("AGAIN", SMALL, SMALL, "freezeTut", "true"), "btn_tutorial", 0, 0}}), "mc_tut_again", 356, 8);
	}

	//! A piece of the park on the map: its box on the ground (park units) and colour.
	struct MapPiece
	{
		float x0, y0, x1, y1;
		uint8_t r, g, b;
	};
	//! The map's scale and the park's corner at its top left (the park's north, +y, up).
	static constexpr float MAP_SCALE = 0.04f;
	static constexpr float MAP_WEST = -2000, MAP_NORTH = 4000;
	static constexpr int MAP_LEFT = 120, MAP_TOP = 40;
	static int mapX(float x) { return MAP_LEFT + int((x - MAP_WEST) * MAP_SCALE); }
	static int mapY(float y) { return MAP_TOP + int((MAP_NORTH - y) * MAP_SCALE); }

	//! The map ("openMap", the map button's tap; "closeMap"): the park from above over the frozen game, a button
	//! at each teleport spot, which sends "teleport" with the spot's object map, and "Close". Opening and
	//! closing freeze and free the game ("freezeMap").
	void mapScreen(A& code)
	{
		// The street with its lanes, the bowl north of it and the pipe's area east of it with its transfer and mega
		// ramp, the plaza, the garden, the sun deck and the water park with its pool and slides in the north-east,
		// as the park has them.
		static const MapPiece PIECES[] = {
			{-2000, -2000, 2000, 2000, 185, 185, 175}, // the street
			{-1000, 2000, 1000, 4000, 40, 80, 220},    // the bowl
			{2000, -1000, 4000, 1000, 185, 185, 175},  // the pipe's floor
			{3650, -1000, 3900, 1000, 40, 80, 220},    // its quarter pipe, rising east
			{3900, -1000, 4000, 1000, 170, 110, 60},   // and the deck behind its lip
			{2000, 610, 2680, 960, 40, 80, 220},       // the transfer's quarter pipe, on its north side
			{2000, 960, 2680, 1000, 170, 110, 60},     // and the deck behind its lip
			{3400, 380, 3580, 500, 200, 80, 40},       // the mega ramp
			{1450, 1200, 1750, 1400, 170, 110, 60},    // the kicker
			{-1250, 600, -1150, 1600, 90, 90, 200},    // the lane's rail
			{1150, 600, 1250, 1600, 120, 120, 110},    // the ledge
			{500, 1800, 800, 2000, 200, 170, 60},      // the manual pad
			{1000, 2000, 2000, 3000, 190, 180, 160},   // the plaza
			{1000, 3000, 2000, 4000, 170, 160, 140},   // the garden
			{2000, 1000, 4000, 2000, 205, 160, 110},   // the sun deck
			{2000, 1000, 2680, 1640, 170, 110, 60},    // its platform behind the transfer's deck
			{2000, 2000, 4000, 4000, 175, 215, 220},   // the water park
			{3100, 2400, 3800, 3700, 60, 160, 230},    // its pool
			{WATER_SLIDE_X - 5, WATER_SLIDES[0].y0, WATER_SLIDE_X + 75, WATER_SLIDES[2].y1, 240, 140, 40}, // its slides
		};
		std::vector<Part> parts = {{box(480, 320, 0, 0, 0, 200), nullptr, 0, 0}};
		for (const MapPiece& p : PIECES)
			parts.push_back({box(mapX(p.x1) - mapX(p.x0), mapY(p.y0) - mapY(p.y1), p.r, p.g, p.b, 255), nullptr, mapX(p.x0),
			                 mapY(p.y1)});
		// The buttons run in their own clips: they close the map through the root's function.
		A close;
		close.push({A::f64(0), A::str("_root")}).op(GET_VARIABLE).push({A::str("closeMap")}).op(CALL_METHOD).op(POP);
		const int SPOT_W = 64, SPOT_H = 22;
		const std::vector<TeleportSpot> spots = teleportSpots();
		std::vector<std::string> names; // the buttons' names ("btn_..." makes a clip a button), until the clip is made
		names.reserve(spots.size());
		for (const TeleportSpot& spot : spots)
		{
			A go = close;
			go.getUrl("FSCommand:teleport", std::string("./") + spot.objectMap);
			names.push_back(std::string("btn_map_") + spot.label);
			parts.push_back({button(mapSpotKey(spot.label), SPOT_W, SPOT_H, go), names.back().c_str(),
			                 mapX(spot.x) - SPOT_W / 2, mapY(spot.y) - SPOT_H / 2});
		}
		parts.push_back({button("CLOSE", 80, 30, close), "btn_map_close", 390, 280});
		place(clip(parts), "mc_map_screen", 0, 0);
		show(code, "mc_map_screen", false);
		// While the tutorial runs, the map button has no icon and opens nothing: the lessons keep the street.
		// The texts under it go while it is up and come back as they were; a combo's total goes for good (the
		// game shows a combo still in flight again when the map closes).
		A open;
		open.push({A::str("_root.inTutorial")}).op(GET_VARIABLE).branchIfTrue("shut");
		setRoot(open, "mapOpen", [](A& v) { v.push({A::boolean(true)}); });
		for (const char* under : UNDER_THE_MAP)
		{
			setRoot(open, std::string("map_kept_") + under, [&](A& v) { pushVisible(v, under); });
			show(open, under, false);
		}
		closeCombo(open);
		show(open, "mc_map_screen", true);
		open.getUrl("FSCommand:freezeMap", "true");
		open.label("shut");
		code.defineFunction("openMap", {}, open);
		A closing;
		pushVariable(closing, "_root.mapOpen");
		closing.op(NOT).branchIfTrue("not_open");
		for (const char* under : UNDER_THE_MAP)
		{
			closing.push({A::str(std::string("mc_hud.") + under), A::f64(VISIBLE_PROPERTY)});
			pushVariable(closing, std::string("_root.map_kept_") + under);
			closing.op(SET_PROPERTY);
		}
		setRoot(closing, "mapOpen", [](A& v) { v.push({A::boolean(false)}); });
		closing.label("not_open");
		show(closing, "mc_map_screen", false);
		closing.getUrl("FSCommand:freezeMap", "false");
		code.defineFunction("closeMap", {}, closing);
	}

	fixtures::SwfWriter& m_movie;
	fixtures::SwfWriter& m_hud;
	uint16_t m_depth;
	uint16_t m_next = FIRST_PANEL_ID;
	std::vector<std::string> m_labels; // keys of the HUD's string table the movie shows
	//! The fields of a label in each clip, by their path below it, with the label's key.
	std::map<uint16_t, std::vector<std::pair<std::string, std::string>>> m_labelledParts;
	//! The fields of a label on the HUD, by their path from the root, with the label's key.
	std::vector<std::pair<std::string, std::string>> m_labelPaths;
};
} // namespace

void addHudMovie(DemoFolder& folder)
{
	// The game measures the stick's touch area in its parent's coordinates: the area sits in "mc_hud", which
	// stays at the screen's origin, and moves itself; the stick drawn where it lies ("mc_stick", whose knob the
	// game moves about its rest place) moves with it.
	fixtures::Avm1Assembler replace;
	for (const char* clip : {"btn_dpad", "mc_stick"})
	{
		centreStick(replace, clip, X_PROPERTY, "VPadCoorX");
		centreStick(replace, clip, Y_PROPERTY, "VPadCoorY");
	}
	fixtures::Avm1Assembler code;
	code.defineFunction("replaceVPad", {}, replace);

	fixtures::SwfWriter stick(8, {}, 30.0, 1);
	stick.placeObject2(movie_parts::placedAt(PAD_CLIP, 1, "mc_pad"));
	stick.placeObject2(movie_parts::placedAt(KNOB_CLIP, 2, "mc_thumb", (STICK - KNOB) / 2, (STICK - KNOB) / 2)).showFrame();

	fixtures::SwfWriter hud(8, {}, 30.0, 1);
	hud.placeObject2(movie_parts::placedAt(STICK_CLIP, 1, "mc_stick", 90 - STICK / 2, 230 - STICK / 2));
	hud.placeObject2(movie_parts::placedAt(AREA_CLIP, 2, "btn_dpad", 90 - STICK / 2, 230 - STICK / 2));
	hud.placeObject2(movie_parts::placedAt(A_CLIP, 3, "mc_btn_a", 410, 250)).placeObject2(movie_parts::placedAt(B_CLIP, 4, "mc_btn_b", 340, 250));
	hud.placeObject2(movie_parts::placedAt(MENU_CLIP, 5, "btn_menu", 440, 8)).placeObject2(movie_parts::placedAt(MAP_CLIP, 6, "btn_map", 400, 8));
	hud.placeObject2(movie_parts::placedAt(KNOB_CLIP, 7, "mc_map", 404, 12)).placeObject2(movie_parts::placedAt(SMALL_CLIP, 8, "btn_start", 224, 8));
	hud.placeObject2(movie_parts::placedAt(GAUGE_CLIP, 9, "mc_bar", 200, 60)).placeObject2(movie_parts::placedAt(GAUGE_CLIP, 10, "mc_left_side", 180, 60));
	hud.placeObject2(movie_parts::placedAt(GAUGE_CLIP, 11, "mc_right_side", 280, 60));

	fixtures::SwfWriter movie(8, {0, 480 * TWIPS, 0, 320 * TWIPS}, 30.0, 1);
	movie.setBackgroundColor(0, 0, 0);
	movie.tag(32, square(STICK_SHAPE, STICK, 255, 255, 255, 64)).tag(32, square(STICK_LIT_SHAPE, STICK, 255, 255, 255, 128));
	movie.tag(32, square(KNOB_SHAPE, KNOB, 255, 255, 255, 200));
	movie.tag(32, square(A_SHAPE, BUTTON, 40, 160, 40, 160)).tag(32, square(A_LIT_SHAPE, BUTTON, 80, 255, 80, 220));
	movie.tag(32, square(B_SHAPE, BUTTON, 160, 40, 40, 160)).tag(32, square(B_LIT_SHAPE, BUTTON, 255, 80, 80, 220));
	movie.tag(32, square(SMALL_SHAPE, SMALL, 200, 200, 200, 160)).tag(32, square(GAUGE_SHAPE, 8, 255, 200, 0));
	movie.tag(32, square(AREA_SHAPE, STICK, 0, 0, 0, 0)); // the touch area is seen through
	movie.defineSprite(AREA_CLIP, CONTROL_FRAMES, control(AREA_SHAPE, AREA_SHAPE));
	movie.defineSprite(PAD_CLIP, CONTROL_FRAMES, control(STICK_SHAPE, STICK_LIT_SHAPE));
	movie.defineSprite(KNOB_CLIP, 1, still(KNOB_SHAPE, 1));
	movie.defineSprite(A_CLIP, CONTROL_FRAMES, control(A_SHAPE, A_LIT_SHAPE));
	movie.defineSprite(B_CLIP, CONTROL_FRAMES, control(B_SHAPE, B_LIT_SHAPE));
	movie.defineSprite(SMALL_CLIP, CONTROL_FRAMES, control(SMALL_SHAPE, SMALL_SHAPE));
	movie.defineSprite(MENU_CLIP, CONTROL_FRAMES, control(SMALL_SHAPE, SMALL_SHAPE, "openIGM"));
	fixtures::Avm1Assembler openMap;
	openMap.push({A::f64(0), A::str("_root")}).op(GET_VARIABLE).push({A::str("openMap")}).op(CALL_METHOD).op(POP);
	movie.defineSprite(MAP_CLIP, CONTROL_FRAMES, control(SMALL_SHAPE, SMALL_SHAPE, &openMap));
	movie.defineSprite(GAUGE_CLIP, uint16_t(GAUGE_FRAMES), still(GAUGE_SHAPE, GAUGE_FRAMES));
	movie.defineSprite(STICK_CLIP, 1, stick);
	TextPanels panels(movie, hud, 12);
	panels.build(code);
	// While the tutorial runs the map button shows no icon (and opens no map), and its "?" button shows.
	for (const auto& f : {std::make_pair("activateTutorial", false), std::make_pair("desactivateTutorial", true)})
	{
		fixtures::Avm1Assembler a;
		show(a, "mc_map", f.second);
		show(a, "mc_tut_again", !f.second);
		a.push({A::str("_root.inTutorial"), A::boolean(!f.second)}).op(SET_VARIABLE);
		code.defineFunction(f.first, {}, a);
	}
	code.op(STOP);
	hud.showFrame();
	movie.defineSprite(HUD_CLIP, 1, hud);
	movie.placeObject2(movie_parts::placedAt(HUD_CLIP, 1, "mc_hud"));
	movie.tag(12, code.block()).showFrame().end();
	folder.add("Tricks.swf", movie.fws());
}

void addHudTexts(fixtures::StringTableWriter& texts, const std::string& language)
{
	static const movie_parts::Label LABELS[] = {
		{"MUSIC", {"Music", "Musique", "Musik", "M\xC3\xBAsica", "Musica", "\xE9\x9F\xB3\xE6\xA5\xBD"}},
		{"REWIND", {"<<", "<<", "<<", "<<", "<<", "<<"}},
		{"PLAY", {"Play", "Lire", "Start", "Tocar", "Play", "\xE5\x86\x8D\xE7\x94\x9F"}},
		{"FORWARD", {">>", ">>", ">>", ">>", ">>", ">>"}},
		{"LIST", {"List", "Liste", "Liste", "Lista", "Lista", "\xE3\x83\xAA\xE3\x82\xB9\xE3\x83\x88"}},
		{"BACK", {"Back", "Retour", "Zur\xC3\xBC" "ck", "Atr\xC3\xA1s", "Indietro", "\xE6\x88\xBB\xE3\x82\x8B"}},
		{"START", {"Start", "Commencer", "Starten", "Empezar", "Inizia", "\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88"}},
		{"DONE", {"done", "r\xC3\xA9ussi", "geschafft", "hecho", "fatto", "\xE6\xB8\x88"}},
		{"DIFF_easy", {"easy", "facile", "leicht", "f\xC3\xA1" "cil", "facile", "\xE3\x81\x8B\xE3\x82\x93\xE3\x81\x9F\xE3\x82\x93"}},
		{"DIFF_med", {"med", "moyen", "mittel", "medio", "medio", "\xE3\x81\xB5\xE3\x81\xA4\xE3\x81\x86"}},
		{"DIFF_hard", {"hard", "difficile", "schwer", "dif\xC3\xAD" "cil", "difficile", "\xE3\x82\x80\xE3\x81\x9A\xE3\x81\x8B\xE3\x81\x97\xE3\x81\x84"}},
		{"DIFF_disabled", {"locked", "verrouill\xC3\xA9", "gesperrt", "bloqueado", "bloccato", "\xE3\x83\xAD\xE3\x83\x83\xE3\x82\xAF"}},
		{"KEYS", {"Keys:", "Touches :", "Tasten:", "Teclas:", "Tasti:", "\xE3\x82\xAD\xE3\x83\xBC\xEF\xBC\x9A"}},
		{"LEAVE_QUESTION", {"Leave the tutorial?", "Quitter le tutoriel ?", "Tutorial verlassen?", "\xC2\xBFSalir del tutorial?", "Uscire dal tutorial?", "\xE3\x83\x81\xE3\x83\xA5\xE3\x83\xBC\xE3\x83\x88\xE3\x83\xAA\xE3\x82\xA2\xE3\x83\xAB\xE3\x82\x92\xE3\x82\x84\xE3\x82\x81\xE3\x82\x8B\xEF\xBC\x9F"}},
		{"LEAVE", {"Leave", "Quitter", "Verlassen", "Salir", "Esci", "\xE3\x82\x84\xE3\x82\x81\xE3\x82\x8B"}},
		{"STAY", {"Stay", "Rester", "Bleiben", "Quedarse", "Resta", "\xE7\xB6\x9A\xE3\x81\x91\xE3\x82\x8B"}},
		{"SKIP", {"Skip", "Passer", "Weiter", "Saltar", "Salta", "\xE3\x82\xB9\xE3\x82\xAD\xE3\x83\x83\xE3\x83\x97"}},
		{"AGAIN", {"?", "?", "?", "?", "?", "?"}},
		{"CLOSE", {"Close", "Fermer", "Schlie\xC3\x9F" "en", "Cerrar", "Chiudi", "\xE9\x96\x89\xE3\x81\x98\xE3\x82\x8B"}},
		{"MAP_STREET", {"Street", "Rue", "Stra\xC3\x9F" "e", "Calle", "Strada", "\xE3\x82\xB9\xE3\x83\x88\xE3\x83\xAA\xE3\x83\xBC\xE3\x83\x88"}},
		{"MAP_KICKER", {"Kicker", "Kicker", "Kicker", "Kicker", "Kicker", "\xE3\x82\xAD\xE3\x83\x83\xE3\x82\xAB\xE3\x83\xBC"}},
		{"MAP_PIPE", {"Pipe", "Pipe", "Pipe", "Pipe", "Pipe", "\xE3\x83\x91\xE3\x82\xA4\xE3\x83\x97"}},
		{"MAP_WATER", {"Water", "Eau", "Wasser", "Agua", "Acqua", "\xE3\x82\xA6\xE3\x82\xA9\xE3\x83\xBC\xE3\x82\xBF\xE3\x83\xBC"}},
		{"SPEAKER_mike", {"Mike", "Mike", "Mike", "Mike", "Mike", "\xE3\x83\x9E\xE3\x82\xA4\xE3\x82\xAF"}},
		{"SPEAKER_sally", {"Sally", "Sally", "Sally", "Sally", "Sally", "\xE3\x82\xB5\xE3\x83\xAA\xE3\x83\xBC"}},
		{"SPEAKER_viz", {"Viz", "Viz", "Viz", "Viz", "Viz", "\xE3\x83\xB4\xE3\x82\xA3\xE3\x82\xBA"}},
		{"SPEAKER_nina", {"Nina", "Nina", "Nina", "Nina", "Nina", "\xE3\x83\x8B\xE3\x83\xBC\xE3\x83\x8A"}},
		{"SPEAKER_misty", {"Misty", "Misty", "Misty", "Misty", "Misty", "\xE3\x83\x9F\xE3\x82\xB9\xE3\x83\x86\xE3\x82\xA3"}},
		{"SPEAKER_sammy", {"Sammy", "Sammy", "Sammy", "Sammy", "Sammy", "\xE3\x82\xB5\xE3\x83\x9F\xE3\x83\xBC"}},
		{"SPEAKER_ryan", {"Ryan", "Ryan", "Ryan", "Ryan", "Ryan", "\xE3\x83\xA9\xE3\x82\xA4\xE3\x82\xA2\xE3\x83\xB3"}},
		{"SPEAKER_jenny", {"Jenny", "Jenny", "Jenny", "Jenny", "Jenny", "\xE3\x82\xB8\xE3\x82\xA7\xE3\x83\x8B\xE3\x83\xBC"}},
		{"SPEAKER_radio", {"Radio", "Radio", "Radio", "Radio", "Radio", "\xE3\x83\xA9\xE3\x82\xB8\xE3\x82\xAA"}},
	};
	movie_parts::addLabels(texts, "HUD", LABELS, language);
}
