// HTTP answer framing without a network: Content-Length, chunks, limits and hostile input.
#include "OvrinHttpResponse.h"

#include <gtest/gtest.h>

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
}
