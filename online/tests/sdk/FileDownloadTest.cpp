// Ranged file downloads against the loopback file server, and the answer's progress as it arrives.
#include "OvrinEdition.h"
#include "OvrinHttp.h"
#include "OvrinSocket.h"
#include "OvrinTestPeer.h"
#include "OvrinTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace
{
//! A file whose every byte tells its place.
std::string numberedFile(size_t size)
{
	std::string text;
	// Byte i is the digit i % 10, so a slice that starts a few bytes off shows up as different
	// text.
	for (size_t i = 0; text.size() < size; ++i)
		text += std::to_string(i % 10);
	return text;
}

//! Runs the transport to its end, noting every distinct answer length seen on the way.
std::vector<int> runToEnd(OvrinHttp& http)
{
	std::vector<int> lengths;
	// The step limit ends a stalled transfer after roughly five seconds or a little more, so a
	// hang becomes a failed check in the caller instead of a stuck run.
	for (int step = 0; step < 5000 && http.IsInProgress(); ++step)
	{
		http.UpdateRequest();
		// The length is read after the update, so the step that finishes the transfer is still
		// noted. Zero and an unchanged length are skipped.
		if (http.GetResponseLen() > 0 && (lengths.empty() || lengths.back() != http.GetResponseLen()))
			lengths.push_back(http.GetResponseLen());
		usleep(1000);
	}
	return lengths;
}
} // namespace

class FileDownload : public OvrinSdkTest
{
};

TEST_F(FileDownload, RangesComeBackWhetherOrNotTheServerHonoursThem)
{
	const std::string file = numberedFile(500);
	struct Case
	{
		const char* mode;
		int from;
		int to;
		const char* range;  // the Range header sent, "" for none
		std::string expected;
	};
	// Both ends are inclusive, so 10-19 is ten bytes. An end of 0 means up to the end of the file,
	// and 0 for both sends no Range header. In "norange" mode the client must still deliver just
	// the requested part: 495-900 of 500 bytes gives the last 5, and a start of 600 gives an empty
	// answer without an error.
	const Case cases[] = {
		{"range", 10, 19, "bytes=10-19", file.substr(10, 10)},
		{"norange", 10, 19, "bytes=10-19", file.substr(10, 10)},
		{"range", 490, 0, "bytes=490-", file.substr(490)},
		{"norange", 490, 0, "bytes=490-", file.substr(490)},
		{"range", 0, 4, "bytes=0-4", file.substr(0, 5)},
		{"norange", 0, 0, "", file},
		{"norange", 495, 900, "bytes=495-900", file.substr(495)},
		{"norange", 600, 0, "bytes=600-", ""},
	};
	for (const Case& c : cases)
	{
		OvrinTestPeer peer({OvrinTestPeer::Answer{c.mode, file}});
		ASSERT_TRUE(peer.Running());
		OvrinHttp http(OvrinEdition::Game(), peer.Host().c_str(), "7", "/");
		// The cases starting at 10 also exercise the referer; the others pass null and expect the
		// header to be absent or empty.
		ASSERT_TRUE(http.downloadFile("files.test", "/data/track.ogg", "id=5", c.from == 10 ? "http://r/" : nullptr,
		                              c.from, c.to));
		runToEnd(http);
		std::string label = std::string(c.mode) + " " + std::to_string(c.from) + "-" + std::to_string(c.to);
		EXPECT_FALSE(http.IsErrorOccurred()) << label;
		// This holds for the empty answer too: a start past the end still yields a non-null
		// response of length 0.
		ASSERT_NE(http.GetResponse(), nullptr) << label;
		EXPECT_EQ(std::string(http.GetResponse(), size_t(http.GetResponseLen())), c.expected) << label;
		OvrinTestPeer::Fields request = peer.Request(0);
		EXPECT_EQ(request["target"], "/data/track.ogg") << label;
		EXPECT_EQ(request["header:host"], "files.test") << label;
		EXPECT_EQ(request["header:range"], c.range) << label;
		EXPECT_EQ(request["header:cookie"], "id=5") << label;
		EXPECT_EQ(request["header:referer"], c.from == 10 ? "http://r/" : "") << label;
	}
}

TEST_F(FileDownload, ShortBodyAndErrorStatusFail)
{
	// The server announces 100 bytes more than it sends, then closes.
	OvrinTestPeer peer({OvrinTestPeer::Answer{"drop", numberedFile(300)}});
	ASSERT_TRUE(peer.Running());
	OvrinHttp http(OvrinEdition::Game(), peer.Host().c_str(), "7", "/");
	ASSERT_TRUE(http.downloadFile("h", "/f", nullptr, nullptr, 0, 0));
	runToEnd(http);
	EXPECT_TRUE(http.IsErrorOccurred());
	// The 300 bytes that did arrive are not reported, so a caller can't mistake a cut-off file for
	// a complete one.
	EXPECT_EQ(http.GetResponseLen(), 0);

	// A missing host and a negative start are refused at the call itself, and the transport is
	// left in the error state.
	EXPECT_FALSE(http.downloadFile(nullptr, "/f", nullptr, nullptr, 0, 0));
	EXPECT_FALSE(http.downloadFile("h", "/f", nullptr, nullptr, -1, 0));
	EXPECT_TRUE(http.IsErrorOccurred());
}

TEST_F(FileDownload, GameCopyReportsTheAnswerLengthAsItArrives)
{
	// Longer than three steps take.
	const std::string file = numberedFile(3 * OvrinSocket::kStepReceiveBytes + 1);
	for (OvrinEdition* edition : {&OvrinEdition::Game(), &OvrinEdition::Kestra()})
	{
		OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", file}});
		ASSERT_TRUE(peer.Running());
		OvrinHttp http(*edition, peer.Host().c_str(), "7", "/");
		ASSERT_TRUE(http.sendByGet(peer.Url().c_str(), "b=x"));
		std::vector<int> lengths = runToEnd(http);
		ASSERT_FALSE(http.IsErrorOccurred()) << edition->name;
		ASSERT_FALSE(lengths.empty()) << edition->name;
		EXPECT_EQ(lengths.back(), int(file.size())) << edition->name;
		// Three full steps plus one byte need at least four receiving steps, so more than two
		// distinct lengths must be seen on the way.
		if (edition == &OvrinEdition::Game())
			EXPECT_GT(lengths.size(), 2u) << "growing lengths while the answer arrives";
		else
			EXPECT_EQ(lengths.size(), 1u) << "the online UI's copy only knows the whole answer";
		// runToEnd drops only equal neighbours, so a length that shrank midway would be in the
		// list and fail here.
		for (size_t i = 1; i < lengths.size(); ++i)
			EXPECT_LT(lengths[i - 1], lengths[i]);
	}
}
