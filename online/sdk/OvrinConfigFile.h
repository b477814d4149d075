// Reader of the SDK's "key: value" text files ("oconf.bar", "serverConfig.sav").
#ifndef OVRIN_CONFIG_FILE_H
#define OVRIN_CONFIG_FILE_H

#include <string>
#include <utility>
#include <vector>

struct OvrinEdition;

class OvrinConfigFile
{
public:
	using Entries = std::vector<std::pair<std::string, std::string>>;

	//! Lines end at '\n' (a '\r' before it is dropped); reading stops at the first empty line. Each line splits
	//! at its first ':' and leading spaces leave key and value; a line without ':' is all key, with an empty
	//! value. False when the file cannot be opened or is larger than kMaxFileBytes.
	static bool Read(OvrinEdition& edition, const char* name, Entries& entries);
	//! The same rules over text already in memory.
	static void Parse(const std::string& text, Entries& entries);

	static const long kMaxFileBytes = 64 * 1024;
};

#endif
