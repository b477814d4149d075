// HTTP answer framing: Content-Length, the game's copy's answers ended by the close (chunks decoded then), limits
// and hostile input; chunks as a real peer sends them.
#include "OvrinEdition.h"
#include "OvrinHttpResponse.h"
#include "OvrinTestPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

TEST(HttpResponse, ContentLengthIsFoundInAnyLetterCase)
{
	struct Case
	{
		const char* header;
		long long length;
	};
	const Case cases[] = {
		{"HTTP/1.1 200 OK\r\nContent-Length: 12", 12},
		{"HTTP/1.1 200 OK\r\ncontent-length:7\r\nX: y", 7},
		{"HTTP/1.1 200 OK\r\nCONTENT-LENGTH:   0  ", 0},
		{"HTTP/1.1 200 OK\r\nX-Content-Length: 5", -1},
		{"HTTP/1.1 200 OK\r\nContent-Length: -5", -1},
		{"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999", -1},
		{"HTTP/1.1 200 OK", -1},
	};
	for (const Case& c : cases)
		EXPECT_EQ(OvrinHttpResponse::ContentLength(c.header), c.length) << c.header;
}

TEST(HttpResponse, BodyCompletesAtTheAnnouncedLengthAcrossPieces)
{
	for (OvrinEdition* edition : {&OvrinEdition::Game(), &OvrinEdition::Kestra()})
	{
		OvrinHttpResponse response(*edition);
		const std::string answer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab\0de", 43);
		for (size_t i = 0; i + 1 < answer.size(); ++i)
			ASSERT_EQ(response.Append(&answer[i], 1), OvrinHttpResponse::RESPONSE_INCOMPLETE) << i;
		EXPECT_EQ(response.Append(&answer.back(), 1), OvrinHttpResponse::RESPONSE_COMPLETE);
		EXPECT_EQ(response.Body(), std::string("ab\0de", 5)) << edition->name;
	}
}

// Bytes past the announced length, in the read that completes the body or in one of their own: the answer
// completes with the body it announced.
TEST(HttpResponse, BytesPastTheAnnouncedLengthAreNotTheBody)
{
	const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n";
	for (OvrinEdition* edition : {&OvrinEdition::Game(), &OvrinEdition::Kestra()})
		for (const std::vector<std::string>& reads : {std::vector<std::string>{header + "f|81HTTP/1.1 200"},
		                                              std::vector<std::string>{header + "f|", "81|r|s|"}})
		{
			OvrinHttpResponse response(*edition);
			OvrinHttpResponse::EProgress progress = OvrinHttpResponse::RESPONSE_INCOMPLETE;
			for (const std::string& read : reads)
				progress = response.Append(read.data(), read.size());
			EXPECT_EQ(progress, OvrinHttpResponse::RESPONSE_COMPLETE) << edition->name << " " << reads.size();
			EXPECT_EQ(response.Body(), "f|81") << edition->name << " " << reads.size();
		}
}

