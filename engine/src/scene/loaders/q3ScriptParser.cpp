// zaz::scene::quake3::parseScript: the tokenizer and block parser of shader scripts and level entity text.
#include "IQ3Shader.h"
#include "zazMath.h"

namespace zaz
{
namespace scene
{
namespace quake3
{
namespace
{
enum E_Q3_SCRIPT_TOKEN
{
	EQST_UNRESOLVED = 0,
	EQST_END,
	EQST_GROUP_OPEN,
	EQST_GROUP_CLOSE,
	EQST_QUOTED,
	EQST_WORD,
	EQST_LINE_END,
	EQST_COMMENT,
	EQST_SLASH
};

bool isBlank(c8 c) { return c == ' ' || c == '\t' || c == '\r'; }

//! Splits script text into tokens. The text need not end in a zero byte; a zero byte where a token
//! would begin ends it.
class CScriptTokenizer
{
public:
	CScriptTokenizer(const c8* text, u32 size) : Source(text), SourceSize(text ? size : 0) {}

	E_Q3_SCRIPT_TOKEN parser_nextToken(core::stringc& token)
	{
		token = "";
		while (Position < SourceSize && isBlank(Source[Position]))
			++Position;
		if (Position >= SourceSize)
			return EQST_END;
		const c8 c = Source[Position++];
		switch (c)
		{
		case 0:
			return EQST_END;
		case '\n':
			return EQST_LINE_END;
		case '{':
			return EQST_GROUP_OPEN;
		case '}':
			return EQST_GROUP_CLOSE;
		case '"':
			return quoted(token);
		case '/':
			return slash(token);
		default:
			return word(c, token);
		}
	}

private:
	E_Q3_SCRIPT_TOKEN quoted(core::stringc& token)
	{
		// The quoted bytes are appended at once: one by one, each would copy the text so far.
		const u32 start = Position;
		while (Position < SourceSize && Source[Position] != '"')
			++Position;
		token.append(core::stringc(Source + start, Position - start));
		if (Position == SourceSize)
			return EQST_END;
		++Position;
		return EQST_QUOTED;
	}

	E_Q3_SCRIPT_TOKEN slash(core::stringc& token)
	{
		if (Position >= SourceSize)
			return EQST_END;
		const c8 d = Source[Position++];
		if (isBlank(d))
			return EQST_SLASH;
		if (d == '/')
		{
			// Intended: wrong result: a comment leaves its line feed to end the line, instead of swallowing it and running the line before it into the next.
			while (Position < SourceSize && Source[Position] != '\n')
				++Position;
			return Position < SourceSize ? EQST_COMMENT : EQST_END;
		}
		// Any other character, a '*' too, starts a word without the slash.
		return word(d, token);
	}

	E_Q3_SCRIPT_TOKEN word(c8 first, core::stringc& token)
	{
		token.append(first);
		// The word's bytes are appended at once: one by one, each would copy the word so far.
		const u32 start = Position;
		// Intended: wrong result: a line feed ends the word and is read again as the line's end, instead of running the words of a file with LF line ends together into no block at all.
		while (Position < SourceSize && Source[Position] != '\n' && !isBlank(Source[Position]))
			++Position;
		token.append(core::stringc(Source + start, Position - start));
		if (Position == SourceSize)
			return EQST_END;
		if (Source[Position] != '\n')
			++Position;
		return EQST_WORD;
	}

	const c8* Source;
	u32 SourceSize;
	u32 Position = 0;
};

SVarGroupList* newList()
{
	SVarGroupList* list = new SVarGroupList();
	list->VariableGroup.push_back(SVarGroup());
	return list;
}

//! Appends a word to a variable's content, the room doubled when it runs out.
void appendWord(core::stringc& content, const core::stringc& word)
{
	const u32 needed = content.size() + 1 + word.size() + 1;
	if (needed > content.allocated_size())
		content.reserve(core::max_(needed, 2 * content.allocated_size()));
	if (content.size())
		content.append(' ');
	content.append(word);
}

void lowerAscii(core::stringc& text)
{
	for (u32 i = 0; i < text.size(); ++i)
		if (text[i] >= 'A' && text[i] <= 'Z')
			text[i] = c8(text[i] - 'A' + 'a');
}
} // namespace

void parseScript(const c8* text, u32 size, core::array<SVarGroupList*>& blocks)
{
	CScriptTokenizer tokenizer(text, size);
	SVarGroupList* list = newList();
	// The groups that enclose the active one, innermost last: a block closes back into its parent at
	// any depth, and the outermost one's close completes the block.
	// Intended: wrong result: every enclosing group is remembered, instead of one, so that a block nested three deep does not swallow the rest of the text into one list.
	core::array<u32> enclosing;
	u32 active = 0;
	SVariable pending;
	core::stringc token;
	for (;;)
	{
		const E_Q3_SCRIPT_TOKEN kind = tokenizer.parser_nextToken(token);
		if (kind == EQST_END)
			break;
		switch (kind)
		{
		case EQST_GROUP_OPEN:
			enclosing.push_back(active);
			list->VariableGroup.push_back(SVarGroup());
			active = list->VariableGroup.size() - 1;
			pending.clear();
			break;
		case EQST_LINE_END:
			if (pending.isValid())
				list->VariableGroup[active].Variable.push_back(pending);
			pending.clear();
			break;
		case EQST_WORD:
		case EQST_QUOTED:
			lowerAscii(token);
			if (!pending.isValid())
			{
				pending.name = token;
				pending.content = "";
			}
			else
				appendWord(pending.content, token);
			break;
		case EQST_GROUP_CLOSE:
			pending.clear();
			if (enclosing.empty())
				break; // a stray closing brace outside every block
			active = enclosing.getLast();
			enclosing.erase(enclosing.size() - 1);
			if (enclosing.empty())
			{
				blocks.push_back(list);
				list = newList();
				active = 0;
			}
			break;
		default:
			break;
		}
	}
	list->drop();
}
} // namespace quake3
} // namespace scene
} // namespace zaz
