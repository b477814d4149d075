// libFuzzer target: the same received bytes through the chat guard and, as far as the guard hands them on, into
// the XML library's parser, in reads of the size the first byte gives. Fails when the parser holds elements
// deeper or a stanza longer than the guard's limits, or completes more stanzas from one receive than the guard
// lets through: the guard must read the stream as the parser does.
#include "../sdk/ChatGuardStream.h"
#include "../sdk/ChatParserOracle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	chat_guard_stream::ParserOracle library;
	chat_guard_stream::deliverFuzzInput(data, size, library);
	if (!library.WithinLimits())
		std::abort();
	return 0;
}
