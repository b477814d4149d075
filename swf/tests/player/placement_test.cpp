// Placement tags played forward and in reverse on a recording timeline, their records and their depth ids.
#include "movie_test_support.h"

#include "display/effect.h"
#include "avm/as_s_function.h"
#include "display/sprite_instance.h"
#include "player/place_object_2.h"
#include "player/root.h"
#include "player/swf_event.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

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
	EXPECT_STREQ(placed3->get_name(), "hero");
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

TEST(Placement, AFilterListReadsEveryEntryItCountsAndPastItsRecordTheStreamGivesZeros)
{
	// The list is trusted: entries past the record are read from the zeros past the tag's end, each a drop
	// shadow (id 0) of nothing.
	struct filters_case
	{
		const char* what;
		std::vector<uint8_t> list;
		std::vector<int> ids;
	};
	fixtures::ByteWriter blur_only;
	blur_only.u8(4).u8(1).u32le(0x10000).u32le(0x20000).u8(0x08);
	fixtures::ByteWriter huge_matrix;
	huge_matrix.u8(3).u8(5).u8(255).u8(255).u8(1).u32le(0x10000).u32le(0x20000).u8(0x08);
	const int shadow = swf::filter::DROP_SHADOW;
	const filters_case cases[] = {
		{"a count of four with one blur", blur_only.take(), {swf::filter::BLUR, shadow, shadow, shadow}},
		{"a convolution claiming 255 x 255 values", huge_matrix.take(), {shadow, shadow}},
	};
	for (const filters_case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SwfPlace p = add_at(2, 3, 0);
		p.filterList = c.list;
		SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
		writer.placeObject2(p, 70).end();
		swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
		ASSERT_EQ(movie->get_playlist(0)->size(), 1);
		const swf::place_object_2* place = static_cast<swf::place_object_2*>((*movie->get_playlist(0))[0]);
		ASSERT_NE(place->get_effect(), nullptr);
		std::vector<int> ids;
		for (int i = 0; i < place->get_effect()->m_filters.size(); ++i)
		{
			const swf::filter& f = place->get_effect()->m_filters[i];
			ids.push_back(f.m_id);
			if (f.m_id == shadow)
			{
				EXPECT_EQ(f.drop_shadow_color.m_a, 0) << i;
				EXPECT_EQ(f.distance, 0.0f) << i;
				EXPECT_EQ(f.blur_x, 0.0f) << i;
			}
		}
		EXPECT_EQ(ids, c.ids);
	}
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

namespace
{
//! push "x"; trace; end
const std::vector<uint8_t> k_handler_code = {0x96, 0x03, 0x00, 0x00, 'x', 0x00, 0x26, 0x00};

fixtures::SwfClipEvent clip_event(uint32_t flags, int64_t claimed_length = -1)
{
	fixtures::SwfClipEvent e;
	e.flags = flags;
	e.keyCode = 65;
	e.code = k_handler_code;
	e.claimedLength = claimed_length;
	return e;
}

//! The handlers of a movie's first place tag as "name" or "name:key", in order.
std::vector<std::string> handler_names(swf::movie_def_impl* movie)
{
	std::vector<std::string> names;
	const swf::place_object_2* place = static_cast<swf::place_object_2*>((*movie->get_playlist(0))[0]);
	for (int i = 0; place->get_handlers() != nullptr && i < place->get_handlers()->size(); ++i)
	{
		const swf::swf_event* e = (*place->get_handlers())[i];
		names.push_back(std::string(e->m_event.get_function_name().c_str()) +
		                (e->m_event.m_key_code ? ":" + std::to_string(e->m_event.m_key_code) : ""));
	}
	return names;
}

swf::smart_ptr<swf::movie_def_impl> movie_with_clip_actions(uint8_t version, const std::vector<uint8_t>& clip_actions)
{
	SwfPlace p = add_at(1, 2, 0);
	p.clipActions = clip_actions;
	// A second place tag shows that the stream is back at the right place after the clip actions.
	return load_movie(SwfWriter(version, {0, 2000, 0, 2000}, 12.0, 1).placeObject2(p).placeObject2(add_at(2, 3, 0)).end().fws());
}
} // namespace

TEST(Placement, ClipActionsMakeOneHandlerPerEventFlag)
{
	using Events = std::vector<fixtures::SwfClipEvent>;
	struct actions_case
	{
		uint8_t version;
		Events events;
		std::vector<std::string> handlers;
		const char* log_part; // null: nothing logged
	};
	const actions_case cases[] = {
		{6, {clip_event(0x20001)}, {"onLoad", "onKeyPress:65"}, nullptr},
		{5, {clip_event(0x0005), clip_event(0x0002)}, {"onLoad", "onUnload", "onEnterFrame"}, nullptr},
		{6, {clip_event(0x7F000)}, {"onRelease_Outside", "onRoll_Over", "onRoll_Out", "onDrag_Over", "onDrag_Out",
		                            "onKeyPress:65", "onConstruct"}, nullptr},
		// A record whose length disagrees with its code ends the reading; earlier records keep their handlers.
		{6, {clip_event(0x1), clip_event(0x4, 9), clip_event(0x2)}, {"onLoad"}, "event_length = 9, but read 8"},
		{6, {clip_event(0x1, 7)}, {}, "event_length = 7, but read 8"},
		// Flags above the known ones are reported; the known ones still make handlers.
		{6, {clip_event(0x80001)}, {"onLoad"}, "unknown event type received, flags = 0x80001"},
		// A hostile length with a key press: no arithmetic overflow, the record is refused.
		{6, {clip_event(0x20000, 0x80000000)}, {}, "event_length = 2147483647, but read 8"},
	};
	for (const actions_case& c : cases)
	{
		log_capture log;
		swf::smart_ptr<swf::movie_def_impl> movie = movie_with_clip_actions(c.version, SwfWriter::clipActions(c.version, c.events));
		ASSERT_EQ(movie->get_playlist(0)->size(), 2);
		EXPECT_EQ(handler_names(movie.get_ptr()), c.handlers) << c.events.front().flags;
		if (c.log_part == nullptr)
			EXPECT_TRUE(log.lines().empty()) << log.lines().front();
		else
			EXPECT_TRUE(log.contains(c.log_part)) << c.log_part;
	}
}

TEST(Placement, ClipActionsCutByTheTagEndMakeNoHandler)
{
	const std::vector<uint8_t> whole = SwfWriter::clipActions(6, {clip_event(0x20001)});
	// Cut inside the flags, the length, the key byte and the code: each is reported.
	for (size_t cut : {size_t(8), size_t(12), size_t(14), size_t(15), whole.size() - 6})
	{
		log_capture log;
		const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + cut);
		swf::smart_ptr<swf::movie_def_impl> movie = movie_with_clip_actions(6, bytes);
		ASSERT_EQ(movie->get_playlist(0)->size(), 2) << cut;
		EXPECT_TRUE(handler_names(movie.get_ptr()).empty()) << cut;
		EXPECT_FALSE(log.lines().empty()) << cut;
	}
}

