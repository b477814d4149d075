// ActionScript 3 blocks read as the DoABC loader reads them: inside a tag, from memory.
#ifndef SWF_TESTS_AVM_ABC_TEST_SUPPORT_H
#define SWF_TESTS_AVM_ABC_TEST_SUPPORT_H

#include "avm/abc_def.h"
#include "base/rt_file.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "base/stream.h"
#include "player/movie_def_impl.h"
#include "player/player.h"

#include <fixtures/AbcAssembler.h>
#include <fixtures/ByteWriter.h>

#include <cstdint>
#include <vector>

namespace abc_test
{
//! The opcodes the tests write.
enum opcode : uint8_t
{
	JUMP = 0x10,
	LOOKUPSWITCH = 0x1B,
	PUSHBYTE = 0x24,
	PUSHSHORT = 0x25,
	PUSHSTRING = 0x2C,
	PUSHINT = 0x2D,
	PUSHUINT = 0x2E,
	PUSHDOUBLE = 0x2F,
	PUSHSCOPE = 0x30,
	NEWFUNCTION = 0x40,
	RETURNVOID = 0x47,
	CONSTRUCTSUPER = 0x49,
	CALLPROPVOID = 0x4F,
	FINDPROPSTRICT = 0x5D,
	FINDPROPERTY = 0x5E,
	GETLEX = 0x60,
	GETPROPERTY = 0x66,
	INITPROPERTY = 0x68,
	LESSEQUALS = 0xAE,
	GETLOCAL_0 = 0xD0,
	GETLOCAL_1 = 0xD1,
	GETLOCAL_3 = 0xD3
};

//! The block's bytes in a DoABC tag (flags, name, block), read by a new block whose methods belong to
//! nothing (owner null) or to the movie of a player. claimed_length > 0 is the tag's length in its header
//! in place of the true one.
inline swf::smart_ptr<swf::abc_def> read_block(const std::vector<uint8_t>& block, swf::player* owner = nullptr,
                                               uint32_t claimed_length = 0)
{
	fixtures::ByteWriter tag;
	const uint32_t length = claimed_length > 0 ? claimed_length : uint32_t(block.size() + 6);
	tag.u16le(uint16_t((82 << 6) | 0x3F)).u32le(length).u32le(1).cstring("t").bytes(block);
	std::vector<uint8_t> bytes = tag.take();
	swf::rt_file file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
	swf::stream in(&file);
	in.open_tag();
	in.read_u32();
	swf::rt_string name;
	in.read_string(&name);
	swf::smart_ptr<swf::abc_def> abc = new swf::abc_def(owner);
	const swf::smart_ptr<swf::movie_def_impl> movie = owner != nullptr ? new swf::movie_def_impl(owner) : nullptr;
	abc->read(&in, movie.get_ptr());
	return abc;
}

//! The variable-length encoding of a value, as a writer independent of the reader encodes it.
inline std::vector<uint8_t> u30(uint32_t value)
{
	fixtures::ByteWriter w;
	fixtures::AbcAssembler::u30(w, value);
	return w.take();
}
} // namespace abc_test

#endif
