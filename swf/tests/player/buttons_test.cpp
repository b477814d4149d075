// Buttons: DefineButton and DefineButton2 read from a movie, their state machine, and the condition
// actions that mouse transitions and key presses run; hostile action offsets and sizes; the transition
// sounds of DefineButtonSound.
#include "avm/event_id.h"
#include "display/button_character_instance.h"
#include "display/sprite_instance.h"
#include "fixtures/Avm1Assembler.h"
#include "fixtures/SwfWriter.h"
#include "movie_test_support.h"
#include "player/button_character_def.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixtures::Avm1Assembler;
using fixtures::SwfButtonSound;
using fixtures::SwfSoundInfo;
using fixtures::SwfPlace;
using fixtures::SwfWriter;
using swf::event_id;
using swf::smart_ptr;

namespace
{
std::vector<uint8_t> trace_block(const std::string& text)
{
	return Avm1Assembler().push({Avm1Assembler::str(text)}).op(0x26).block();
}

//! One record (all states, character 9 which the movie does not define), an empty matrix and, for
//! DefineButton2, an empty colour transform; then the list's closing byte.
std::vector<uint8_t> records(bool with_cxform)
{
	// 0x0F shows the record in all four states; then come character 9 and depth 1, low byte first,
	// and a one-byte matrix. The list is 8 bytes long with the colour transform and 7 without.
	std::vector<uint8_t> out = {0x0F, 9, 0, 1, 0, 0x00};
	if (with_cxform)
		out.push_back(0x00);
	out.push_back(0x00);
	return out;
}

//! DefineButton2 id 5 with one condition action; offset < 0 writes the correct offset.
std::vector<uint8_t> define_button_2(uint16_t conditions, const std::string& text, int offset = -1, int size = 0)
{
	// The offset counts from its own two bytes to the first action, so the correct value is 2 + 8
	// = 10. size is the distance from one action to the next, and 0 marks the last. Other values
	// give a damaged tag around intact records and code.
	std::vector<uint8_t> body = {5, 0, 0};
	const std::vector<uint8_t> recs = records(true);
	const int real_offset = 2 + int(recs.size());
	const int o = offset < 0 ? real_offset : offset;
	body.push_back(uint8_t(o & 0xFF));
	body.push_back(uint8_t(o >> 8));
	body.insert(body.end(), recs.begin(), recs.end());
	body.push_back(uint8_t(size & 0xFF));
	body.push_back(uint8_t(size >> 8));
	// The low nine bits are mouse transitions and the upper seven a key code: 0x0008 | (13 << 9)
	// is 0x1A08, release or key 13.
	body.push_back(uint8_t(conditions & 0xFF));
	body.push_back(uint8_t(conditions >> 8));
	const std::vector<uint8_t> code = trace_block(text);
	body.insert(body.end(), code.begin(), code.end());
	return body;
}

// DefineButton has no flags, offset or condition words: the actions follow the records directly,
// and the records carry no colour transform.
std::vector<uint8_t> define_button(const std::string& text)
{
	std::vector<uint8_t> body = {5, 0};
	const std::vector<uint8_t> recs = records(false);
	body.insert(body.end(), recs.begin(), recs.end());
	const std::vector<uint8_t> code = trace_block(text);
	body.insert(body.end(), code.begin(), code.end());
	return body;
}

class Buttons : public ::testing::Test
{
protected:
	void SetUp() override { swf::standard_method_map_init(); }
	//! A clip and its script environment reference each other: the player's teardown cuts such cycles.
	void TearDown() override
	{
		m_root = nullptr;
		m_player->clear_heap();
	}

	swf::button_character_instance* place(uint16_t tag, const std::vector<uint8_t>& body)
	{
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
		return place(movie.tag(tag, body));
	}

