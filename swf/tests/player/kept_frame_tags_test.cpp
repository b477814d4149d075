// Frames whose placements, removals and scripts were kept as bytes while loading and are read when first
// played: the same display lists however late and in whatever order the frames are reached, labels found
// before their frames play, and a damaged tag of a late frame reported when its frame is reached.
#include "display/sprite_instance.h"
#include "fixtures/Avm1Assembler.h"
#include "fixtures/SwfWriter.h"
#include "movie_test_support.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using fixtures::Avm1Assembler;
using fixtures::SwfPlace;
using fixtures::SwfWriter;
using movie_test::log_capture;
using swf::smart_ptr;

namespace
{
const int k_frames = 400;
const int k_depths = 7;
const uint16_t k_clip_id = 5;
const uint16_t k_long_sprite_id = 9;
const uint8_t k_trace = 0x26;
const uint8_t k_pop = 0x17;

int placed_depth(int frame)
{
	return 1 + frame % k_depths;
}

//! The depth a frame moves: the one placed four frames before (and so still on the stage).
int moved_depth(int frame)
{
	return 1 + (frame + 3) % k_depths;
}

int placed_x(int frame)
{
	return 20 * frame;
}

int moved_x(int frame)
{
	return 20 * frame + 7;
}

//! Frame scripts of 140 KB: pushes and pops, then trace("frame <n>"). Their tags cross the read-ahead of
//! the compressed body (128 KB) and are longer than a chunk of the kept bytes.
std::vector<uint8_t> long_trace_block(int frame)
{
	Avm1Assembler code;
	for (int i = 0; i < 20000; ++i)
		code.push({Avm1Assembler::str("x")}).op(k_pop);
	code.push({Avm1Assembler::str("frame " + std::to_string(frame))}).op(k_trace);
	return code.block();
}

//! Writes k_frames frames, each labelled "f<n>": the depth placed seven frames before is removed and placed
//! again with a clip named "c<n>", and the depth placed four frames before is moved; every 50th frame also
//! runs a long script.
void write_long_timeline(SwfWriter& timeline)
{
	for (int frame = 0; frame < k_frames; ++frame)
	{
		const std::string name = "c" + std::to_string(frame);
		SwfPlace place;
		place.depth = uint16_t(placed_depth(frame));
		place.characterId = k_clip_id;
		place.name = name.c_str();
		place.hasMatrix = true;
		place.matrix.translateX = placed_x(frame);
		if (frame >= k_depths)
			timeline.removeObject2(place.depth);
		timeline.placeObject2(place).frameLabel("f" + std::to_string(frame));
		if (frame >= 4)
		{
			SwfPlace move;
			move.depth = uint16_t(moved_depth(frame));
			move.move = true;
			move.hasMatrix = true;
			move.matrix.translateX = moved_x(frame);
			timeline.placeObject2(move);
		}
		if (frame % 50 == 0)
			timeline.tag(12, long_trace_block(frame));
		timeline.showFrame();
	}
	timeline.end();
}

//! A compressed movie with the long timeline as its own or, in_sprite, as that of a sprite (id
//! k_long_sprite_id) that its one frame places at depth 1.
const std::vector<uint8_t>& long_timeline(bool in_sprite = false)
{
	static std::vector<uint8_t> files[2];
	std::vector<uint8_t>& file = files[in_sprite];
	if (!file.empty())
		return file;
	SwfWriter clip(6, {}, 12.0, 1);
	clip.showFrame();
	SwfWriter movie(6, {0, 20000, 0, 2000}, 12.0, in_sprite ? 1 : k_frames);
	movie.defineSprite(k_clip_id, 1, clip);
	if (in_sprite)
	{
		SwfWriter timeline(6, {}, 12.0, 0);
		write_long_timeline(timeline);
		SwfPlace place;
		place.characterId = k_long_sprite_id;
		movie.defineSprite(k_long_sprite_id, k_frames, timeline).placeObject2(place).showFrame().end();
	}
	else
		write_long_timeline(movie);
	file = movie.cws();
	return file;
}

//! The stage after playing up to the frame, worked out from how the timeline was written: "<depth>:<name>@<x>"
//! per clip, by depth.
std::vector<std::string> expected_stage(int frame)
{
	std::map<int, std::pair<int, int>> placed; // depth: frame placed, x
	for (int f = 0; f <= frame; ++f)
	{
		placed[placed_depth(f)] = {f, placed_x(f)};
		if (f >= 4)
			placed[moved_depth(f)].second = moved_x(f);
	}
	std::vector<std::string> stage;
	for (const auto& entry : placed)
		stage.push_back(std::to_string(entry.first) + ":c" + std::to_string(entry.second.first) + "@" +
		                std::to_string(entry.second.second));
	return stage;
}

class KeptFrameTags : public ::testing::Test
{
protected:
	void SetUp() override { swf::standard_method_map_init(); }
	void TearDown() override
	{
		m_root = nullptr;
		m_player->clear_heap();
	}

