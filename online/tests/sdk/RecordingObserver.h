// Observers for the tests that write each callback as one line of text.
#ifndef OVRIN_RECORDING_OBSERVER_H
#define OVRIN_RECORDING_OBSERVER_H

#include "KestraOvrinObserver.h"
#include "OvrinObserver.h"

#include <string>
#include <vector>

//! Records the four request outcomes of either copy's observer as "success <id> <payload>",
//! "failure <id> <code>", "timeout <id>" and "network".
template <class Base>
class RecordingObserverOf : public Base
{
public:
	std::vector<std::string> events;
	std::string lastPayload;
	int lastLength = -1;

	void OnNetworkError() override { events.push_back("network"); }
	void OnRequestTimeout(int id) override { events.push_back("timeout " + std::to_string(id)); }
	void OnRequestSuccess(int id, char* payload, int length) override
	{
		lastPayload.assign(payload, size_t(length));
		lastLength = length;
		events.push_back("success " + std::to_string(id) + " " + lastPayload);
	}
	void OnRequestFailure(int id, int code) override
	{
		events.push_back("failure " + std::to_string(id) + " " + std::to_string(code));
	}
};

using RecordingObserver = RecordingObserverOf<OvrinObserver>;

//! The online UI's observer with its menu and chat callbacks ignored.
class KestraObserverStub : public kestra::OvrinObserver
{
public:
	void OnMenuItemClicked(int) override {}
	void OnChatConnected() override {}
	void OnChatDisconnect(int) override {}
	void OnChatRoster(const char*, const char*, const char*, int) override {}
	void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
	void OnChatSession(char*) override {}
	void OnChatMessage(char*, char*) override {}
	void OnChatAddBuddy(const char*) override {}
	void OnChatRemoveBuddy(const char*) override {}
	void OnChatBuddyRequest(const char*, const char*) override {}
	void OnChatRoomInvitation(const char*, const char*, const char*, const char*, const char*) override {}
	void OnChatRoomMessage(const char*, const char*, const char*) override {}
	void OnChatRoomFound(const char*, const char*) override {}
	void OnChatRoomPresence(const char*, const char*, int) override {}
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char*, bool) override {}
};

using KestraRecordingObserver = RecordingObserverOf<KestraObserverStub>;

#endif
