// libFuzzer target: hostile payloads as the answers the online UI's login, user, friend and message components
// read; then every getter over what they kept.
#include "KestraOvrinLogin.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "OvrinHost.h"
#include "OvrinHttp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Runs one fuzzed service answer through four online components, then reads back what they kept.
// The first input byte picks a function id and the rest becomes the payload. All four components
// get the same pair, so each also meets answers meant for another. Feed puts the answer straight
// into a component's transport and runs its parser, so no request has to be sent first. A shared
// observer is registered before feeding and reads each byte of a success payload; the getters run
// last, over whatever the parsers stored.
class IgnoringObserver : public kestra::OvrinObserver
{
public:
	void OnNetworkError() override {}
	void OnRequestTimeout(int) override {}
	void OnRequestSuccess(int, char* payload, int length) override
	{
		// Volatile keeps the compiler from dropping these reads, so a length larger than the
		// buffer shows up under a memory checker.
		volatile char sink = 0;
		for (int i = 0; i < length; ++i)
			sink = sink ^ payload[i];
	}
	void OnRequestFailure(int, int) override {}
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

//! Hands a success answer to a component as if its transport had just received it.
template <class Component>
class Fed : public Component
{
public:
	void Feed(int functionId, const std::string& payload)
	{
		// Id 53 with payload "c|DE" becomes "f|53|r|s|c|DE"; the fuzzed bytes start after the
		// success mark.
		std::string answer = "f|" + std::to_string(functionId) + "|r|s|" + payload;
		this->m_http->SetResponseStatus(200);
		// The length is passed explicitly because the payload may contain zero bytes.
		this->m_http->SetResponseData(answer.data(), int(answer.size()));
		this->OnUpdateParse();
	}
};

//! The answers the components read; the first input byte picks one.
const int kFunctionIds[] = {15, 16, 17, 53, 61, 63, 64, 65, 67, 69, 70, 73, 74, 75, 76, 79, 81, 91, 92, 93, 103};

void readEverything(kestra::OvrinUser& user, kestra::OvrinUserFriend& friends, kestra::OvrinMessage& message)
{
	volatile size_t sink = 0;
	// Building a string walks the text to its terminator, so a text without one is read past its
	// end; null counts as zero.
	auto touch = [&](const char* text) { sink = sink + (text ? std::string(text).size() : 0); };
	// With two games the indices are -1, 0, 1 and 2: both ends lie outside the list and exercise
	// the getters' range checks.
	for (int i = -1; i <= user.getNumberUserGameList(); ++i)
		touch(user.getUserGameName(i)), touch(user.getUserGamePID(i));
	for (int i = -1; i <= user.getNumberAvatarList(); ++i)
		touch(user.getUserAvatarId(i)), touch(user.getUserAvatarUpdateTime(i));
	touch(user.getUserName()), touch(user.getAvatarId()), touch(user.getOtherUserName()), touch(user.getUserData());
	for (int i = -1; i <= friends.GetFriendsCount(); ++i)
		touch(friends.GetName(i)), touch(friends.GetAvatarId(i)), touch(friends.GetCurrentLanguage(i));
	for (int i = -1; i <= message.getMsgListCount(); ++i)
		touch(message.getMsgTitle(i)), touch(message.getMsgSender(i)), touch(message.getMsgCreatedTime(i));
	touch(message.getMsgBody());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// Components resolve their host when made: keep that on loopback, where nothing listens.
	OvrinHost::SetServiceHost("127.0.0.1:9");
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	// The table has 21 entries, so bytes 3 and 24 both pick id 53. The seeds name entries by
	// position, so reordering the table changes what they test.
	int id = kFunctionIds[data[0] % (sizeof kFunctionIds / sizeof kFunctionIds[0])];
	std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);

	// Declared before the components and therefore destroyed after them, as they are handed its
	// address.
	IgnoringObserver observer;
	Fed<kestra::OvrinLogin> login;
	Fed<kestra::OvrinUser> user;
	Fed<kestra::OvrinUserFriend> friends;
	Fed<kestra::OvrinMessage> message;
	login.RegisterObserver(&observer);
	user.RegisterObserver(&observer);
	friends.RegisterObserver(&observer);
	message.RegisterObserver(&observer);
	login.Feed(id, payload);
	user.Feed(id, payload);
	friends.Feed(id, payload);
	message.Feed(id, payload);
	readEverything(user, friends, message);
	return 0;
}
