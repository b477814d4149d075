// The inviter's display name that room invitations carry beside the library's invitation element: a child
// "invitorName" of the message holding the name as text.
#ifndef KESTRA_OVRIN_INVITOR_NAME_H
#define KESTRA_OVRIN_INVITOR_NAME_H

#include <gloox/stanzaextension.h>

#include <string>

namespace kestra
{
class OvrinInvitorName : public gloox::StanzaExtension
{
public:
	static const int kType = gloox::ExtUser + 1;

	explicit OvrinInvitorName(const std::string& name = std::string());
	//! Reads the name from an "invitorName" element.
	explicit OvrinInvitorName(const gloox::Tag* tag);

	const std::string& Name() const { return m_name; }

	const std::string& filterString() const override;
	gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new OvrinInvitorName(tag); }
	gloox::Tag* tag() const override;
	gloox::StanzaExtension* clone() const override { return new OvrinInvitorName(m_name); }

private:
	std::string m_name;
};
} // namespace kestra

#endif
