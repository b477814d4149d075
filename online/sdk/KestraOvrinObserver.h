// The online UI's observer (namespace kestra): the request outcomes plus its menu and chat callbacks.
#ifndef KESTRA_OVRIN_OBSERVER_H
#define KESTRA_OVRIN_OBSERVER_H

#include "OvrinObserver.h" // the failure codes the SDK reports itself

namespace kestra
{
//! Every online screen implements all of these. The request outcomes mean what they mean in the game copy's
//! observer (::OvrinObserver); web components reach them through their own adapter.
class OvrinObserver
{
public:
	virtual void OnMenuItemClicked(int item) = 0;
	virtual void OnNetworkError() = 0;
	virtual void OnRequestTimeout(int functionId) = 0;
	virtual void OnRequestSuccess(int functionId, char* payload, int length) = 0;
	virtual void OnRequestFailure(int functionId, int code) = 0;
	virtual void OnChatConnected() = 0;
	virtual void OnChatDisconnect(int reason) = 0;
	virtual void OnChatRoster(const char* jid, const char* name, const char* group, int presence) = 0;
	virtual void OnChatRosterPresence(const char* jid, const char* name, const char* group, int presence) = 0;
	virtual void OnChatSession(char* jid) = 0;
	virtual void OnChatMessage(char* jid, char* text) = 0;
	virtual void OnChatAddBuddy(const char* jid) = 0;
	virtual void OnChatRemoveBuddy(const char* jid) = 0;
	virtual void OnChatBuddyRequest(const char* jid, const char* message) = 0;
	virtual void OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
	                                  const char* invitorName) = 0;
	virtual void OnChatRoomMessage(const char* room, const char* from, const char* text) = 0;
	virtual void OnChatRoomFound(const char* room, const char* name) = 0;
	virtual void OnChatRoomPresence(const char* room, const char* nick, int presence) = 0;
	virtual void OnChatRoomInvitationDecline(const char* room, const char* from, const char* reason) = 0;
	virtual void OnChatRoomConfigResult(const char* room, bool success) = 0;

protected:
	~OvrinObserver() = default;
};
} // namespace kestra

#endif