	//! Places character 5 of the movie's tags so far and plays the first frame.
	swf::button_character_instance* place(SwfWriter& movie)
	{
		SwfPlace p;
		p.characterId = 5;
		p.depth = 1;
		movie.placeObject2(p).showFrame().end();
		// Replaces the movie and root of an earlier call, so a button returned before is not to be
		// used afterwards. The player is the same for both.
		m_def = movie_test::load_movie(movie.fws(), m_player.get_ptr());
		m_root = m_def->create_instance();
		m_root->advance(0.1f);
		swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(m_root->get_root_movie());
		// The cast is unchecked: depth 1 holds character 5, which the tests define as a button. A
		// null pointer stays null through it, so they can assert on the result.
		return static_cast<swf::button_character_instance*>(clip->get_display_list().get_character_at_depth(1));
	}

	int fired() const
	{
		// Matches whole lines, so other log output does not count. The result is a running total
		// over the current capture, and the expected values in the tests are totals as well.
		int n = 0;
		for (const std::string& line : movie_test::log_capture::lines())
			n += line == "fired\n";
		return n;
	}

	swf::button_character_def* button_definition() const
	{
		return static_cast<swf::button_character_def*>(m_def->get_character_def(5));
	}

	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<swf::movie_def_impl> m_def;
	smart_ptr<swf::root> m_root;
};

TEST_F(Buttons, AKeyConditionFiresOnReleaseAndOnItsKey)
{
	swf::button_character_instance* button = place(34, define_button_2(0x0008 | (13 << 9), "fired"));
	ASSERT_NE(button, nullptr);
	EXPECT_TRUE(button->has_keypress_event());
	movie_test::log_capture capture;
	// One action has two independent triggers here. fired_after is the running total: release
	// brings 1 and key 13 brings 2, while key 65 and the press leave it there.
	struct
	{
		event_id e;
		int fired_after;
	} const steps[] = {{event_id(event_id::ROLL_OVER), 0}, {event_id(event_id::RELEASE), 1},
		{event_id(event_id::KEY_PRESS, 13), 2}, {event_id(event_id::KEY_PRESS, 65), 2}, {event_id(event_id::PRESS), 2}};
	for (const auto& step : steps)
	{
		button->on_event(step.e);
		EXPECT_EQ(fired(), step.fired_after) << "event " << int(step.e.m_id);
	}
}

TEST_F(Buttons, APrintableKeyCodeIsItsOwnKeyAndCodeSevenMatchesNothing)
{
	swf::button_character_instance* button = place(34, define_button_2(65 << 9, "fired"));
	ASSERT_NE(button, nullptr);
	movie_test::log_capture capture;
	button->on_event(event_id(event_id::KEY_PRESS, 65));
	EXPECT_EQ(fired(), 1);

	// The second button shares the capture, so the total stays at 1 if none of the 127 non-zero
	// codes that fit in seven bits runs its action.
	swf::button_character_instance* seven = place(34, define_button_2(7 << 9, "fired"));
	ASSERT_NE(seven, nullptr);
	for (int key = 1; key < 128; ++key)
		seven->on_event(event_id(event_id::KEY_PRESS, uint8_t(key)));
	EXPECT_EQ(fired(), 1);
}

TEST_F(Buttons, DefineButtonRunsItsActionOnReleaseOnly)
{
	swf::button_character_instance* button = place(7, define_button("fired"));
	ASSERT_NE(button, nullptr);
	movie_test::log_capture capture;
	// DefineButton carries no conditions, so six other mouse events are sent first to show that
	// they run nothing; only then does release bring the count to 1.
	for (event_id::id_code e : {event_id::PRESS, event_id::ROLL_OVER, event_id::ROLL_OUT, event_id::DRAG_OUT,
		     event_id::DRAG_OVER, event_id::RELEASE_OUTSIDE})
		button->on_event(event_id(e));
	EXPECT_EQ(fired(), 0);
	button->on_event(event_id(event_id::RELEASE));
	EXPECT_EQ(fired(), 1);
}

TEST_F(Buttons, StatesFollowTheMouseEvents)
{
	swf::button_character_instance* button = place(7, define_button("x"));
	ASSERT_NE(button, nullptr);
	// State 0 is up, 1 down and 2 over. The state follows from the latest event alone: release
	// right after a roll out still gives 2, and dragging out while pressed gives 2, not 0.
	struct
	{
		event_id::id_code e;
		int state;
	} const steps[] = {{event_id::ROLL_OVER, 2}, {event_id::PRESS, 1}, {event_id::DRAG_OUT, 2},
		{event_id::DRAG_OVER, 1}, {event_id::RELEASE_OUTSIDE, 0}, {event_id::ROLL_OUT, 0}, {event_id::RELEASE, 2}};
	for (const auto& step : steps)
	{
		button->on_event(event_id(step.e));
		EXPECT_EQ(button->get_button_state(), step.state) << int(step.e);
	}
}

TEST_F(Buttons, HostileActionOffsetsAndSizesAreRefusedWithALogLine)
{
	movie_test::log_capture capture;
	// The tag is far shorter than 4000 bytes, so no action is read and the release below runs
	// nothing; the button itself is still made and placed.
	swf::button_character_instance* far = place(34, define_button_2(0x0008, "fired", 4000));
	ASSERT_NE(far, nullptr);
	EXPECT_TRUE(capture.contains("action offset 4000 lies outside the tag"));
	far->on_event(event_id(event_id::RELEASE));
	EXPECT_EQ(fired(), 0);

	// An action's size has to cover its own two size bytes and two condition bytes. A step of 2
	// would land on the conditions and take them for the next action's size.
	swf::button_character_instance* looping = place(34, define_button_2(0x0008, "fired", -1, 2));
	ASSERT_NE(looping, nullptr);
	EXPECT_TRUE(capture.contains("condition action size 2 lies outside the tag"));
	looping->on_event(event_id(event_id::RELEASE));
	EXPECT_EQ(fired(), 1) << "the action read before the bad size stays";
}

//! DefineButton (7) id with one record, in every state, naming character named; no actions.
std::vector<uint8_t> button_naming(uint8_t id, uint8_t named)
{
	// The ids take one byte each with a zero high byte. The last three bytes are the empty matrix,
	// the end of the records and the end of the empty action list.
	return {id, 0, 0x0F, named, 0, 1, 0, 0x00, 0x00, 0x00};
}

TEST_F(Buttons, ARecordNamingAnEnclosingButtonIsLeftEmpty)
{
	// In the second case 5 names 6 and 6 names 5, yet one refusal is expected: leaving out one
	// link already breaks the loop. In the third, 6 names the undefined character 9, which closes
	// no loop and logs no such line.
	struct
	{
		const char* name;
		std::vector<std::vector<uint8_t>> buttons;
		int refused;
	} const cases[] = {
		{"itself", {button_naming(5, 5)}, 1},
		{"through another button", {button_naming(5, 6), button_naming(6, 5)}, 1},
		{"a nested button, no loop", {button_naming(5, 6), button_naming(6, 9)}, 0},
	};
	for (const auto& c : cases)
	{
		movie_test::log_capture capture;
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
		for (const std::vector<uint8_t>& body : c.buttons)
			movie.tag(7, body);
		swf::button_character_instance* button = place(movie);
		ASSERT_NE(button, nullptr) << c.name;
		int refused = 0;
		for (const std::string& line : movie_test::log_capture::lines())
			refused += line.find("encloses the button") != std::string::npos;
		EXPECT_EQ(refused, c.refused) << c.name;
	}
}
TEST_F(Buttons, ARecordKeepsItsFilterListAndBlendModeAndTheRecordAfterItIsReadInStep)
{
	// Button 5, no actions: a record with a blur (2 by 3, two passes) and blend mode 3, then a plain one.
	const std::vector<uint8_t> body = {5, 0, 0, 0, 0,
		0x3F, 9, 0, 1, 0, 0x00, 0x00, 1, 1, 0, 0, 2, 0, 0, 0, 3, 0, 0x10, 3,
		0x01, 9, 0, 2, 0, 0x00, 0x00,
		0x00};
	// Flags 0x3F are the four states plus 0x10 for filters and 0x20 for a blend mode. Blur sizes
	// are 16.16 fixed point, so the bytes 0, 0, 2, 0 are 2.0, and the passes sit above the low
	// three bits: 0x10 >> 3 is 2. The action offset of 0 means none.
	ASSERT_NE(place(34, body), nullptr);
	const swf::array<swf::button_record>& recs = button_definition()->m_button_records;
	ASSERT_EQ(recs.size(), 2);
	ASSERT_EQ(recs[0].m_filters.m_filters.size(), 1);
	const swf::filter& blur = recs[0].m_filters.m_filters[0];
	EXPECT_EQ(blur.m_id, swf::filter::BLUR);
	EXPECT_EQ(blur.blur_x, 2.0f);
	EXPECT_EQ(blur.blur_y, 3.0f);
	EXPECT_EQ(blur.passes, 2);
	EXPECT_EQ(recs[0].m_blend_mode, 3);
	// Layer 2 shows that the filter and blend bytes were consumed exactly; one byte too many or
	// too few would shift this record.
	EXPECT_EQ(recs[1].m_button_layer, 2);
	EXPECT_TRUE(recs[1].m_up && !recs[1].m_over);
	EXPECT_EQ(recs[1].m_filters.m_filters.size(), 0) << "empty without the flag";
}

//! Two sounds (ids 4 and 6) and button 5; sound_create numbers them 41 and 42.
SwfWriter movie_with_sounds()
{
	// Returned without its end tag, so that a test can add DefineButtonSound tags before place()
	// closes the movie. Sounds and button come first because those tags refer to them by id.
	SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 1);
	movie.defineSound(4, 3, 1, false, false, 4, {1, 2, 3, 4}).defineSound(6, 3, 1, false, false, 2, {5, 6});
	movie.tag(34, define_button_2(0x0008, "fired"));
	return movie;
}

