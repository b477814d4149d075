// TraverseFunctionCollect: collecting the nodes of a scene walk, by user-property keys.
#include "core/TraverseFunctionCollect.h"

#include "ISceneNode.h"

#include <cstring>

namespace
{
bool isLineBreak(char c)
{
	return c == '\r' || c == '\n';
}

// Whether some line of the text begins with the key. The text is read in place, whatever its length.
bool someLineBeginsWith(const char* text, const char* key)
{
	const size_t keyLength = std::strlen(key);
	for (const char* line = text; *line != '\0';)
	{
		while (isLineBreak(*line))
			++line;
		if (*line == '\0')
			break;
		if (std::strncmp(line, key, keyLength) == 0)
			return true;
		while (*line != '\0' && !isLineBreak(*line))
			++line;
	}
	return false;
}
} // namespace

bool TraverseFunctionCollect::CollectConditionUserPropertyContains::isTrue(zaz::scene::ISceneNode* node)
{
	const char* text = node->getUserPropertyStr();
	for (int i = 0; i < m_numProperties; ++i)
	{
		if (text == nullptr || !someLineBeginsWith(text, m_arrayStr[i]))
			return false;
	}
	return true;
}

void TraverseFunctionCollect::execute(zaz::scene::ISceneNode* node)
{
	if (m_condition == nullptr || m_condition->isTrue(node))
		m_list->push_back(node);
}
