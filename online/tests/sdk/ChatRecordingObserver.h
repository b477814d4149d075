// An online UI observer for the chat tests that writes each chat callback as one line of text.
#ifndef OVRIN_CHAT_RECORDING_OBSERVER_H
#define OVRIN_CHAT_RECORDING_OBSERVER_H

#include "KestraOvrinObserver.h"

#include <algorithm>
#include <string>
#include <vector>

// Each recorded callback appends one string to a shared list in the order the calls arrive, and
// the query methods search that list afterwards. A line is a fixed word or phrase, then the
// arguments joined by "|" without escaping, so tests compare whole lines. The text is copied into
// the string, so a line stays valid after the callback's pointers are gone. Text arguments that
// are recorded must not be null, since they are appended as C strings.
class ChatRecordingObserver : public kestra::OvrinObserver
{
public:
	// Tests also index, count and clear this directly, so an additional recorded callback would
	// shift positions and totals.
	std::vector<std::string> events;

	// Matches the whole line, not a prefix: "config r" does not find "config r|1".
	bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
	int CountOf(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
	//! Every event, one a line, for failure messages.
	std::string All() const
	{
		std::string all;
		for (const std::string& event : events)
			all += event + "\n";
		return all;
	}

	void OnNetworkError() override { events.push_back("network"); }
	// The request and menu callbacks leave no line, so they cannot disturb tests that check the
	// exact list.
	void OnRequestTimeout(int) override {}
	void OnRequestSuccess(int, char*, int) override {}
	void OnRequestFailure(int, int) override {}
	void OnMenuItemClicked(int) override {}
	void OnChatConnected() override { events.push_back("connected"); }
	void OnChatDisconnect(int reason) override { events.push_back("disconnect " + std::to_string(reason)); }
	// Only the JID is kept; name, group and presence are dropped here.
	void OnChatRoster(const char* jid, const char*, const char*, int) override
	{
		events.push_back(std::string("roster ") + jid);
	}
	void OnChatRosterPresence(const char* jid, const char* name, const char* group, int presence) override
	{
		events.push_back(std::string("roster presence ") + jid + "|" + name + "|" + group + "|" +
		                 std::to_string(presence));
	}
	void OnChatSession(char* jid) override { events.push_back(std::string("session ") + jid); }
	void OnChatMessage(char* jid, char* text) override { events.push_back(std::string("message ") + jid + "|" + text); }
	void OnChatAddBuddy(const char* jid) override { events.push_back(std::string("add buddy ") + jid); }
	void OnChatRemoveBuddy(const char* jid) override { events.push_back(std::string("remove buddy ") + jid); }
	void OnChatBuddyRequest(const char* jid, const char* message) override
	{
		events.push_back(std::string("buddy request ") + jid + "|" + message);
	}
	// Empty arguments keep their separators: room r, sender f, reason "again" and two empty
	// strings give "invitation r|f|again||".
	void OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
	                          const char* invitorName) override
	{
		events.push_back(std::string("invitation ") + room + "|" + from + "|" + reason + "|" + password + "|" +
		                 invitorName);
	}
	void OnChatRoomMessage(const char* room, const char* from, const char* text) override
	{
		events.push_back(std::string("room message ") + room + "|" + from + "|" + text);
	}
	void OnChatRoomFound(const char* room, const char* name) override
	{
		events.push_back(std::string("room found ") + room + "|" + name);
	}
	void OnChatRoomPresence(const char* room, const char* nick, int presence) override
	{
		events.push_back(std::string("room presence ") + room + "|" + nick + "|" + std::to_string(presence));
	}
	// The two unnamed arguments are not recorded, so declines of one room give identical lines.
	void OnChatRoomInvitationDecline(const char* room, const char*, const char*) override
	{
		events.push_back(std::string("decline ") + room);
	}
	void OnChatRoomConfigResult(const char* room, bool success) override
	{
		events.push_back(std::string("config ") + room + "|" + (success ? "1" : "0"));
	}
};

#endif
