// The online UI's web component.
#include "KestraOvrinWebComponent.h"

#include "OvrinApi.h"
#include "OvrinConfigFile.h"
#include "OvrinEdition.h"

namespace kestra
{
// Fills the shared web component's settings from a file of key and value pairs, and passes its
// request outcomes on to an observer of the kestra type.
const char* const OvrinWebComponent::kConfigFile = "oconf.bar";

OvrinWebComponent::OvrinWebComponent() : ::OvrinWebComponent(OvrinEdition::Kestra())
{
	CreateTransport();
}

void OvrinWebComponent::LoadConfig()
{
	OvrinConfigFile::Entries entries;
	OvrinConfigFile::Read(m_edition, kConfigFile, entries);
	for (const auto& entry : entries)
	{
		if (entry.first == "GGI")
			SetGGI(uint32_t(OV_API_ATOI(entry.second.c_str())));
		else if (entry.first == "OvrinURL")
			SetURL(entry.second);
		else if (entry.first == "OVPHPVerNo")
			SetVersion(entry.second);
	}
}

void OvrinWebComponent::RegisterObserver(kestra::OvrinObserver* observer)
{
	m_kestraObserver = observer;
	// Set before the base gets m_outcomes, whose methods call through m_target without a null
	// check; a null observer therefore registers null, not m_outcomes.
	m_outcomes.m_target = observer;
	::OvrinComponent::RegisterObserver(observer ? &m_outcomes : nullptr);
}
} // namespace kestra