TEST(Placement, HandlersOfARecordShareItsCodeAndDieWithTheTag)
{
	swf::smart_ptr<swf::movie_def_impl> movie =
		movie_with_clip_actions(6, SwfWriter::clipActions(6, {clip_event(0x20001), clip_event(0x2)}));
	const swf::place_object_2* place = static_cast<swf::place_object_2*>((*movie->get_playlist(0))[0]);
	ASSERT_NE(place->get_handlers(), nullptr);
	ASSERT_EQ(place->get_handlers()->size(), 3);
	std::vector<swf::weak_ptr<swf::as_object>> functions;
	std::vector<swf::as_s_function*> bodies;
	for (int i = 0; i < 3; ++i)
	{
		swf::as_s_function* f = swf::cast_to<swf::as_s_function>((*place->get_handlers())[i]->m_method.to_object());
		ASSERT_NE(f, nullptr);
		EXPECT_EQ(f->m_start_pc, 0);
		EXPECT_EQ(f->m_length, int(k_handler_code.size()));
		bodies.push_back(f);
		functions.push_back(f);
	}
	EXPECT_TRUE(bodies[0]->m_action_buffer.shares_data_with(bodies[1]->m_action_buffer));
	EXPECT_FALSE(bodies[0]->m_action_buffer.shares_data_with(bodies[2]->m_action_buffer));
	// Each record's code knows where its record stands in the file: after the clip actions' reserved word
	// and all-events flags, the second record after the first one's flags, length, key and code.
	const std::vector<uint8_t> actions = SwfWriter::clipActions(6, {clip_event(0x20001), clip_event(0x2)});
	SwfPlace placed = add_at(1, 2, 0);
	placed.clipActions = actions;
	const std::vector<uint8_t> file =
		SwfWriter(6, {0, 2000, 0, 2000}, 12.0, 1).placeObject2(placed).placeObject2(add_at(2, 3, 0)).end().fws();
	const auto found = std::search(file.begin(), file.end(), actions.begin(), actions.end());
	ASSERT_NE(found, file.end());
	const int first_record = int(found - file.begin()) + 2 + 4;
	EXPECT_EQ(bodies[0]->m_action_buffer.get_code_offset(), first_record);
	EXPECT_EQ(bodies[2]->m_action_buffer.get_code_offset(), first_record + 4 + 4 + 1 + int(k_handler_code.size()));

	// Executed, the tag hands its handlers to the timeline.
	recording_character timeline(movie.get_ptr());
	timeline.run_frame(0, false);
	EXPECT_EQ(timeline.m_calls.front(),
	          "add id=2 name= depth=1 replace=1 tx=0 ty=0 ratio=0.000000 clip=0 events=onLoad,onKeyPress,onEnterFrame");

	movie = nullptr;
	for (const swf::weak_ptr<swf::as_object>& f : functions)
		EXPECT_EQ(f.get_ptr(), nullptr);
}

