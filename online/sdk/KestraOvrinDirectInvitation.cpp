// The direct invitation element.
#include "KestraOvrinDirectInvitation.h"

#include <gloox/tag.h>

namespace kestra
{
namespace
{
const char* const kNamespace = "jabber:x:conference";
}

OvrinDirectInvitation::OvrinDirectInvitation(const gloox::Tag* tag) : gloox::StanzaExtension(kType)
{
	// A null tag or another element leaves all three texts empty, so an empty Room() means no room
	// was read.
	if (!tag || tag->name() != "x" || tag->xmlns() != kNamespace)
		return;
	m_room = tag->findAttribute("jid");
	m_reason = tag->findAttribute("reason");
	m_password = tag->findAttribute("password");
}

const std::string& OvrinDirectInvitation::filterString() const
{
	// Static because a reference is returned; the namespace test passes over "x" children of other
	// namespaces.
	static const std::string filter = std::string("/message/x[@xmlns='") + kNamespace + "']";
	return filter;
}

// The caller owns the new element.
gloox::Tag* OvrinDirectInvitation::tag() const
{
	auto* x = new gloox::Tag("x");
	x->setXmlns(kNamespace);
	x->addAttribute("jid", m_room);
	if (!m_reason.empty())
		x->addAttribute("reason", m_reason);
	if (!m_password.empty())
		x->addAttribute("password", m_password);
	return x;
}
} // namespace kestra
