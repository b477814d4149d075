// The two builds of the SDK (the game's and the online UI's) and every way in which they differ.
#ifndef OVRIN_EDITION_H
#define OVRIN_EDITION_H

#include <cstdint>

class OvrinFileTable;
class OvrinHostCache;

//! One copy of the SDK: its behaviour switches and its own process-wide state (file slots, host cache).
//! The game's copy is OvrinEdition::Game(); the online UI's copy (namespace kestra) is OvrinEdition::Kestra().
struct OvrinEdition
{
	const char* name;
	//! The game's encoder adds one value-0 character when the input ends exactly on a 6-bit group.
	bool padsWholeGroups;
	//! The online UI ends every GET request text with '|'.
	bool terminatesGetRequests;
	//! Largest piece of a request handed to one send (the game spreads uploads over frames); 0 sends it whole.
	uint32_t sendPieceBytes;
	//! Longest GET query ("b=" and the encoded request), in characters.
	uint32_t maxQueryChars;
	//! The game's socket layer prints its progress on standard output (see progress()); the online UI's prints nothing.
	bool printsSocketProgress;
	//! The game's socket tells its owner how much of the answer has arrived after every receive.
	bool reportsResponseLength;
	//! The online UI's socket takes every answer to announce its length: a missing Content-Length reads as 0 and
	//! the end of the stream is an error. The game's lets the end of the stream end an answer of no announced
	//! length, whose body is then decoded as chunks.
	bool answersNeedALength;

	OvrinFileTable& files;
	OvrinHostCache& hosts;

	//! The socket layer's progress, printf-style and printed as given (each text carries its own line end), for
	//! a copy that prints it.
	void progress(const char* format, ...) const __attribute__((format(printf, 2, 3)));

	static OvrinEdition& Game();
	static OvrinEdition& Kestra();
};

#endif
