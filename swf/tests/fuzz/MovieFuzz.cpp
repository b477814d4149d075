// Fuzz target: any bytes as a whole movie file, loaded from memory, then played for a few frames, to its last
// frame and back, with a small instruction budget (a hostile script may loop forever; the budget ends it).
#include "avm/action_buffer.h"
#include "base/log.h"
#include "base/rt_file.h"
#include "base/smart_ptr.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_method_map.h"
#include "player/tag_loaders.h"

#include <cstddef>
#include <cstdint>

namespace
{
const int k_frames_played = 4;

void ignore_log_line(bool, const char*) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	swf::register_log_callback(ignore_log_line);
	swf::standard_method_map_init();
	swf::ensure_loaders_registered();
	swf::action_buffer::set_instruction_budget(20000);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	swf::smart_ptr<swf::player> player = new swf::player();
	{
		swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(player.get_ptr()));
		if (movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(size), const_cast<uint8_t*>(data))))
		{
			swf::smart_ptr<swf::root> root = movie->create_instance();
			for (int frame = 0; frame < k_frames_played && root != nullptr; ++frame)
				root->advance(1.0f / 12.0f);
			// Then the last frame and back: a frame's placements, removals and scripts are read when it
			// is first reached.
			if (root != nullptr)
				if (swf::character* clip = root->get_root_movie())
				{
					clip->goto_frame(movie->get_frame_count() - 1);
					clip->goto_frame(0);
				}
		}
	}
	player->clear_heap();
	return 0;
}