// The largest body accepted, announced and arriving in 16 KB reads: it is written once into room taken when
// the header came, never moved (a body grown as it arrives is copied whole at each growth).
TEST(HttpResponse, AnAnnouncedBodyIsNeverCopiedAsItArrives)
{
	const size_t size = OvrinHttpResponse::kMaxBodyBytes;
	const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
	OvrinHttpResponse response(OvrinEdition::Game());
	ASSERT_EQ(response.Append(header.data(), header.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE);
	std::string piece(16 * 1024, 'x');
	const char* storage = nullptr;
	size_t moves = 0;
	for (size_t at = 0; at < size; at += piece.size())
	{
		piece[0] = char('a' + at / piece.size() % 26);
		const OvrinHttpResponse::EProgress progress = response.Append(piece.data(), piece.size());
		ASSERT_EQ(progress, at + piece.size() < size ? OvrinHttpResponse::RESPONSE_INCOMPLETE
		                                             : OvrinHttpResponse::RESPONSE_COMPLETE);
		moves += storage && response.Body().data() != storage;
		storage = response.Body().data();
	}
	EXPECT_EQ(moves, 0u);
	ASSERT_EQ(response.Body().size(), size);
	EXPECT_EQ(response.Body()[size - piece.size()], char('a' + (size / piece.size() - 1) % 26));
}

// The largest chunked body the game's copy accepts without an announced length, arriving in 16 KB pieces until
// the close: what arrives grows by doubling its room, so the bytes moved at its growths stay below twice the body
// (a body grown to fit each piece would move about 8 GB here).
TEST(HttpResponse, AnUnannouncedBodyGrowsWithoutCopyingItWholeAtEachPiece)
{
	const size_t pieceBytes = 16 * 1024;
	// One piece fewer than the cap holds leaves room for the last chunk's line.
	const size_t pieces = OvrinHttpResponse::kMaxBodyBytes / pieceBytes - 1;
	const std::string header = "HTTP/1.1 200 OK\r\n\r\n";
	OvrinHttpResponse response(OvrinEdition::Game());
	ASSERT_EQ(response.Append(header.data(), header.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE);
	// A chunk's size line and its line end take 8 bytes of its piece.
	std::string data(pieceBytes - 8, 'x');
	const char* storage = response.Body().data();
	size_t moved = 0;
	for (size_t n = 0; n < pieces; ++n)
	{
		data[0] = char('a' + n % 26);
		const std::string piece = "3ff8\r\n" + data + "\r\n";
		const size_t before = response.Body().size();
		ASSERT_EQ(response.Append(piece.data(), piece.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE);
		if (response.Body().data() != storage)
			moved += before;
		storage = response.Body().data();
	}
	ASSERT_EQ(response.Append("0\r\n\r\n", 5), OvrinHttpResponse::RESPONSE_INCOMPLETE);
	EXPECT_LE(moved, 2 * OvrinHttpResponse::kMaxBodyBytes);
	EXPECT_EQ(response.EndOfStream(), OvrinHttpResponse::RESPONSE_COMPLETE);
	ASSERT_EQ(response.Body().size(), pieces * data.size());
	EXPECT_EQ(response.Body()[(pieces - 1) * data.size()], char('a' + (pieces - 1) % 26));
	EXPECT_EQ(response.Body().back(), 'x');
}

TEST(HttpResponse, ChunkedBodiesDecodeWholeOrToNothing)
{
	struct Case
	{
		const char* body;
		const char* decoded;
	};
	const Case cases[] = {
		{"3\r\nabc\r\n2;x=1\r\nde\r\n0\r\n\r\n", "abcde"},
		{"3 comment\r\nabc\r\nA\r\n0123456789\r\n0\r\n", "abc0123456789"},
		{"3\r\nabc\r\n0\r\nTrailer: t\r\n\r\nanything", "abc"},
		{"0\r\n\r\n", ""},
		// Cut before the last chunk, or inside a chunk.
		{"3\r\nabc\r\n", ""},
		{"3\r\nab", ""},
		// A first line that is no chunk size line, chunk data not followed by its line end, a size past the body.
		{"f|81|r|s|abc", ""},
		{"zz\r\nabc\r\n0\r\n\r\n", ""},
		{"3x\r\nabc\r\n0\r\n\r\n", ""},
		{"3\r\nabcX\r\n0\r\n\r\n", ""},
		{"FFFFFFFFFFFFFFFFFFFF\r\nabc\r\n0\r\n\r\n", ""},
		{"", ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(OvrinHttpResponse::DecodeChunked(c.body), c.decoded) << c.body;
}

TEST(HttpResponse, OversizedHeadersAndBodiesAreRefused)
{
	OvrinHttpResponse endlessHeader(OvrinEdition::Game());
	std::string filler(OvrinHttpResponse::kMaxHeaderBytes + 1, 'h');
	EXPECT_EQ(endlessHeader.Append(filler.data(), filler.size()), OvrinHttpResponse::RESPONSE_MALFORMED);

	OvrinHttpResponse huge(OvrinEdition::Game());
	std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(OvrinHttpResponse::kMaxBodyBytes + 1) +
	                     "\r\n\r\n";
	EXPECT_EQ(huge.Append(header.data(), header.size()), OvrinHttpResponse::RESPONSE_MALFORMED);

	// An answer of no announced length is cut off once it holds more than the largest body.
	OvrinHttpResponse endless(OvrinEdition::Game());
	const std::string unannounced = "HTTP/1.1 200 OK\r\n\r\n";
	ASSERT_EQ(endless.Append(unannounced.data(), unannounced.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE);
	const std::string mebibyte(1 << 20, 'c');
	for (int i = 0; i < 16; ++i)
		ASSERT_EQ(endless.Append(mebibyte.data(), mebibyte.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE) << i;
	EXPECT_EQ(endless.Append("c", 1), OvrinHttpResponse::RESPONSE_MALFORMED);
}

// A python3 peer sends a long body in 16-byte chunks and closes; the answer is read off the socket in whatever
// pieces arrive, the game's copy taking the close as its end and decoding the chunks then.
TEST(HttpResponse, AChunkedAnswerFromAPeerIsDecodedAtTheClose)
{
	std::string body;
	for (int i = 0; i < 300000; ++i)
		body += char('a' + i % 23);
	OvrinTestPeer peer({OvrinTestPeer::Answer{"smallchunks", body}});
	ASSERT_TRUE(peer.Running());
	const std::string host = peer.Host();
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(uint16_t(std::stoi(host.substr(host.find(':') + 1))));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
	const std::string request = "GET /ovrin/request.php?b= HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
	ASSERT_EQ(send(fd, request.data(), request.size(), 0), ssize_t(request.size()));

	OvrinHttpResponse response(OvrinEdition::Game());
	int reads = 0;
	char buffer[4096];
	ssize_t got;
	while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0)
	{
		++reads;
		ASSERT_EQ(response.Append(buffer, size_t(got)), OvrinHttpResponse::RESPONSE_INCOMPLETE) << reads;
	}
	close(fd);
	EXPECT_EQ(got, 0) << "the peer closed";
	EXPECT_GT(reads, 10);
	// 18750 chunks of "10\r\n" + 16 bytes + "\r\n", then "0\r\n\r\n", held as they came until the close.
	EXPECT_EQ(response.BodyBytes(), size_t(18750 * (4 + 16 + 2) + 5));
	ASSERT_EQ(response.EndOfStream(), OvrinHttpResponse::RESPONSE_COMPLETE);
	EXPECT_EQ(response.Body(), body);
}
