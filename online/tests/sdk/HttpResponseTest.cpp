// HTTP answer framing: Content-Length, chunks, limits and hostile input; chunks as a real peer sends them.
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
	OvrinHttpResponse response;
	const std::string answer("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab\0de", 43);
	for (size_t i = 0; i + 1 < answer.size(); ++i)
		ASSERT_EQ(response.Append(&answer[i], 1), OvrinHttpResponse::RESPONSE_INCOMPLETE) << i;
	EXPECT_EQ(response.Append(&answer.back(), 1), OvrinHttpResponse::RESPONSE_COMPLETE);
	EXPECT_EQ(response.Body(), std::string("ab\0de", 5));
}

// The largest body accepted, announced and arriving in 16 KB reads: it is written once into room taken when
// the header came, never moved (a body grown as it arrives is copied whole at each growth).
TEST(HttpResponse, AnAnnouncedBodyIsNeverCopiedAsItArrives)
{
	const size_t size = OvrinHttpResponse::kMaxBodyBytes;
	const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
	OvrinHttpResponse response;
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

// The largest bodies accepted without an announced length, chunked or ended by the close, in 16 KB pieces:
// the body grows by doubling its room, so the bytes moved at its growths stay below twice the body (a body
// grown to fit each piece would move about 8 GB here).
TEST(HttpResponse, AnUnannouncedBodyGrowsWithoutCopyingItWholeAtEachPiece)
{
	const size_t size = OvrinHttpResponse::kMaxBodyBytes;
	const size_t pieceBytes = 16 * 1024;
	for (const bool chunked : {true, false})
	{
		const std::string header =
		    std::string("HTTP/1.1 200 OK\r\n") + (chunked ? "Transfer-Encoding: chunked\r\n" : "") + "\r\n";
		OvrinHttpResponse response;
		ASSERT_EQ(response.Append(header.data(), header.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE);
		std::string data(pieceBytes, 'x');
		const char* storage = response.Body().data();
		size_t moved = 0;
		for (size_t at = 0; at < size; at += pieceBytes)
		{
			data[0] = char('a' + at / pieceBytes % 26);
			const std::string piece = chunked ? "4000\r\n" + data + "\r\n" : data;
			const size_t before = response.Body().size();
			ASSERT_EQ(response.Append(piece.data(), piece.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE);
			if (response.Body().data() != storage)
				moved += before;
			storage = response.Body().data();
		}
		const std::string end = chunked ? "0\r\n\r\n" : "";
		EXPECT_EQ(chunked ? response.Append(end.data(), end.size()) : response.EndOfStream(),
		          OvrinHttpResponse::RESPONSE_COMPLETE);
		EXPECT_LE(moved, 2 * size) << chunked;
		ASSERT_EQ(response.Body().size(), size);
		EXPECT_EQ(response.Body()[size - pieceBytes], char('a' + (size / pieceBytes - 1) % 26));
	}
}

TEST(HttpResponse, ChunkedBodiesDecodeOrAreRefused)
{
	struct Case
	{
		const char* body;
		OvrinHttpResponse::EProgress progress;
		const char* decoded;
	};
	const Case cases[] = {
		{"3\r\nabc\r\n2;x=1\r\nde\r\n0\r\n\r\n", OvrinHttpResponse::RESPONSE_COMPLETE, "abcde"},
		{"3\r\nabc\r\n0\r\nTrailer: t\r\n\r\n", OvrinHttpResponse::RESPONSE_COMPLETE, "abc"},
		{"3\r\nabc\r\n", OvrinHttpResponse::RESPONSE_INCOMPLETE, ""},
		{"3\r\nab", OvrinHttpResponse::RESPONSE_INCOMPLETE, ""},
		{"zz\r\nabc\r\n0\r\n\r\n", OvrinHttpResponse::RESPONSE_MALFORMED, ""},
		{"3\r\nabcX\r\n0\r\n\r\n", OvrinHttpResponse::RESPONSE_MALFORMED, ""},
		{"FFFFFFFFFFFF\r\n", OvrinHttpResponse::RESPONSE_MALFORMED, ""},
	};
	for (const Case& c : cases)
	{
		std::string decoded;
		EXPECT_EQ(OvrinHttpResponse::DecodeChunked(c.body, decoded), c.progress) << c.body;
		if (c.progress == OvrinHttpResponse::RESPONSE_COMPLETE)
		{
			EXPECT_EQ(decoded, c.decoded);
		}
	}
}

TEST(HttpResponse, CloseEndsOnlyABodyWithoutLength)
{
	OvrinHttpResponse open;
	const std::string unframed = "HTTP/1.1 200 OK\r\n\r\nrest";
	EXPECT_EQ(open.Append(unframed.data(), unframed.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE);
	EXPECT_EQ(open.EndOfStream(), OvrinHttpResponse::RESPONSE_COMPLETE);
	EXPECT_EQ(open.Body(), "rest");

	OvrinHttpResponse cut;
	const std::string shortBody = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nrest";
	cut.Append(shortBody.data(), shortBody.size());
	EXPECT_EQ(cut.EndOfStream(), OvrinHttpResponse::RESPONSE_MALFORMED);

	OvrinHttpResponse headless;
	headless.Append("HTTP/1.1 2", 10);
	EXPECT_EQ(headless.EndOfStream(), OvrinHttpResponse::RESPONSE_MALFORMED);
}

TEST(HttpResponse, OversizedHeadersAndBodiesAreRefused)
{
	OvrinHttpResponse endlessHeader;
	std::string filler(OvrinHttpResponse::kMaxHeaderBytes + 1, 'h');
	EXPECT_EQ(endlessHeader.Append(filler.data(), filler.size()), OvrinHttpResponse::RESPONSE_MALFORMED);

	OvrinHttpResponse huge;
	std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(OvrinHttpResponse::kMaxBodyBytes + 1) +
	                     "\r\n\r\n";
	EXPECT_EQ(huge.Append(header.data(), header.size()), OvrinHttpResponse::RESPONSE_MALFORMED);

	// Chunks of 1 MiB each pass alone; the seventeenth takes the body past its cap.
	OvrinHttpResponse manyChunks;
	const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
	ASSERT_EQ(manyChunks.Append(chunked.data(), chunked.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE);
	const std::string chunk = "100000\r\n" + std::string(1 << 20, 'c') + "\r\n";
	for (int i = 0; i < 16; ++i)
		ASSERT_EQ(manyChunks.Append(chunk.data(), chunk.size()), OvrinHttpResponse::RESPONSE_INCOMPLETE) << i;
	EXPECT_EQ(manyChunks.Append(chunk.data(), chunk.size()), OvrinHttpResponse::RESPONSE_MALFORMED);
}

// A python3 peer sends a long body in 16-byte chunks; the answer is read off the socket in whatever
// pieces arrive. Each received body byte is decoded once, however many reads the body takes.
TEST(HttpResponse, ManySmallChunksFromAPeerAreEachDecodedOnce)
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

	OvrinHttpResponse response;
	std::string wire;
	int reads = 0;
	OvrinHttpResponse::EProgress progress = OvrinHttpResponse::RESPONSE_INCOMPLETE;
	char buffer[4096];
	while (progress == OvrinHttpResponse::RESPONSE_INCOMPLETE)
	{
		const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
		if (got <= 0)
			break;
		++reads;
		wire.append(buffer, size_t(got));
		progress = response.Append(buffer, size_t(got));
	}
	close(fd);
	ASSERT_EQ(progress, OvrinHttpResponse::RESPONSE_COMPLETE);
	EXPECT_EQ(response.Body(), body);
	EXPECT_GT(reads, 10);
	// 18750 chunks of "10\r\n" + 16 bytes + "\r\n", then "0\r\n\r\n".
	const size_t bodyOnWire = 18750 * (4 + 16 + 2) + 5;
	EXPECT_EQ(wire.size() - (wire.find("\r\n\r\n") + 4), bodyOnWire);
	EXPECT_EQ(response.ChunkBytesDecoded(), bodyOnWire);
}
