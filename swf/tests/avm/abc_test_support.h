// ActionScript 3 blocks read as the DoABC loader reads them: inside a tag, from memory.
#ifndef SWF_TESTS_AVM_ABC_TEST_SUPPORT_H
#define SWF_TESTS_AVM_ABC_TEST_SUPPORT_H

#include "avm/abc_def.h"
#include "base/rt_file.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "base/stream.h"
#include "player/player.h"

#include <fixtures/AbcAssembler.h>
#include <fixtures/ByteWriter.h>

#include <cstdint>
#include <vector>

namespace abc_test
{
//! The block's bytes in a DoABC tag (flags, name, block), read by a new block whose methods belong to
//! nothing (owner null) or to the movie of a player.
inline swf::smart_ptr<swf::abc_def> read_block(const std::vector<uint8_t>& block)
{
	fixtures::ByteWriter tag;
	tag.u16le(uint16_t((82 << 6) | 0x3F)).u32le(uint32_t(block.size() + 6)).u32le(1).cstring("t").bytes(block);
	std::vector<uint8_t> bytes = tag.take();
	swf::rt_file file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
	swf::stream in(&file);
	in.open_tag();
	in.read_u32();
	swf::rt_string name;
	in.read_string(&name);
	swf::smart_ptr<swf::abc_def> abc = new swf::abc_def(nullptr);
	abc->read(&in, nullptr);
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
