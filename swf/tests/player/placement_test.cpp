// Placement tags played forward and in reverse on a recording timeline, their records and their depth ids.
#include "movie_test_support.h"

#include "display/effect.h"
#include "player/place_object_2.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

using fixtures::SwfMatrix;
using fixtures::SwfPlace;
using fixtures::SwfWriter;
using movie_test::load_movie;
using movie_test::log_capture;
using movie_test::recording_character;

namespace
{
SwfMatrix translated(int x, int y)
{
	SwfMatrix m;
	m.translateX = x;
	m.translateY = y;
	return m;
}

SwfPlace add_at(uint16_t depth, int id, int x)
{
	SwfPlace p;
	p.depth = depth;
	p.characterId = id;
	p.hasMatrix = true;
	p.matrix = translated(x, 0);
	return p;
}

SwfPlace move_at(uint16_t depth, int x, int ratio)
{
	SwfPlace p;
	p.depth = depth;
	p.move = true;
	p.hasMatrix = true;
	p.matrix = translated(x, 0);
	p.ratio = ratio;
	p.clipDepth = 9;
	return p;
}
} // namespace

TEST(Placement, FramesForwardThenInReverse)
{
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 4);
	SwfPlace replace = add_at(4, 8, 300);
	replace.move = true;
	writer.placeObject(9, 2, translated(100, 0))
		.placeObject2(add_at(4, 7, 200))
		.showFrame()
		.placeObject2(move_at(4, 250, 65535))
		.showFrame()
		.placeObject2(replace)
		.removeObject(9, 2)
		.showFrame()
		.removeObject2(4)
		.showFrame()
		.end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	recording_character timeline(movie.get_ptr());
	for (int frame = 0; frame < 4; ++frame)
		timeline.run_frame(frame, false);
	EXPECT_EQ(timeline.m_calls, (std::vector<std::string>{
	                                "add id=9 name= depth=2 replace=0 tx=100 ty=0 ratio=0.000000 clip=0",
	                                "add id=7 name= depth=4 replace=1 tx=200 ty=0 ratio=0.000000 clip=0",
	                                "move depth=4 nocx tx=250 ty=0 noeffect ratio=1.000000 clip=9",
	                                "replace id=8 name= depth=4 tx=300 ty=0",
	                                "remove depth=2 id=9",
	                                "remove depth=4 id=-1",
	                            }));

	timeline.m_calls.clear();
	for (int frame = 3; frame >= 1; --frame)
		timeline.run_frame(frame, true);
	EXPECT_EQ(timeline.m_calls, (std::vector<std::string>{
	                                // frame 3: the removal puts back the replace of frame 2
	                                "replace id=8 name= depth=4 tx=300 ty=0",
	                                // frame 2, last tag first: the PlaceObject of character 9, then the
	                                // replace's predecessor, the add of frame 0
	                                "add id=9 name= depth=2 replace=0 tx=100 ty=0 ratio=0.000000 clip=0",
	                                "add id=7 name= depth=4 replace=1 tx=200 ty=0 ratio=0.000000 clip=0",
	                                // frame 1: the move goes back to the add's matrix, keeping its ratio
	                                "move depth=4 tx=200 ty=0 ratio=1.000000 clip=9",
	                            }));
}

TEST(Placement, ReverseWithoutAnEarlierTagLogsAndChangesNothing)
{
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 2);
	SwfPlace replace = add_at(3, 7, 0);
	replace.move = true;
	writer.showFrame().placeObject2(replace).removeObject2(5).placeObject2(move_at(6, 10, 0)).showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	recording_character timeline(movie.get_ptr());
	log_capture log;
	timeline.run_frame(1, true);
	EXPECT_TRUE(log.contains("reverse REMOVE can't find previous replace or add tag(1, 5)"));
	EXPECT_TRUE(log.contains("reverse REPLACE can't find previous replace or add tag(1, 3)"));
	// A move with nothing placed before at its depth goes back to the identity transforms.
	EXPECT_EQ(timeline.m_calls, (std::vector<std::string>{"move depth=6 tx=0 ty=0 ratio=0.000000 clip=9"}));
}