// An id of 0 means no sound for that transition, and loops of -1 leaves the loop count out.
SwfButtonSound sound(uint16_t id, bool stop, int loops)
{
	SwfButtonSound entry;
	entry.soundId = id;
	entry.info.stop = stop;
	entry.info.loops = loops;
	return entry;
}

TEST_F(Buttons, TransitionSoundsPlayOrStopOnRollOutRollOverPressAndRelease)
{
	// Installed before the movie is loaded, since the sounds get their sample numbers at load.
	movie_test::recording_sound_handler sounds;
	SwfWriter movie = movie_with_sounds();
	// Roll out plays 4 twice over, roll over stops 6, press has none, release plays 4 (no loop count: 0).
	movie.defineButtonSound(5, {sound(4, false, 2), sound(6, true, -1), sound(0, false, -1), sound(4, false, -1)});
	swf::button_character_instance* button = place(movie);
	ASSERT_NE(button, nullptr);
	movie_test::log_capture capture;
	// The four entries stand for roll out, roll over, press and release, in that order.
	// calls_after is the whole history: the drag events and the release outside add nothing, and
	// the last roll out adds sample 41 with 2 loops.
	struct
	{
		event_id::id_code e;
		std::vector<std::string> calls_after;
	} const steps[] = {
		{event_id::ROLL_OVER, {"stop 42"}},
		{event_id::PRESS, {"stop 42"}},
		{event_id::RELEASE, {"stop 42", "play 41 0"}},
		{event_id::PRESS, {"stop 42", "play 41 0"}},
		{event_id::DRAG_OUT, {"stop 42", "play 41 0"}},
		{event_id::DRAG_OVER, {"stop 42", "play 41 0"}},
		{event_id::RELEASE_OUTSIDE, {"stop 42", "play 41 0"}},
		{event_id::ROLL_OUT, {"stop 42", "play 41 0", "play 41 2"}},
	};
	for (const auto& step : steps)
	{
		button->on_event(event_id(step.e));
		EXPECT_EQ(sounds.calls, step.calls_after) << int(step.e);
	}
	EXPECT_EQ(fired(), 1) << "the release action still runs";
}

