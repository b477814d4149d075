// Test helpers of the movie loader: captured log lines, movies read from bytes, an opener over files held
// in memory, and a timeline that records the display-list calls its frame tags make.
#ifndef SWF_TESTS_PLAYER_MOVIE_TEST_SUPPORT_H
#define SWF_TESTS_PLAYER_MOVIE_TEST_SUPPORT_H

#include "base/log.h"
#include "base/rt_file.h"
#include "base/smart_ptr.h"
#include "display/character.h"
#include "player/execute_tag.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/sound_handler.h"
#include "player/swf_event.h"
#include "player/tag_loaders.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace movie_test
{
//! Collects every log line while it lives.
class log_capture
{
public:
	// The captured lines live in one static list shared by all captures, because the logger takes
	// a plain function without an object. Starting a capture therefore empties the list, and two
	// captures alive at once would mix their lines.
	log_capture()
	{
		lines().clear();
		swf::register_log_callback(&log_capture::collect);
	}
	// Puts back the standard logger, not whichever callback was set before. The lines stay
	// readable until the next capture starts.
	~log_capture() { swf::register_log_callback(swf::standard_logger); }

	static std::vector<std::string>& lines()
	{
		static std::vector<std::string> s_lines;
		return s_lines;
	}
	//! The captured lines without their line breaks, as a movie traced them.
	static std::vector<std::string> traced()
	{
		std::vector<std::string> out;
		for (std::string line : lines())
		{
			// Takes off one line break at most, and the empty test keeps back() off an empty
			// string.
			if (!line.empty() && line.back() == '\n')
				line.pop_back();
			out.push_back(line);
		}
		return out;
	}
	bool contains(const std::string& part) const
	{
		for (const std::string& line : lines())
			if (line.find(part) != std::string::npos)
				return true;
		return false;
	}

private:
	static void collect(bool, const char* text) { lines().push_back(text); }
};

//! Reads the bytes as a movie for the player (none when null).
inline swf::smart_ptr<swf::movie_def_impl> load_movie(const std::vector<uint8_t>& bytes, swf::player* owner = nullptr)
{
	swf::ensure_loaders_registered();
	swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(owner));
	// The cast only satisfies the buffer's non-const parameter. Tests pass temporaries such as
	// writer.fws(), which end with the calling statement, so the movie must not rely on this
	// vector afterwards.
	movie->read(new swf::rt_file(swf::rt_file::memory_buffer, int(bytes.size()), const_cast<uint8_t*>(bytes.data())));
	return movie;
}

//! Files the opener serves, by path, and the paths it was asked for.
struct memory_files
{
	static std::map<std::string, std::vector<uint8_t>>& files()
	{
		static std::map<std::string, std::vector<uint8_t>> s_files;
		return s_files;
	}
	static std::vector<std::string>& requests()
	{
		static std::vector<std::string> s_requests;
		return s_requests;
	}
	static swf::rt_file* open(const char* path)
	{
		// Noted before the lookup, so that requests for absent files show up too.
		requests().push_back(path);
		auto found = files().find(path);
		if (found == files().end())
			return nullptr;
		return new swf::rt_file(swf::rt_file::memory_buffer, int(found->second.size()), found->second.data());
	}
	memory_files()
	{
		// Both containers are static and outlive the object, so a test must fill files() after
		// constructing it, or its entries are lost here.
		files().clear();
		requests().clear();
		swf::register_file_opener_callback(&memory_files::open);
	}
	~memory_files() { swf::register_file_opener_callback(nullptr); }
};

//! A sound back end, installed while it lives, that keeps the sounds made and writes each call as a line.
class recording_sound_handler : public swf::sound_handler
{
public:
	// sound_create fills this by position: three neighbouring ints could be swapped without a
	// compile error, so keep the two orders in step.
	struct created
	{
		std::vector<uint8_t> data;
		int sample_count, format, rate;
		bool stereo;
	};

