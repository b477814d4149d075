// Fuzz target: any bytes as the ActionScript 3 block of a DoABC tag, read for a player's movie; every
// method is listed and run on an object. The same bytes are listed as a run of AVM1 actions.
#include "avm/abc_def.h"
#include "avm/as_3_function.h"
#include "avm/as_environment.h"
#include "avm/disasm.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "base/rt_file.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "base/stream.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/standard_method_map.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
void ignore_log_line(bool, const char*) {}

//! The bytes behind a DoABC tag header, flags and name, as the movie loader meets them.
std::vector<uint8_t> as_tag(const uint8_t* data, size_t size)
{
	const uint32_t length = uint32_t(size + 6);
	std::vector<uint8_t> tag = {uint8_t(0xBF), uint8_t(0x14), uint8_t(length), uint8_t(length >> 8),
	                            uint8_t(length >> 16), uint8_t(length >> 24), 1, 0, 0, 0, 'f', 0};
	tag.insert(tag.end(), data, data + size);
	return tag;
}

void list_as_actions(const uint8_t* data, size_t size)
{
	size_t at = 0;
	while (at < size)
	{
		swf::log_disasm(data + at, int(size - at));
		at += data[at] < 0x80 || size - at < 3 ? 1 : 3 + size_t(data[at + 1] | (data[at + 2] << 8));
	}
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	swf::register_log_callback(ignore_log_line);
	swf::standard_method_map_init();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<uint8_t> tag = as_tag(data, size);
	swf::smart_ptr<swf::player> owner = new swf::player();
	{
		const swf::smart_ptr<swf::movie_def_impl> movie = new swf::movie_def_impl(owner.get_ptr());
		swf::rt_file file(swf::rt_file::memory_buffer, int(tag.size()), tag.data());
		swf::stream in(&file);
		in.open_tag();
		in.read_u32();
		swf::rt_string name;
		in.read_string(&name);
		const swf::smart_ptr<swf::abc_def> abc = new swf::abc_def(owner.get_ptr());
		abc->read(&in, movie.get_ptr());
		abc->get_class_constructor("Main");

		swf::as_environment env(owner.get_ptr());
		const swf::smart_ptr<swf::as_object> self = new swf::as_object(owner.get_ptr());
		const swf::as_value this_value(self.get_ptr());
		for (int i = 0; i < abc->m_method.size(); ++i)
		{
			swf::log_disasm_avm2(abc->m_method[i]->m_code, abc.get_ptr());
			swf::as_value result;
			(*abc->m_method[i])(swf::fn_call(&result, self.get_ptr(), this_value, &env, 0, env.get_top_index()));
		}
	}
	list_as_actions(data, size);
	owner->clear_heap();
	return 0;
}
