// Seeds of the answer fuzz target: HTTP answers framed by length and by chunks, service answers of each
// component and a configuration file. The first byte of each also sets the piece size of the HTTP feed.
#include "FuzzSeeds.h"

namespace
{
FuzzSeed text(const char* name, const std::string& body)
{
	return {name, std::vector<uint8_t>(body.begin(), body.end())};
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
		text("length.http", "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nX: y\r\n\r\nf|1|r|s|ab|c|"),
		text("chunked.http", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
		                     "5\r\nf|1|r\r\nA;ext=1\r\n|s|vid|AB|\r\n0\r\n\r\n"),
		text("config.answer", "f|1|r|s|OvrinURL|http://x/y.php|type|t|OVPHPVerNo|3|ChatServer|c|"),
		text("upload.answer", "f|105|r|s|vid|A1B2|u|77|"),
		text("failure.answer", "f|106|r|f|e|12|"),
		// An answer many receives long.
		text("large.http", "HTTP/1.1 200 OK\r\nContent-Length: 65545\r\n\r\nf|81|r|s|" + std::string(65536, 'p')),
		text("config.file", "OvrinURL=http://x/y.php\nChatServer=c\n\nbroken line\nOVPHPVerNo=3\n"),
	};
}