	// Installs a raw pointer to itself, which the destructor replaces with null rather than an
	// earlier handler. Keep one alive at a time.
	recording_sound_handler() { swf::set_sound_handler(this); }
	~recording_sound_handler() override { swf::set_sound_handler(nullptr); }

	int sound_create(const void* data, int bytes, int sample_count, int format, int rate, bool stereo) override
	{
		const uint8_t* first = static_cast<const uint8_t*>(data);
		// Null data is recorded as an empty vector, and the other arguments are kept as given.
		sounds.push_back({data ? std::vector<uint8_t>(first, first + bytes) : std::vector<uint8_t>(), sample_count, format,
		                  rate, stereo});
		// Handles start at 41, so they differ from positions in sounds: the second sound is
		// sounds[1] with handle 42.
		return int(sounds.size()) + 40;
	}
	void sound_append(int id, const void* data, int bytes) override
	{
		calls.push_back("append " + std::to_string(id) + " " + std::to_string(bytes));
		(void)data;
	}
	void sound_play(int id, int loops) override { calls.push_back("play " + std::to_string(id) + " " + std::to_string(loops)); }
	void sound_stop(int id) override { calls.push_back("stop " + std::to_string(id)); }
	void stop_all_sounds() override { calls.push_back("stop all"); }
	void sound_release(int id) override { calls.push_back("release " + std::to_string(id)); }
	bool sound_ready() override { return ready; }
	int sound_open_url(const char* url) override
	{
		calls.push_back(std::string("open ") + url);
		// Looks with count() first, since operator[] alone would insert a missing url with handle
		// 0 instead of giving -1.
		return url_handles.count(url) != 0 ? url_handles[url] : -1;
	}
	void sound_set_volume(int id, int volume) override
	{
		calls.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
	}
	// Derived from the handle, so that a result tells which sound was asked: handle 41 gives 410.
	int sound_get_position(int id) override { return id * 10; }

	// Takes a position in sounds, not a handle, and it must be in range. Bytes are read as 16-bit
	// values in the host's order, and an odd last byte is dropped: 5 bytes give 2 samples.
	std::vector<int16_t> samples(int index) const
	{
		std::vector<int16_t> out(sounds[index].data.size() / 2);
		std::memcpy(out.data(), sounds[index].data.data(), out.size() * 2);
		return out;
	}

	std::vector<created> sounds;
	std::vector<std::string> calls;
	std::map<std::string, int> url_handles; // the files sound_open_url can read, with their handles
	bool ready = true;
};

//! A timeline that writes each display-list call as a line, and finds earlier add or replace tags in the
//! frames of a definition as a clip does.
class recording_character : public swf::character
{
public:
	explicit recording_character(swf::movie_definition_sub* definition)
		: swf::character(nullptr, nullptr, -1)
		, m_definition(definition)
	{
	}

	// Plays one frame's tags on this timeline. In reverse they are undone from the last to the
	// first, so that each meets the state it left behind; the frame number lets a tag search the
	// frames before its own. A null playlist does nothing.
	void run_frame(int frame, bool reverse)
	{
		const swf::array<swf::execute_tag*>* tags = m_definition->get_playlist(frame);
		for (int i = 0; tags != nullptr && i < tags->size(); ++i)
			reverse ? (*tags)[tags->size() - 1 - i]->execute_state_reverse(this, frame)
			        : (*tags)[i]->execute(this);
	}

