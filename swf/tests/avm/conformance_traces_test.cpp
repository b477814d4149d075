// The real movies of the conformance corpus: the action blocks of their frames run clean, and the movies
// whose scripts need only what the interpreter has trace what a reference player traced.
#include "avm1_harness.h"
#include "corpus_lists.h"

#include "avm/do_action.h"
#include "base/rt_file.h"
#include "player/movie_def_impl.h"
#include "player/tag_loaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <fstream>
#include <sstream>

using namespace swf_test;

namespace
{
const std::string k_corpus = corpus_lists::corpus_folder();

struct corpus_movie
{
	std::string name;
	int frames = 1;
	bool has_expected = false;
};

std::vector<corpus_movie> read_manifest()
{
	std::vector<corpus_movie> movies;
	std::ifstream in(k_corpus + "/manifest.tsv");
	std::string line;
	std::getline(in, line); // column names
	while (std::getline(in, line))
	{
		std::istringstream fields(line);
		corpus_movie m;
		std::string expected;
		fields >> m.name >> m.frames >> expected;
		m.has_expected = expected == "yes";
		movies.push_back(m);
	}
	return movies;
}

std::string read_text(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

//! Runs the init actions and frame actions of the movie's first frames on the harness's root clip and
//! returns the traced lines, each ending in a line feed.
std::string run_movie(avm1_harness& h, const corpus_movie& m)
{
	swf::ensure_loaders_registered();
	swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(h.m_player.get_ptr()));
	const std::string path = k_corpus + "/swf/" + m.name + ".swf";
	if (!movie->read(new swf::rt_file(path.c_str(), "rb")))
		return "";
	h.traces().clear(); // the loader's own messages are not the movie's
	for (int frame = 0; frame < m.frames && frame < movie->get_frame_count(); ++frame)
	{
		for (const swf::array<swf::execute_tag*>* tags : {movie->get_init_actions(frame), movie->get_playlist(frame)})
		{
			for (int i = 0; tags != nullptr && i < tags->size(); ++i)
			{
				if ((*tags)[i]->is_action_tag())
					static_cast<swf::do_action*>((*tags)[i])->m_buf.execute(&h.m_env);
			}
		}
	}
	std::string out;
	for (const std::string& line : h.traces())
		out += line;
	return out;
}
} // namespace

//! Movies whose scripts loop forever by design: only the instruction budget ends them.
const char* const k_endless_movies[] = {"timeout"};

TEST(ConformanceTraces, EveryMovieScriptRunsWithinTheBudget)
{
	const std::vector<corpus_movie> movies = read_manifest();
	SKIP_OR_FAIL_WITHOUT_CORPUS(!movies.empty());
	for (const corpus_movie& m : movies)
	{
		avm1_harness h;
		run_movie(h, m);
		EXPECT_EQ(h.m_env.stack_size(), 0) << m.name;
		const bool endless = std::find(std::begin(k_endless_movies), std::end(k_endless_movies), m.name) !=
		                     std::end(k_endless_movies);
		EXPECT_EQ(h.logged("instruction budget"), endless)
			<< m.name << (endless ? " no longer loops until the budget ends it" : " ran out of its instruction budget");
	}
}

//! The movies whose scripts need only the interpreter and the globals it has. The others wait for the
//! builtin classes (Array, String, Math ...), MovieClip and text fields; they are run, not compared.
const char* const k_matching_movies[] = {"delete", "issue_3169", "looping_real_1_declared_1",
                                         "stage_object_properties_get_var", "try_finally_simple"};

TEST(ConformanceTraces, MoviesWithinTheInterpretersReachTraceWhatTheReferenceTraced)
{
	const std::vector<corpus_movie> movies = read_manifest();
	SKIP_OR_FAIL_WITHOUT_CORPUS(!movies.empty());
	int compared = 0;
	for (const corpus_movie& m : movies)
	{
		for (const char* name : k_matching_movies)
		{
			if (m.name != name)
				continue;
			avm1_harness h;
			EXPECT_EQ(run_movie(h, m), read_text(k_corpus + "/avm1-expected/" + m.name + ".txt")) << m.name;
			++compared;
		}
	}
	EXPECT_EQ(compared, int(sizeof k_matching_movies / sizeof k_matching_movies[0]));
}