TEST(Placement, RecordsAndDepthIds)
{
	SwfPlace move_only;
	move_only.depth = 5;
	move_only.move = true;
	SwfPlace named = add_at(2, 3, 0);
	named.hasMatrix = false;
	named.name = "hero";
	named.blendMode = 3;
	fixtures::ByteWriter filters;
	filters.u8(2).u8(3).zeros(27);                       // a bevel, read and dropped
	filters.u8(1).u32le(0x10000).u32le(0x20000).u8(0x08); // a blur of 1 x 2, one pass
	named.filterList = filters.take();
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	writer.placeObject(9, 2, translated(0, 0)).placeObject2(move_only).placeObject2(named, 70).end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	const swf::array<swf::execute_tag*>& tags = *movie->get_playlist(0);
	ASSERT_EQ(tags.size(), 3);
	EXPECT_EQ(tags[0]->get_depth_id_of_replace_or_add_tag(), (2 << 16) | 9);
	EXPECT_EQ(tags[1]->get_depth_id_of_replace_or_add_tag(), -1);
	EXPECT_EQ(tags[2]->get_depth_id_of_replace_or_add_tag(), (2 << 16) | 0xFFFF);

	const swf::place_object_2* place = static_cast<swf::place_object_2*>(tags[0]);
	ASSERT_NE(place->get_cxform(), nullptr); // PlaceObject without a colour transform: the identity
	EXPECT_EQ(place->get_name(), nullptr);
	const swf::place_object_2* move = static_cast<swf::place_object_2*>(tags[1]);
	EXPECT_EQ(move->get_matrix(), nullptr);
	EXPECT_EQ(move->get_cxform(), nullptr);
	EXPECT_EQ(move->get_effect(), nullptr);
	const swf::place_object_2* placed3 = static_cast<swf::place_object_2*>(tags[2]);
	ASSERT_NE(placed3->get_name(), nullptr);
	EXPECT_EQ(*placed3->get_name(), "hero");
	ASSERT_NE(placed3->get_effect(), nullptr);
	EXPECT_EQ(placed3->get_effect()->m_blend_mode, 3);
	ASSERT_EQ(placed3->get_effect()->m_filters.size(), 1);
	EXPECT_EQ(placed3->get_effect()->m_filters[0].m_id, swf::filter::BLUR);
	EXPECT_EQ(placed3->get_effect()->m_filters[0].blur_x, 1.0f);
	EXPECT_EQ(placed3->get_effect()->m_filters[0].blur_y, 2.0f);
	EXPECT_EQ(placed3->get_effect()->m_filters[0].passes, 1);
	// The second PlaceObject2 at depth 2 records the PlaceObject's transforms as its previous ones.
	EXPECT_EQ(placed3->get_previous_matrix(), place->get_matrix());
	EXPECT_EQ(placed3->get_previous_cxform(), place->get_cxform());
}

TEST(Placement, BackgroundColourTakesTheTargetsAlpha)
{
	swf::smart_ptr<swf::movie_def_impl> movie =
		load_movie(SwfWriter(8, {0, 2000, 0, 2000}, 12.0, 1).setBackgroundColor(1, 2, 3).end().fws());
	recording_character timeline(movie.get_ptr());
	timeline.m_background_alpha = 0.5f;
	timeline.run_frame(0, false);
	EXPECT_EQ(timeline.m_calls, (std::vector<std::string>{"background 1,2,3,128"}));
}

TEST(Placement, ClipActionsAreCheckedAgainstTheirLengths)
{
	// Version 6: uint16 reserved, uint32 all-events; per record uint32 flags, uint32 length, [key], code.
	auto clip_actions = [](uint32_t flags, uint32_t length, std::vector<uint8_t> code) {
		fixtures::ByteWriter out;
		out.u16le(0).u32le(flags).u32le(flags).u32le(length);
		if (flags & 0x20000)
			out.u8(65);
		out.bytes(code).u32le(0);
		return out.take();
	};
	const std::vector<uint8_t> code = {0x96, 0x02, 0x00, 0x08, 0x00, 0x00}; // push, end
	struct actions_case
	{
		uint32_t flags;
		uint32_t length;
		const char* log_part; // null: nothing logged
	};
	for (const actions_case& c : {actions_case{0x20001, 7, nullptr}, actions_case{0x1, 7, "event_length = 7, but read 6"},
	                              actions_case{0x80001, 6, "unknown event type received, flags = 0x80001"}})
	{
		SwfPlace p = add_at(1, 2, 0);
		p.clipActions = clip_actions(c.flags, c.length, code);
		log_capture log;
		swf::smart_ptr<swf::movie_def_impl> movie =
			load_movie(SwfWriter(6, {0, 2000, 0, 2000}, 12.0, 1).placeObject2(p).end().fws());
		EXPECT_EQ(movie->get_playlist(0)->size(), 1);
		if (c.log_part == nullptr)
			EXPECT_TRUE(log.lines().empty()) << log.lines().front();
		else
			EXPECT_TRUE(log.contains(c.log_part)) << c.flags;
	}
}
