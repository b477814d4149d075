// The online UI's copy of the web component (namespace kestra), configured from "oconf.bar".
#ifndef KESTRA_OVRIN_WEB_COMPONENT_H
#define KESTRA_OVRIN_WEB_COMPONENT_H

#include "KestraOvrinObserver.h"
#include "OvrinObserver.h"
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
	//! Hands the shared component's request outcomes to the online UI's observer.
	class RequestOutcomes : public ::OvrinObserver
	{
	public:
		void OnNetworkError() override { m_target->OnNetworkError(); }
		void OnRequestTimeout(int functionId) override { m_target->OnRequestTimeout(functionId); }
		void OnRequestSuccess(int functionId, char* payload, int length) override
		{
			m_target->OnRequestSuccess(functionId, payload, length);
		}
		void OnRequestFailure(int functionId, int code) override { m_target->OnRequestFailure(functionId, code); }
		kestra::OvrinObserver* m_target = nullptr;
	};

	kestra::OvrinObserver* m_kestraObserver = nullptr;
	RequestOutcomes m_outcomes;
};
} // namespace kestra

#endif
