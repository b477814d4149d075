// The conformance corpus of the checkout (tests/corpus) and the committed lists of what its movies do today: a check
// fails when a listed movie stops doing it, and prints the movies that now do it and are not listed yet.
// SKATE_UPDATE_CORPUS_LISTS=1 rewrites the lists instead (scripts/update-corpus-lists).
#ifndef SWF_TESTS_CORPUS_LISTS_H
#define SWF_TESTS_CORPUS_LISTS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace corpus_lists
{
//! The corpus folder: SKATE_CONFORMANCE_DIR when set, else tests/corpus of the checkout.
inline std::string corpus_folder()
{
	const char* from_environment = std::getenv("SKATE_CONFORMANCE_DIR");
	return from_environment != nullptr ? from_environment : SKATE_CONFORMANCE_DIR;
}

inline bool environment_says(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && std::strcmp(value, "1") == 0;
}

//! The corpus is part of every checkout: without it a check fails, unless SKATE_ALLOW_NO_CORPUS=1 lets it
//! skip (a trimmed copy of the sources).
#define SKIP_OR_FAIL_WITHOUT_CORPUS(have_corpus)                                                                   \
	do                                                                                                               \
	{                                                                                                                \
		if (!(have_corpus))                                                                                          \
		{                                                                                                            \
			if (corpus_lists::environment_says("SKATE_ALLOW_NO_CORPUS"))                                             \
				GTEST_SKIP() << "no corpus at " << corpus_lists::corpus_folder() << " (SKATE_ALLOW_NO_CORPUS=1)";    \
			FAIL() << "no corpus at " << corpus_lists::corpus_folder()                                             \
			       << " (set SKATE_CONFORMANCE_DIR, or SKATE_ALLOW_NO_CORPUS=1 to skip)";                           \
		}                                                                                                            \
	} while (false)

inline std::set<std::string> read_list(const std::string& path)
{
	std::set<std::string> names;
	std::ifstream in(path);
	std::string line;
	while (std::getline(in, line))
		if (!line.empty())
			names.insert(line);
	return names;
}

//! Compares what the movies do now with the list at `path` (one name a line): a listed movie that no
//! longer does `what` fails the test; a movie that now does and is not listed is printed.
inline void check_against_list(const std::set<std::string>& now, const std::string& path, const char* what)
{
	if (environment_says("SKATE_UPDATE_CORPUS_LISTS"))
	{
		std::ofstream out(path);
		for (const std::string& name : now)
			out << name << '\n';
		std::printf("wrote %s (%zu movies)\n", path.c_str(), now.size());
		return;
	}
	const std::set<std::string> listed = read_list(path);
	EXPECT_FALSE(listed.empty()) << "no list at " << path;
	for (const std::string& name : listed)
		EXPECT_TRUE(now.count(name)) << name << " is listed in " << path << " but no longer " << what;
	for (const std::string& name : now)
		if (!listed.count(name))
			std::printf("now %s, add it to %s: %s\n", what, path.c_str(), name.c_str());
}
} // namespace corpus_lists

#endif
