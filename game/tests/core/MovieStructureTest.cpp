// A movie read whole by the start-up check: small movies made with the fixtures' writer, whole and damaged in
// each of the ways a damaged body shows.
#include "core/MovieStructure.h"

#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using fixtures::SwfWriter;

SwfWriter movie()
{
	return SwfWriter(8, {0, 9600, 0, 6400}, 30, 1);
}

//! Push "a", Trace, End: an action block of three records.
const std::vector<uint8_t> TRACE_A = {0x96, 0x03, 0x00, 0x00, 'a', 0x00, 0x26, 0x00};

std::vector<unsigned char> bytes(const SwfWriter& writer)
{
	const std::vector<uint8_t> file = writer.fws();
	return {file.begin(), file.end()};
}

TEST(MovieStructure, AWholeMovieIsTakenAndADamagedOneIsToldWhere)
{
	SwfWriter sprite = movie();
	sprite.tag(12, TRACE_A).showFrame().end();
	struct Case
	{
		const char* what;
		std::function<void(SwfWriter&)> tags;
		const char* problem; // the start of it; empty: whole
	};
	const Case cases[] = {
		{"actions, a sprite and init actions", [&](SwfWriter& w) {
			 w.tag(12, TRACE_A).defineSprite(1, 1, sprite).tag(59, {1, 0, 0x00}).showFrame().end();
		 }, ""},
		{"actions without their end action, as some tools write them", [](SwfWriter& w) {
			 w.tag(12, {0x96, 0x03, 0x00, 0x00, 'a', 0x00, 0x26}).showFrame().end();
		 }, ""},
		{"no end tag", [](SwfWriter& w) { w.showFrame(); }, ""},
		{"an action's payload past its tag", [](SwfWriter& w) {
			 w.tag(12, {0x96, 0x30, 0x00, 0x00, 'a', 0x00}).showFrame().end();
		 }, "damaged: action 0x96 at byte "},
		{"bytes after the end action", [](SwfWriter& w) { w.tag(12, {0x26, 0x00, 0x17, 0x26}).showFrame().end(); },
		 "damaged: the actions at byte "},
		{"a tag past the movie's end", [](SwfWriter& w) { w.showFrame().rawTagHeader(2, 500).raw({1, 2, 3}); },
		 "damaged: tag 2 at byte "},
		{"a tag number no movie holds", [](SwfWriter& w) { w.tag(851, {1, 2}).showFrame().end(); },
		 "damaged: tag 851 at byte "},
		{"a tag past its sprite's end", [](SwfWriter& w) {
			 w.tag(39, {1, 0, 1, 0, 0x3f, 0x00, 0x10, 0, 0, 0}).showFrame().end();
		 }, "damaged: tag 0 at byte "},
		{"an end tag before the movie's end", [](SwfWriter& w) { w.end().showFrame(); },
		 "damaged: an end tag at byte "},
	};
	for (const Case& c : cases)
	{
		SwfWriter w = movie();
		c.tags(w);
		const std::string problem = MovieStructure::Problem(bytes(w));
		EXPECT_EQ(problem.compare(0, std::string(c.problem).size(), c.problem), 0) << c.what << ": " << problem;
		EXPECT_EQ(problem.empty(), *c.problem == '\0') << c.what << ": " << problem;
	}
}

TEST(MovieStructure, AFrameHeaderPastTheMovieIsDamaged)
{
	std::vector<unsigned char> cut = bytes(movie());
	cut.resize(10);
	cut[4] = 10, cut[5] = cut[6] = cut[7] = 0; // the length it declares
	EXPECT_EQ(MovieStructure::Problem(cut), "damaged: its frame header runs past its end");
	EXPECT_EQ(MovieStructure::Problem({'F', 'W', 'S', 8, 8, 0, 0, 0}), "damaged: no frame header");
}
} // namespace