	//! Loads the movie; with every_frame_first, every frame's tags are read before the first frame plays,
	//! as a loader that read them all at load would have them.
	swf::sprite_instance* start(const std::vector<uint8_t>& bytes, bool every_frame_first = false)
	{
		m_root = nullptr;
		m_def = movie_test::load_movie(bytes, m_player.get_ptr());
		if (every_frame_first)
			m_def->get_playlist(m_def->get_frame_count() - 1);
		m_root = m_def->create_instance();
		return static_cast<swf::sprite_instance*>(m_root->get_root_movie());
	}

	//! The clip that plays the long timeline, the root's or the sprite's, every frame read first or not.
	swf::sprite_instance* start_long_timeline(bool in_sprite, bool every_frame_first)
	{
		swf::sprite_instance* movie_clip = start(long_timeline(in_sprite), every_frame_first && !in_sprite);
		if (!in_sprite)
			return movie_clip;
		swf::movie_definition_sub* timeline =
			swf::cast_to<swf::movie_definition_sub>(m_def->get_character_def(k_long_sprite_id));
		if (every_frame_first)
			timeline->get_playlist(k_frames - 1);
		return static_cast<swf::sprite_instance*>(movie_clip->get_display_list().get_character_at_depth(1));
	}

	//! Advances the root until the clip has run the frame (the root's first update runs no new frame).
	void play_to(swf::sprite_instance* clip, int frame)
	{
		for (int updates = 0; updates <= frame + 1 && clip->get_current_frame() < frame; ++updates)
			m_root->advance(1.0f / 12.0f);
	}

	static std::vector<std::string> stage(swf::sprite_instance* clip)
	{
		std::vector<std::string> out;
		const swf::display_list& list = clip->get_display_list();
		for (int i = 0; i < list.size(); ++i)
		{
			const swf::character* c = list.get_character(i);
			out.push_back(std::to_string(c->m_depth) + ":" + c->m_name.c_str() + "@" +
			              std::to_string(int(c->m_matrix->m_[0][2])));
		}
		return out;
	}

	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<swf::movie_def_impl> m_def;
	smart_ptr<swf::root> m_root;
};
} // namespace

TEST_F(KeptFrameTags, FramesPlayedInTurnShowTheTimelineAndRunTheirScripts)
{
	log_capture log;
	swf::sprite_instance* clip = start(long_timeline());
	EXPECT_EQ(m_def->get_loading_frame(), k_frames);
	for (int frame = 0; frame < k_frames; ++frame)
	{
		play_to(clip, frame);
		ASSERT_EQ(clip->get_current_frame(), frame);
		ASSERT_EQ(stage(clip), expected_stage(frame)) << "frame " << frame;
	}
	std::vector<std::string> scripts;
	for (int frame = 0; frame < k_frames; frame += 50)
		scripts.push_back("frame " + std::to_string(frame));
	EXPECT_EQ(log_capture::traced(), scripts);
}

