// The online UI's copy of the web component (namespace kestra), configured from "oconf.bar".
#ifndef KESTRA_OVRIN_WEB_COMPONENT_H
#define KESTRA_OVRIN_WEB_COMPONENT_H

#include "KestraOvrinObserver.h"
#include "OvrinWebComponent.h"

namespace kestra
{
using OvrinComponent = ::OvrinComponent;

class OvrinWebComponent : public ::OvrinWebComponent
{
public:
	static const char* const kConfigFile;   // "oconf.bar"

	//! Reads "oconf.bar" and creates the transport.
	OvrinWebComponent();

	//! "GGI", "OvrinURL" and "OVPHPVerNo" of "oconf.bar"; a missing file leaves every field empty.
	void LoadConfig() override;

	void RegisterObserver(kestra::OvrinObserver* observer);
	kestra::OvrinObserver* GetObserver() const { return m_kestraObserver; }

private:
	kestra::OvrinObserver* m_kestraObserver = nullptr;
};
} // namespace kestra

#endif
