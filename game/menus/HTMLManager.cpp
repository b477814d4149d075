// HTMLManager: markup groups found by their exact id, tags applied in table order, then unwrapped.
#include "menus/HTMLManager.h"

#include "core/Application.h"
#include "data/PyDataConstants.h"

#include <cctype>
#include <cstring>

namespace
{
const char* const HEX_DIGITS = "0123456789ABCDEF";
const size_t NONE = std::string::npos;

int constantOrZero(const PyDataConstants* constants, const char* key)
{
	return constants != nullptr ? constants->getConstant("Player", key) : 0;
}

//! The first "$<id>" not followed by a further digit (so "$1" never matches "$12"); NONE when absent.
// Intended: wrong result: a group is found by its whole id, as "$1" also formatted the groups of id 12 and cut the id of a "$12" group whose letters held "%".
size_t findGroup(const std::string& text, const std::string& pattern)
{
	for (size_t at = text.find(pattern); at != NONE; at = text.find(pattern, at + 1))
	{
		const size_t after = at + pattern.size();
		if (after >= text.size() || !std::isdigit(static_cast<unsigned char>(text[after])))
			return at;
	}
	return NONE;
}

//! The "}" that closes the "{" at open, counting nested pairs; NONE when the text ends first.
size_t matchingBrace(const std::string& text, size_t open)
{
	int depth = 0;
	for (size_t i = open; i < text.size(); ++i)
	{
		if (text[i] == '{')
			++depth;
		else if (text[i] == '}' && --depth == 0)
			return i;
	}
	return NONE;
}

//! Removes the group's head ("$", id, letters, "{") and its closing "}", keeping the span.
void unwrap(std::string& text, size_t group)
{
	const size_t open = text.find('{', group);
	if (open == NONE)
	{
		text.erase(group, 1); // a "$" without a span: only the sign goes
		return;
	}
	const size_t close = matchingBrace(text, open);
	if (close != NONE)
		text.erase(close, 1);
	text.erase(group, open + 1 - group);
}

//! The label's position between the group's id and its "{"; NONE when it is not there.
size_t labelBefore(const std::string& text, size_t idEnd, size_t open, char label)
{
	const size_t at = text.find(label, idEnd);
	return at != NONE && at < open ? at : NONE;
}

//! Applies one tag to the first group of the pattern; false when the group does not carry it.
bool applyTag(std::string& text, const std::string& pattern, const HTMLManager::HTMLTags& tag, bool on)
{
	const size_t group = findGroup(text, pattern);
	if (group == NONE)
		return false;
	const size_t idEnd = group + pattern.size();
	size_t open = text.find('{', idEnd);
	if (open == NONE || labelBefore(text, idEnd, open, tag.label) == NONE)
		return false;
	const size_t percent = text.find('%', idEnd);
	if (percent != NONE && percent < open)
	{
		// Letters before "%" are for the highlighted text, those after it for the plain text.
		if (on)
			text.erase(percent, open - percent);
		else
			text.erase(idEnd, percent + 1 - idEnd);
		open = text.find('{', idEnd);
	}
	const size_t label = labelBefore(text, idEnd, open, tag.label);
	if (label == NONE)
		return false;
	const size_t close = matchingBrace(text, open);
	text.insert(close == NONE ? text.size() : close, tag.end_tag);
	text.insert(open + 1, tag.beg_tag);
	text.erase(label, 1);
	return true;
}
} // namespace

const HTMLManager::HTMLTags* HTMLManager::InitHTMLCodes()
{
	static const HTMLTags* codes = [] {
		const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
		const std::string colour1 = convertHex(constantOrZero(constants, "TutorialTextColor1"));
		const std::string colour2 = convertHex(constantOrZero(constants, "TutorialTextColor2"));
		const std::string size = std::to_string(constantOrZero(constants, "TutorialTextSize"));
		static const HTMLTags tags[TAG_COUNT] = {
			{'b', "<b>", "</b>"},
			{'u', "<u>", "</u>"},
			{'f', "<font color=\"#" + colour1 + "\">", "</font>"},
			{'g', "<font color=\"#" + colour2 + "\">", "</font>"},
			{'s', "<font size=\"" + size + "\">", "</font>"},
		};
		return tags;
	}();
	return codes;
}

std::string HTMLManager::convertHex(int value)
{
	std::string out(6, '0');
	for (int i = 5; i >= 0; --i, value >>= 4)
		out[size_t(i)] = HEX_DIGITS[value & 0xF];
	return out;
}

std::string HTMLManager::convertHTML(const std::string& text, int id, bool on)
{
	const HTMLTags* tags = InitHTMLCodes();
	std::string out = text;
	for (int t : {id, int(ALWAYS_FORMATTED_ID)})
	{
		const std::string pattern = "$" + std::to_string(t);
		for (size_t group = findGroup(out, pattern); group != NONE; group = findGroup(out, pattern))
		{
			for (int j = 0; j < TAG_COUNT; ++j)
				while (applyTag(out, pattern, tags[j], on))
				{
				}
			unwrap(out, findGroup(out, pattern));
		}
	}
	for (size_t group = out.find('$'); group != NONE; group = out.find('$', group))
		unwrap(out, group);
	return out;
}

int HTMLManager::strposi(const char* text, const char* part)
{
	const char* at = text != nullptr && part != nullptr ? std::strstr(text, part) : nullptr;
	return at != nullptr ? int(at - text) : -1;
}
