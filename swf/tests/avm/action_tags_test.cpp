// DoAction and DoInitAction tags read from movies, and the event handler names.
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include "avm/do_action.h"
#include "avm/event_id.h"
#include "base/rt_file.h"
#include "player/movie_def_impl.h"
#include "player/tag_loaders.h"

#include <fixtures/ByteWriter.h>
#include <fixtures/SwfWriter.h>

#include <gtest/gtest.h>

using fixtures::Avm1Assembler;
using fixtures::SwfWriter;
using namespace swf_test;

namespace
{
// Builds small movies in memory, reads them back through the tag loaders and checks where their
// action blocks end up: DoAction in a frame's playlist, DoInitAction in that frame's init actions.
// load() is the shared path from bytes to movie definition. A harness gives a block an environment
// to run in, and must exist before load() where the reader's error lines are wanted. The event
// name test stands apart and reads no movie.
typedef Avm1Assembler A;

// The reader gets a raw pointer into the vector, so the bytes must stay alive for the whole read;
// a temporary such as writer.fws() lasts until the full expression with the call ends.
swf::smart_ptr<swf::movie_def_impl> load(const std::vector<uint8_t>& bytes)
{
	swf::ensure_loaders_registered();
	swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
	movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(bytes.size()), const_cast<uint8_t*>(bytes.data())));
	return movie;
}

// A DoInitAction body starts with a 16-bit sprite id before its actions: 7 becomes the bytes 07
// 00, followed by the block.
std::vector<uint8_t> with_le16(uint16_t value, const std::vector<uint8_t>& rest)
{
	fixtures::ByteWriter out;
	out.u16le(value).bytes(rest);
	return out.take();
}
} // namespace

TEST(ActionTags, DoActionBecomesAnActionTagOfItsFrameThatRuns)
{
	const std::vector<uint8_t> block = A().constantPool({"hi"}).push({A::constant(0)}).op(TRACE).block();
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	writer.tag(12, block).showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> movie = load(writer.fws());
	const swf::array<swf::execute_tag*>* frame = movie->get_playlist(0);
	ASSERT_NE(frame, nullptr);
	ASSERT_EQ(frame->size(), 1);
	ASSERT_TRUE((*frame)[0]->is_action_tag());
	swf::do_action* tag = static_cast<swf::do_action*>((*frame)[0]);
	EXPECT_GT(tag->get_action_offset(), 0) << "the offset of the first action after the pool";
	// Equal lengths show that reading neither cut nor extended a block that was already complete.
	EXPECT_EQ(tag->m_buf.get_length(), int(block.size()));

	// Constructing the harness clears the shared trace list, so "hi" can only come from the
	// execute call below.
	avm1_harness h;
	tag->m_buf.execute(&h.m_env);
	EXPECT_EQ(h.trace_text(), "hi");
}

TEST(ActionTags, DoInitActionGoesToTheInitActionsNotTheFrame)
{
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	writer.tag(59, with_le16(7, A().push({A::s32(1)}).op(TRACE).block())).showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> movie = load(writer.fws());
	ASSERT_NE(movie->get_init_actions(0), nullptr);
	EXPECT_EQ(movie->get_init_actions(0)->size(), 1);
	EXPECT_EQ(movie->get_playlist(0)->size(), 0);
}

TEST(ActionTags, InitActionsBelongToTheirFrameAndEveryFrameHasAList)
{
	const std::vector<uint8_t> init = with_le16(7, A().push({A::s32(1)}).op(TRACE).block());
	SwfWriter with_init(8, {0, 2000, 0, 2000}, 12.0, 3);
	// The two tags stand between the first and second showFrame, so they belong to frame 1 and the
	// counts are 0, 2, 0.
	with_init.showFrame().tag(59, init).tag(59, init).showFrame().showFrame().end();
	SwfWriter without_init(8, {0, 2000, 0, 2000}, 12.0, 2);
	without_init.tag(12, A().op(TRACE).block()).showFrame().showFrame().end();
	const struct
	{
		const char* what;
		std::vector<uint8_t> file;
		std::vector<int> counts; // per frame; a list past the frames is null
	} cases[] = {
		{"init actions in the middle frame", with_init.fws(), {0, 2, 0}},
		{"no init actions", without_init.fws(), {0, 0}},
	};
	for (const auto& c : cases)
	{
		swf::smart_ptr<swf::movie_def_impl> movie = load(c.file);
		for (int frame = 0; frame < int(c.counts.size()); ++frame)
		{
			const swf::array<swf::execute_tag*>* actions = movie->get_init_actions(frame);
			ASSERT_NE(actions, nullptr) << c.what << " frame " << frame;
			EXPECT_EQ(actions->size(), c.counts[size_t(frame)]) << c.what << " frame " << frame;
		}
		// The index is one past the last frame, 3 in the first case and 2 in the second: null
		// there, unlike the empty list of a frame without init actions.
		EXPECT_EQ(movie->get_init_actions(int(c.counts.size())), nullptr) << c.what;
		EXPECT_EQ(movie->get_init_actions(-1), nullptr) << c.what;
	}
}

TEST(ActionTags, ABlockCutShortByItsTagEndsWithAnEndAction)
{
	// Created before load(), because the expected error lines are logged during reading and need
	// the collecting callback in place. The first tag's push has the length bytes 40 00,
	// little-endian 64, with a single byte behind them.
	avm1_harness h;
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, 1);
	// A push that claims more bytes than the tag holds, and no End.
	writer.tag(12, {0x96, 0x40, 0x00, 0x07}).tag(12, {0x06, 0x07}).showFrame().end();
	swf::smart_ptr<swf::movie_def_impl> movie = load(writer.fws());
	const swf::array<swf::execute_tag*>* frame = movie->get_playlist(0);
	ASSERT_EQ(frame->size(), 2);
	for (int i = 0; i < 2; ++i)
	{
		const swf::action_buffer& buf = static_cast<swf::do_action*>((*frame)[i])->m_buf;
		ASSERT_GT(buf.get_length(), 0);
		// Code 0 is the End action, so execution stops inside the buffer even for a damaged block.
		EXPECT_EQ(buf.get_bytes()[buf.get_length() - 1], 0);
	}
	EXPECT_TRUE(h.logged("claims 64 bytes past the end"));
	EXPECT_TRUE(h.logged("ends without an End action"));
}

TEST(ActionTags, EventNamesByCodeAndOutsideTheTable)
{
	struct name_case
	{
		uint8_t code;
		const char* name;
	};
	const name_case cases[] = {{swf::event_id::ENTER_FRAME, "onEnterFrame"},
	                           {swf::event_id::RELEASE_OUTSIDE, "onRelease_Outside"},
	                           {swf::event_id::ROLL_OVER, "onRoll_Over"},
	                           {swf::event_id::DRAG_OUT, "onDrag_Out"},
	                           {swf::event_id::LOAD_START, "onLoadStart"},
	                           {200, ""}};
	// The second round asks again after the names were cleared, so the lookup has to work from a
	// cleared table too.
	for (int round = 0; round < 2; ++round)
	{
		for (const name_case& c : cases)
		{
			swf::event_id id;
			id.m_id = c.code; // codes outside the table arrive as raw bytes
			EXPECT_STREQ(id.get_function_name().c_str(), c.name) << int(c.code);
		}
		swf::clear_standard_fnames();
	}
}
