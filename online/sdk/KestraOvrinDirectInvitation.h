// An invitation to a room sent straight to the user rather than through the room: an "x" element in the
// "jabber:x:conference" namespace whose attributes name the room ("jid") and may give a reason and the room's
// password. Most chat clients invite this way to open rooms; the room service also adds such an element to the
// invitations it forwards.
#ifndef KESTRA_OVRIN_DIRECT_INVITATION_H
#define KESTRA_OVRIN_DIRECT_INVITATION_H

#include <gloox/stanzaextension.h>

#include <string>

namespace kestra
{
class OvrinDirectInvitation : public gloox::StanzaExtension
{
public:
	static const int kType = gloox::ExtUser + 2;

	OvrinDirectInvitation() : gloox::StanzaExtension(kType) {}
	//! Reads the room, the reason and the password from the element's attributes.
	explicit OvrinDirectInvitation(const gloox::Tag* tag);

	const std::string& Room() const { return m_room; }
	const std::string& Reason() const { return m_reason; }
	const std::string& Password() const { return m_password; }

	const std::string& filterString() const override;
	gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new OvrinDirectInvitation(tag); }
	gloox::Tag* tag() const override;
	gloox::StanzaExtension* clone() const override { return new OvrinDirectInvitation(*this); }

private:
	std::string m_room;
	std::string m_reason;
	std::string m_password;
};
} // namespace kestra

#endif