TEST(Placement, OnlyTagsHoldingMemoryAskForTheirDestructor)
{
	// The timeline runs the destructors of these alone when it goes: a wrong "no" leaks the memory. Names,
	// short or long, lie in the timeline's arena.
	SwfPlace short_name = add_at(1, 2, 0);
	short_name.name = "hero";
	SwfPlace long_name = add_at(2, 2, 0);
	long_name.name = "a_name_longer_than_fits_inline";
	SwfPlace blended = add_at(3, 2, 0);
	blended.blendMode = 3;
	SwfPlace with_actions = add_at(4, 2, 0);
	with_actions.clipActions = SwfWriter::clipActions(6, {clip_event(0x2)});
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	writer.placeObject(9, 5, translated(0, 0))
		.placeObject2(short_name)
		.placeObject2(long_name)
		.placeObject2(blended, 70)
		.placeObject2(with_actions)
		.removeObject2(1)
		.setBackgroundColor(1, 2, 3)
		.end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	const swf::array<swf::execute_tag*>& tags = *movie->get_playlist(0);
	const bool expected[] = {false, false, false, true, true, false, false};
	ASSERT_EQ(tags.size(), int(sizeof expected));
	for (int i = 0; i < tags.size(); ++i)
		EXPECT_EQ(tags[i]->needs_destructor(), expected[i]) << "tag " << i;
	EXPECT_STREQ(static_cast<swf::place_object_2*>(tags[2])->get_name(), "a_name_longer_than_fits_inline");
}

TEST(Placement, MovesFindThePreviousTransformsAtTheirOwnDepthFromTheFirstToTheLast)
{
	// The lowest and highest depths a record can name, and two neighbours, each placed with its own
	// matrix and then moved: a move's previous matrix is the one placed at its depth, never a neighbour's.
	const uint16_t depths[] = {0, 1, 2, 65535};
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	for (int i = 0; i < 4; ++i)
		writer.placeObject2(add_at(depths[i], 7, 100 * (i + 1)));
	for (int i = 3; i >= 0; --i)
		writer.placeObject2(move_at(depths[i], 5, 0));
	writer.end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	const swf::array<swf::execute_tag*>& tags = *movie->get_playlist(0);
	ASSERT_EQ(tags.size(), 8);
	for (int i = 0; i < 4; ++i)
	{
		const swf::place_object_2* move = static_cast<swf::place_object_2*>(tags[7 - i]);
		ASSERT_EQ(move->get_depth(), depths[i]);
		ASSERT_NE(move->get_previous_matrix(), nullptr) << depths[i];
		EXPECT_EQ(move->get_previous_matrix()->m_[0][2], 100.0f * (i + 1)) << depths[i];
		EXPECT_EQ(move->get_previous_matrix(), static_cast<swf::place_object_2*>(tags[i])->get_matrix());
	}
}

// Deep depths placed before the shallow ones, some twice, then shallow ones enough to reach past them: every
// move still finds the matrix placed last at its own depth, wherever the loader kept it meanwhile.
TEST(Placement, MovesFindThePreviousTransformsOfDeepDepthsPlacedFirst)
{
	struct placing
	{
		uint16_t depth;
		int x;
	};
	std::vector<placing> placings = {{100, 1}, {65535, 2}, {70, 3}, {100, 4}};
	for (uint16_t depth = 1; depth <= 40; ++depth)
		placings.push_back({depth, 10 * depth});
	placings.push_back({90, 5});
	placings.push_back({200, 6});
	placings.push_back({70, 7});
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	std::map<int, int> last_x;
	for (const placing& p : placings)
	{
		writer.placeObject2(add_at(p.depth, 7, p.x));
		last_x[p.depth] = p.x;
	}
	for (const auto& depth : last_x)
		writer.placeObject2(move_at(uint16_t(depth.first), 5, 0));
	writer.end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	const swf::array<swf::execute_tag*>& tags = *movie->get_playlist(0);
	ASSERT_EQ(tags.size(), int(placings.size() + last_x.size()));
	int move = int(placings.size());
	for (const auto& depth : last_x)
	{
		const swf::place_object_2* moved = static_cast<swf::place_object_2*>(tags[move++]);
		ASSERT_EQ(moved->get_depth(), depth.first);
		ASSERT_NE(moved->get_previous_matrix(), nullptr) << depth.first;
		EXPECT_EQ(moved->get_previous_matrix()->m_[0][2], float(depth.second)) << depth.first;
	}
}

