// "key: value" text files.
#include "OvrinConfigFile.h"

#include "OvrinEdition.h"
#include "OvrinFileTable.h"

namespace
{
std::string withoutLeadingSpaces(const std::string& text)
{
	size_t first = text.find_first_not_of(' ');
	return first == std::string::npos ? std::string() : text.substr(first);
}
} // namespace

bool OvrinConfigFile::Read(OvrinEdition& edition, const char* name, Entries& entries)
{
	int handle = edition.files.Open(name, "rb");
	if (!handle)
		return false;
	long length = edition.files.Length(handle);
	// Intended: unsafe input: a file of any size was read whole into memory; one larger than any configuration counts as unreadable.
	bool fits = length >= 0 && length <= kMaxFileBytes;
	std::string text(fits ? size_t(length) : 0, '\0');
	if (fits && !text.empty())
		text.resize(edition.files.Read(&text[0], 1, text.size(), handle));
	edition.files.Close(handle);
	if (fits)
		Parse(text, entries);
	return fits;
}

void OvrinConfigFile::Parse(const std::string& text, Entries& entries)
{
	size_t start = 0;
	while (start < text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(start, end - start);
		start = end + 1;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (line.empty())
			break;
		// A line without ':' is all key, with an empty value.
		size_t colon = line.find(':');
		std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
		entries.emplace_back(withoutLeadingSpaces(line.substr(0, colon)), withoutLeadingSpaces(value));
	}
}