TEST_F(Buttons, SoundsOfUndefinedSamplesOrWithoutABackEndPlayNothing)
{
	SwfWriter movie = movie_with_sounds();
	movie.defineButtonSound(5, {sound(4, false, 1), sound(9, false, 1), sound(4, false, 1), sound(4, false, 1)});
	{
		movie_test::recording_sound_handler sounds;
		swf::button_character_instance* button = place(movie);
		ASSERT_NE(button, nullptr);
		button->on_event(event_id(event_id::ROLL_OVER)); // sound 9 is not in the movie
		EXPECT_TRUE(sounds.calls.empty());
	}
	// Removed back end: the definition's sample ids stay, nothing is asked of anyone.
	swf::button_character_instance* button = place(movie);
	ASSERT_NE(button, nullptr);
	button->on_event(event_id(event_id::ROLL_OUT));
	EXPECT_EQ(button->get_button_state(), 0);
}

TEST_F(Buttons, ButtonSoundRecordsAreReadWhole)
{
	movie_test::recording_sound_handler sounds;
	SwfWriter movie = movie_with_sounds();
	// In point, out point, loop count and envelope are each optional. With all of them present, a
	// wrong length for one would upset the entries after it, which are checked at the end.
	SwfButtonSound full = sound(6, false, 3);
	full.info.noMultiple = true;
	full.info.inPoint = 100;
	full.info.outPoint = 900;
	full.info.envelope = {{10, 1, 2}, {20, 3, 4}};
	movie.defineButtonSound(5, {full, sound(0, false, -1), sound(4, true, -1), sound(0, false, -1)});
	ASSERT_NE(place(movie), nullptr);
	const swf::button_character_def* def = button_definition();
	ASSERT_EQ(def->m_sound.size(), 4);
	const swf::button_character_def::sound_info& info = def->m_sound[0].m_sound_style;
	EXPECT_EQ(def->m_sound[0].m_sound_id, 6);
	EXPECT_TRUE(info.m_no_multiple && info.m_has_in_point && info.m_has_out_point && info.m_has_loops);
	EXPECT_EQ(info.m_in_point, 100u);
	EXPECT_EQ(info.m_out_point, 900u);
	EXPECT_EQ(info.m_loop_count, 3);
	ASSERT_EQ(info.m_envelopes.size(), 2);
	EXPECT_EQ(info.m_envelopes[1].m_sample_pos44, 20u);
	EXPECT_EQ(info.m_envelopes[1].m_level0, 3);
	EXPECT_EQ(info.m_envelopes[1].m_level1, 4);
	EXPECT_EQ(def->m_sound[1].m_sound_id, 0);
	EXPECT_TRUE(def->m_sound[2].m_sound_style.m_stop_playback);
}

