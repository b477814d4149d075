// log_budget: how much of the error log one movie may write, in a frame and in all, so that no script can
// fill the log (and the disk under it) whatever texts it makes; the lines left out are counted and told.
#ifndef SWF_BASE_LOG_BUDGET_H
#define SWF_BASE_LOG_BUDGET_H

#include <string>
#include <unordered_set>

namespace swf
{
class log_budget
{
public:
	typedef void (*writer)(const char* text);

	//! Lines a movie may write in one frame; the frame's other lines are counted, and told as it ends.
	static const int LINES_PER_FRAME = 32;
	//! Bytes a movie may write in all, the lines that tell counts included; later lines are only counted.
	static const long long BYTES_PER_MOVIE = 256 << 10;
	//! Texts remembered when repeats are skipped: a text said before is not said again.
	static const int REMEMBERED_TEXTS = 1024;

	//! skip_repeats: a text this movie wrote before is dropped (the game's menus log each fault once).
	log_budget(writer write, bool skip_repeats) : m_write(write), m_skip_repeats(skip_repeats) {}

	//! Starts over for the movie of that name: nothing written, counted or remembered yet.
	void start(const char* movie_name);
	//! One error line of the movie: written while the budget allows, else counted.
	void error(const char* text);
	//! Ends the movie's frame: one line tells how many of its lines were left out.
	void end_frame();
	//! Ends the movie: one line tells how many lines were left out once its log was full.
	void finish();

private:
	//! Bytes kept for the two lines that say the log is full and, at the end, what it left out.
	static const long long k_reserve = 1024;

	bool fits(size_t length) const { return m_bytes + (long long)length <= BYTES_PER_MOVIE - k_reserve; }
	void write(const char* text);
	void become_full();
	void said(const char* text);
	bool said_before(const char* text) const { return m_skip_repeats && m_said.count(text) != 0; }

	writer m_write;
	bool m_skip_repeats;
	std::string m_name;
	std::unordered_set<std::string> m_said;
	int m_frame_lines = 0;
	long long m_frame_left_out = 0;
	long long m_bytes = 0;
	bool m_full = false;
	long long m_left_out_since_full = 0;
};
} // namespace swf

#endif
