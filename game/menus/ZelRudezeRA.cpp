// ZelRudezeRA: loading in a private context and member access on the movie's root.
#include "menus/ZelRudezeRA.h"

#include "avm/as_value.h"
#include "display/character.h"

ZelRudezeRA::ZelRudezeRA(const char* path, RudezeRA::InitializationParameters* parameters)
{
	if (parameters != nullptr)
		m_context = RudezeRA::CreateContext(*parameters);
	Load(path, m_context);
	// The display bounds are the screen's from the start, not only from the first draw: touches made
	// while the movie loads map to the movie points the player sees.
	SetViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
	Update(0, false);
	m_rootNode = IsLoaded() ? Find("_root") : nullptr;
}

void ZelRudezeRA::Unload()
{
	RudezeRA::Unload();
	m_rootNode = nullptr;
	if (m_context != nullptr)
	{
		RudezeRA::DestroyContext(m_context);
		m_context = nullptr;
	}
}

void ZelRudezeRA::SetMember(const char* name, const swf::as_value& value)
{
	if (m_rootNode != nullptr && name != nullptr)
		m_rootNode->set_member(swf::rt_stringi(name), value);
}

void ZelRudezeRA::SetMember(const char* name, int value)
{
	SetMember(name, swf::as_value(value));
}

void ZelRudezeRA::SetMember(const char* name, const char* text)
{
	SetMember(name, swf::as_value(text != nullptr ? text : ""));
}

bool ZelRudezeRA::GetMember(const char* name, swf::as_value* value)
{
	return m_rootNode != nullptr && name != nullptr && value != nullptr &&
	       m_rootNode->get_member(swf::rt_stringi(name), value);
}

int ZelRudezeRA::CallFunction(const char* name)
{
	return m_rootNode != nullptr && InvokeASCallback(m_rootNode, name, nullptr, 0) ? 1 : 0;
}
