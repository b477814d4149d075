// A player with a root clip and an environment targeting it, running assembled action blocks and
// collecting what they trace and what they log as errors.
#ifndef SWF_TESTS_AVM_AVM1_HARNESS_H
#define SWF_TESTS_AVM_AVM1_HARNESS_H

#include "avm/action_buffer.h"
#include "avm/as_environment.h"
#include "base/log.h"
#include "display/character.h"
#include "player/player.h"
#include "player/root.h"

#include <fixtures/Avm1Assembler.h>

#include <string>
#include <vector>

namespace swf_test
{
class avm1_harness
{
public:
	avm1_harness()
		: m_player(new swf::player())
		, m_movie(new swf::character(m_player.get_ptr(), nullptr, 0))
		, m_root(new swf::root(m_player.get_ptr(), m_movie.get_ptr()))
		, m_env(m_player.get_ptr())
	{
		m_player->set_root(m_root.get_ptr());
		m_env.set_target(m_movie.get_ptr());
		traces().clear();
		errors().clear();
		swf::register_log_callback(collect);
	}
	~avm1_harness() { swf::register_log_callback(swf::standard_logger); }

	//! Runs the code as a frame's action block.
	void run(const fixtures::Avm1Assembler& code) { run_bytes(code.block()); }
	void run_bytes(const std::vector<uint8_t>& bytes)
	{
		swf::action_buffer buffer;
		buffer.set_bytes(bytes.data(), int(bytes.size()));
		buffer.execute(&m_env);
	}

	//! The traced lines joined with '|', without their line feeds.
	std::string trace_text() const
	{
		std::string out;
		for (const std::string& line : traces())
			out += (out.empty() ? "" : "|") + line.substr(0, line.size() - 1);
		return out;
	}
	static std::vector<std::string>& traces()
	{
		static std::vector<std::string> s_lines;
		return s_lines;
	}
	static std::vector<std::string>& errors()
	{
		static std::vector<std::string> s_lines;
		return s_lines;
	}
	bool logged(const std::string& text) const
	{
		for (const std::string& line : errors())
			if (line.find(text) != std::string::npos)
				return true;
		return false;
	}

	swf::smart_ptr<swf::player> m_player;
	swf::smart_ptr<swf::character> m_movie;
	swf::smart_ptr<swf::root> m_root;
	swf::as_environment m_env;

private:
	static void collect(bool is_error, const char* text) { (is_error ? errors() : traces()).push_back(text); }
};
} // namespace swf_test

#endif