// Gotos forwards read the frames up to the target in one go; gotos backwards undo frames read in earlier
// goes. Each step must leave the stage as it is when every frame was read before playing. A sprite's
// timeline is kept from inside its DefineSprite tag.
TEST_F(KeptFrameTags, FramesReachedByGotosInAnyOrderShowWhatFramesReadAtLoadShow)
{
	const std::vector<int> targets = {3, 217, 150, 399, 42, 43, 0, 398, 7};
	for (const bool in_sprite : {false, true})
	{
		SCOPED_TRACE(in_sprite ? "sprite" : "movie");
		std::vector<std::vector<std::string>> read_first;
		swf::sprite_instance* clip = start_long_timeline(in_sprite, true);
		for (const int target : targets)
		{
			clip->goto_frame(target);
			ASSERT_EQ(clip->get_current_frame(), target);
			read_first.push_back(stage(clip));
		}
		clip = start_long_timeline(in_sprite, false);
		for (size_t step = 0; step < targets.size(); ++step)
		{
			clip->goto_frame(targets[step]);
			EXPECT_EQ(stage(clip), read_first[step]) << "goto " << targets[step];
		}
		EXPECT_EQ(read_first[1], expected_stage(217));
	}
}

TEST_F(KeptFrameTags, LabelsAreFoundBeforeTheirFramesArePlayed)
{
	swf::sprite_instance* clip = start(long_timeline());
	int frame = -1;
	ASSERT_TRUE(m_def->get_labeled_frame("f333", &frame));
	EXPECT_EQ(frame, 333);
	EXPECT_EQ(clip->get_current_frame(), 0);
	ASSERT_TRUE(clip->goto_labeled_frame("F399"));
	EXPECT_EQ(stage(clip), expected_stage(399));
}

TEST_F(KeptFrameTags, ADamagedTagOfALateFrameIsReportedOnceWhenItsFrameIsReached)
{
	// An action that claims more bytes than its block holds, and a clip event whose length disagrees with
	// its code.
	const std::vector<uint8_t> overlong_action = {0x96, 200, 0, 0, 'x', 0, 0x26, 0};
	fixtures::SwfClipEvent load_event;
	load_event.flags = 0x1;
	load_event.code = {0x96, 0x03, 0x00, 0x00, 'x', 0x00, 0x26, 0x00};
	load_event.claimedLength = 5;
	SwfPlace with_events;
	with_events.characterId = k_clip_id;
	with_events.depth = 2;
	with_events.clipActions = SwfWriter::clipActions(6, {load_event});
	struct damage_case
	{
		const char* what;
		SwfWriter& (*write)(SwfWriter&, const std::vector<uint8_t>&, const SwfPlace&);
		const char* logged;
	} const cases[] = {
		{"action block", [](SwfWriter& w, const std::vector<uint8_t>& code, const SwfPlace&) -> SwfWriter& { return w.tag(12, code); },
		 "action 0x96 claims 200 bytes past the end of its block"},
		{"clip events", [](SwfWriter& w, const std::vector<uint8_t>&, const SwfPlace& p) -> SwfWriter& { return w.placeObject2(p); },
		 "event_length = 5, but read 8"},
	};
	for (const damage_case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SwfWriter clip_timeline(6, {}, 12.0, 1);
		clip_timeline.showFrame();
		SwfWriter movie(6, {0, 2000, 0, 2000}, 12.0, 10);
		movie.defineSprite(k_clip_id, 1, clip_timeline);
		for (int frame = 0; frame < 10; ++frame)
		{
			if (frame == 7)
				c.write(movie, overlong_action, with_events).frameLabel("seven");
			movie.tag(12, Avm1Assembler().push({Avm1Assembler::str("frame " + std::to_string(frame))}).op(k_trace).block());
			movie.showFrame();
		}
		log_capture log;
		swf::sprite_instance* clip = start(movie.end().fws());
		int labelled = -1;
		EXPECT_TRUE(m_def->get_labeled_frame("seven", &labelled));
		EXPECT_EQ(labelled, 7);
		play_to(clip, 6);
		EXPECT_FALSE(log.contains(c.logged)) << "frame 7 is not reached yet";
		play_to(clip, 8);
		EXPECT_TRUE(log.contains(c.logged));
		const std::vector<std::string> lines = log_capture::traced();
		EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 8"), lines.end()) << "the frames after it play";
		clip->goto_frame(2);
		clip->goto_frame(9);
		EXPECT_EQ(std::count_if(log_capture::lines().begin(), log_capture::lines().end(),
		                        [&](const std::string& line) { return line.find(c.logged) != std::string::npos; }),
		          1);
	}
}
