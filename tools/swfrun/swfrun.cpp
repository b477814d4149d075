// swfrun MOVIE FRAMES: plays a movie headless for a number of frames and prints what it traces.
#include "base/log.h"
#include "base/log_budget.h"
#include "base/rt_file.h"
#include "base/smart_ptr.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace
{
//! The most frames one run may ask for: a typo cannot keep the runner busy for hours.
const long k_max_frames = 1000000;

//! Buffers of both output streams: a movie that logs thousands of lines would otherwise make one write
//! call per line on the unbuffered standard error.
char s_out_buffer[1 << 16];
char s_error_buffer[1 << 16];

void print_error(const char* text)
{
	std::fputs(text, stderr);
}

//! The movie's errors, each said as often as it comes, within a bound per frame and in all: a movie placing
//! clips at growing depths wrote 450 MB in 300 frames.
swf::log_budget s_errors(print_error, false);

//! Traces go to standard output exactly as traced; errors and the loader's reports to standard error.
void print_log_line(bool is_error, const char* text)
{
	if (is_error)
		s_errors.error(text);
	else
		std::fputs(text, stdout);
}

swf::rt_file* open_file(const char* path)
{
	return new swf::rt_file(path, "rb");
}

//! Seconds per frame of the movie the root plays.
float frame_period(swf::root* r)
{
	const float rate = r->get_frame_rate();
	return rate > 0.0f ? 1.0f / rate : 1.0f / 12.0f;
}

bool parse_frame_count(const char* text, long* frames)
{
	char* end = nullptr;
	errno = 0;
	const long value = std::strtol(text, &end, 10);
	if (errno != 0 || end == text || *end != 0 || value < 0 || value > k_max_frames)
		return false;
	*frames = value;
	return true;
}
} // namespace

int main(int argc, char** argv)
{
	std::setvbuf(stdout, s_out_buffer, _IOFBF, sizeof s_out_buffer);
	std::setvbuf(stderr, s_error_buffer, _IOFBF, sizeof s_error_buffer);
	long frames = 0;
	if (argc != 3 || !parse_frame_count(argv[2], &frames))
	{
		std::fprintf(stderr, "usage: swfrun MOVIE FRAMES (FRAMES from 0 to %ld)\n", k_max_frames);
		return 2;
	}
	s_errors.start(argv[1]);
	swf::register_log_callback(print_log_line);
	swf::register_file_opener_callback(open_file);
	swf::standard_method_map_init();

	int status = 0;
	{
		swf::smart_ptr<swf::player> player = new swf::player();
		swf::smart_ptr<swf::movie_def_impl> movie = player->create_movie(argv[1]);
		if (movie == nullptr)
		{
			std::fprintf(stderr, "swfrun: cannot load '%s'\n", argv[1]);
			status = 1;
		}
		else
		{
			swf::smart_ptr<swf::root> root = movie->create_instance();
			for (long frame = 0; frame < frames; ++frame)
			{
				root->advance(frame_period(root.get_ptr()));
				s_errors.end_frame();
				// loadMovie on _root makes a new root current: it plays on from the next frame.
				if (player->get_root() != nullptr)
					root = player->get_root();
			}
		}
		player->clear_heap();
	}
	s_errors.finish();
	std::fflush(stdout);
	std::fflush(stderr);
	swf::register_log_callback(swf::standard_logger);
	return status;
}