TEST(Placement, RecordsKeptUntilPlayedReadWhateverTheReadAheadAndTheirTagEnd)
{
	// A record of every plain component, a move at its depth, and a record whose tag ends inside its
	// name, after a filler that puts them at every offset across the reader's first refill (16 KB): the
	// records within the read-ahead keep their bytes until played, those across it are read at load, and
	// both must give what was written.
	SwfPlace full = add_at(3, 7, 300);
	full.matrix.hasScale = true;
	full.matrix.scaleX = 2.0;
	full.matrix.scaleY = 0.5;
	full.matrix.hasRotate = true;
	full.matrix.rotateSkew0 = 0.25;
	full.matrix.rotateSkew1 = -0.75;
	full.matrix.translateY = -40;
	full.hasCxform = true;
	full.cxform.hasMult = true;
	full.cxform.mult[3] = 128;
	full.cxform.hasAdd = true;
	full.cxform.add[0] = 10;
	full.ratio = 32768;
	full.name = "runner";
	full.clipDepth = 5;
	SwfPlace ratio_only;
	ratio_only.depth = 3;
	ratio_only.move = true;
	ratio_only.ratio = 65535;
	// Character and name flags, depth 4, character 8, and a name its tag cuts after "cu".
	const std::vector<uint8_t> cut_name = {0x22, 4, 0, 8, 0, 'c', 'u'};
	for (int filler = 16300; filler < 16380; ++filler)
	{
		SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 2);
		writer.longTag(24, std::vector<uint8_t>(size_t(filler), 0))
			.placeObject2(full)
			.tag(26, cut_name)
			.showFrame()
			.placeObject2(ratio_only)
			.showFrame()
			.end();
		swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
		recording_character timeline(movie.get_ptr());
		timeline.run_frame(0, false);
		timeline.run_frame(1, false);
		timeline.run_frame(1, true);
		ASSERT_EQ(timeline.m_calls, (std::vector<std::string>{
		                                "add id=7 name=runner depth=3 replace=1 tx=300 ty=-40 ratio=0.500008 clip=5",
		                                "add id=8 name=cu depth=4 replace=1 nomatrix ratio=0.000000 clip=0",
		                                "move depth=3 nocx nomatrix noeffect ratio=1.000000 clip=0",
		                                "move depth=3 tx=300 ty=-40 ratio=1.000000 clip=0",
		                            }))
			<< "filler " << filler;
		const swf::place_object_2* placed = static_cast<swf::place_object_2*>((*movie->get_playlist(0))[0]);
		const float expected_matrix[2][3] = {{2.0f, -0.75f, 300.0f}, {0.25f, 0.5f, -40.0f}};
		for (int row = 0; row < 2; ++row)
			for (int column = 0; column < 3; ++column)
				EXPECT_EQ(float(placed->get_matrix()->m_[row][column]), expected_matrix[row][column]) << filler;
		const float expected_cxform[4][2] = {{1.0f, 10.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}};
		for (int channel = 0; channel < 4; ++channel)
			for (int column = 0; column < 2; ++column)
				EXPECT_EQ(float(placed->get_cxform()->m_[channel][column]), expected_cxform[channel][column]) << filler;
	}
}

TEST(Placement, ABitmapIdIsNoCharacterToPlace)
{
	// Bitmaps are kept apart from the characters a placement names: placing one's id places nothing.
	fixtures::SwfLossless picture;
	picture.id = 5;
	picture.data = {0xFF, 10, 20, 30};
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	writer.defineBitsLossless(picture, 36).placeObject2(add_at(1, 5, 0)).showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	ASSERT_NE(movie->get_bitmap_character(5), nullptr);
	log_capture log;
	swf::smart_ptr<swf::root> r(movie->create_instance());
	r->advance(1.0f / 12.0f);
	swf::sprite_instance* clip = static_cast<swf::sprite_instance*>(r->get_root_movie());
	EXPECT_EQ(clip->get_display_list().size(), 0);
	EXPECT_EQ(log.lines(), std::vector<std::string>{"sprite::add_display_object(): unknown cid = 5\n"});
}
