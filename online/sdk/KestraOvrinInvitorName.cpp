// The invitorName element.
#include "KestraOvrinInvitorName.h"

#include <gloox/tag.h>

namespace kestra
{
namespace
{
const char* const kElement = "invitorName";
}

OvrinInvitorName::OvrinInvitorName(const std::string& name) : gloox::StanzaExtension(kType), m_name(name)
{
}

OvrinInvitorName::OvrinInvitorName(const gloox::Tag* tag) : gloox::StanzaExtension(kType)
{
	// On a null tag or another element the name stays empty, just as for an element without text.
	if (tag && tag->name() == kElement)
		m_name = tag->cdata();
}

const std::string& OvrinInvitorName::filterString() const
{
	static const std::string filter = std::string("/message/") + kElement;
	return filter;
}

// The caller owns the new element; OvrinMucRoom::Invite passes it on as a child of its message.
gloox::Tag* OvrinInvitorName::tag() const
{
	return new gloox::Tag(kElement, m_name);
}
} // namespace kestra