	swf::character* add_display_object(unsigned short id, const swf::rt_string& name,
	                                   const swf::array<swf::swf_event*>& clip_events, int depth, bool replace,
	                                   const swf::cxform*, const swf::matrix* m, const swf::effect*, float ratio,
	                                   unsigned short clip_depth) override
	{
		// The colour transform and effect are left out of the line. The ratio prints with six
		// decimals, so a written 32768 of 65535 appears as 0.500008.
		record("add id=" + std::to_string(id) + " name=" + name.c_str() + " depth=" + std::to_string(depth) +
		       " replace=" + std::to_string(replace) + matrix_text(m) + " ratio=" + std::to_string(ratio) +
		       " clip=" + std::to_string(clip_depth) + events_text(clip_events));
		return nullptr;
	}
	void move_display_object(int depth, const swf::cxform* cx, const swf::matrix* m, const swf::effect* e, float ratio,
	                         unsigned short clip_depth) override
	{
		// A missing transform or effect is marked, while a present one adds no text: "nocx" in a
		// forward move disappears when its reversal supplies a colour transform.
		record("move depth=" + std::to_string(depth) + (cx ? "" : " nocx") + matrix_text(m) + (e ? "" : " noeffect") +
		       " ratio=" + std::to_string(ratio) + " clip=" + std::to_string(clip_depth));
	}
	// The name is appended to a string, so it must not be null; an empty one is fine.
	void replace_display_object(unsigned short id, const char* name, int depth, const swf::cxform*, const swf::matrix* m,
	                            const swf::effect*, float, unsigned short) override
	{
		record("replace id=" + std::to_string(id) + " name=" + name + " depth=" + std::to_string(depth) + matrix_text(m));
	}
	void remove_display_object(int depth, int id) override
	{
		record("remove depth=" + std::to_string(depth) + " id=" + std::to_string(id));
	}
	void set_background_color(const swf::rgba& c) override
	{
		record("background " + std::to_string(c.m_r) + "," + std::to_string(c.m_g) + "," + std::to_string(c.m_b) + "," +
		       std::to_string(c.m_a));
	}
	// A background tag takes its alpha from here: with 0.5 set, the recorded colour ends in 128.
	float get_background_alpha() const override { return m_background_alpha; }
	swf::execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int id) override
	{
		// Packs depth into the high half and id into the low: depth 2 with id 9 gives 131081. The
		// mask cuts an id of -1 to 0xFFFF, the low half of a placement without a character, and
		// keeps it from overwriting the depth.
		const int wanted = int((uint32_t(depth) << 16) | (uint32_t(id) & 0xFFFF));
		// Searches from the frame before the given one, last tag first, so the nearest earlier
		// match wins. Tags of the given frame itself are not considered.
		for (int f = frame - 1; f >= 0; --f)
		{
			const swf::array<swf::execute_tag*>* tags = m_definition->get_playlist(f);
			for (int i = tags->size() - 1; i >= 0; --i)
				if ((*tags)[i]->get_depth_id_of_replace_or_add_tag() == wanted)
					return (*tags)[i];
		}
		return nullptr;
	}

	// Grows across frames until a test clears it, as between a forward and a reverse run.
	std::vector<std::string> m_calls;
	float m_background_alpha = 1.0f;

private:
	static std::string matrix_text(const swf::matrix* m)
	{
		if (m == nullptr)
			return " nomatrix";
		// Shows the translation alone, cut to whole numbers; scale and rotation have to be checked
		// on the tag's own matrix.
		return " tx=" + std::to_string(int(m->m_[0][2])) + " ty=" + std::to_string(int(m->m_[1][2]));
	}
	//! " events=" and the handler names, nothing when there are none.
	static std::string events_text(const swf::array<swf::swf_event*>& clip_events)
	{
		std::string text;
		// The first name brings the heading and later ones a comma, as in "
		// events=onLoad,onKeyPress". Key codes are not shown.
		for (int i = 0; i < clip_events.size(); ++i)
			text += (i == 0 ? " events=" : ",") + std::string(clip_events[i]->m_event.get_function_name().c_str());
		return text;
	}
	void record(const std::string& call) { m_calls.push_back(call); }

	// Not owned: the movie must stay alive for as long as frames are run or searched.
	swf::movie_definition_sub* m_definition;
};
} // namespace movie_test

#endif