TEST_F(Buttons, HostileButtonSoundTagsAreRefusedWithALogLine)
{
	movie_test::recording_sound_handler sounds;
	movie_test::log_capture capture;
	SwfWriter movie = movie_with_sounds();
	// An envelope claiming 255 points in a tag that holds one: the one is read, nothing past the tag.
	SwfButtonSound liar = sound(4, false, 1);
	liar.info.envelope = {{7, 8, 9}};
	liar.info.envelopeCount = 255;
	movie.defineButtonSound(5, {liar});
	movie.defineButtonSound(4, {sound(4, false, 1)}); // a sound, not a button
	movie.defineButtonSound(77, {sound(4, false, 1)}); // nothing at all
	ASSERT_NE(place(movie), nullptr) << "the tags after them are read";
	EXPECT_TRUE(capture.contains("the envelope of sound 0 runs past the end of the tag"));
	EXPECT_TRUE(capture.contains("character 4 is not a button"));
	EXPECT_TRUE(capture.contains("character 77 is not a button"));
	const swf::button_character_def* def = button_definition();
	// The list has its four entries even though the tag ended within the first; the second still
	// has id 0 and so names no sound.
	ASSERT_EQ(def->m_sound.size(), 4);
	ASSERT_EQ(def->m_sound[0].m_sound_style.m_envelopes.size(), 1);
	EXPECT_EQ(def->m_sound[0].m_sound_style.m_envelopes[0].m_sample_pos44, 7u);
	EXPECT_EQ(def->m_sound[1].m_sound_id, 0);
}
} // namespace
