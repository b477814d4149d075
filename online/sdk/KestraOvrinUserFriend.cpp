// Friend requests and the friend-list answer.
#include "KestraOvrinUserFriend.h"

#include "KestraOvrinPayload.h"
#include "KestraOvrinRequest.h"

#include <algorithm>

namespace kestra
{
namespace
{
// Buffer sizes of the list entry's parts (a value must fit with its terminator).
const size_t kEntryBytes = 512;
const size_t kTextBytes = 128;
const size_t kNumberBytes = 256;
const size_t kLanguageBytes = 10;
const size_t kAvatarTimeBytes = 32;
const size_t kAvatarIdBytes = 64;
const size_t kCountBytes = 8;
const size_t kMaxMessageChars = 252; // "m|<message>|" in 256 bytes
} // namespace

OvrinUserFriend::~OvrinUserFriend()
{
	clearFriendsList();
}

void OvrinUserFriend::sendGetUserFriendsCount()
{
	SendByGet(OvrinRequest(FUNCTION_FRIEND_COUNT, GetGGI(), GetUID()).End().Text());
}

void OvrinUserFriend::sendGetUserFriends(int offset, int count)
{
	SendByGet(OvrinRequest(FUNCTION_FRIEND_LIST, GetGGI(), GetUID()).Add("a", offset).Add("c", count).End().Text());
}

// Intended: crash: a null name, here and in the confirm and add requests, was read as a text to format into the request (a crash); such a request is refused.
void OvrinUserFriend::sendDelUserFriend(const char* name)
{
	if (!name)
		return RefuseRequest(FUNCTION_DELETE_FRIEND);
	SendByGet(OvrinRequest(FUNCTION_DELETE_FRIEND, GetGGI(), GetUID()).Add("n", name).End().Text());
}

void OvrinUserFriend::sendConfirmUserFriend(const char* name, int accept)
{
	if (!name)
		return RefuseRequest(FUNCTION_CONFIRM_FRIEND);
	OvrinRequest request(FUNCTION_CONFIRM_FRIEND, GetGGI(), GetUID());
	SendByGet(request.Add("n", name).Add("c", accept != 0 ? 1 : 0).End().Text());
}

void OvrinUserFriend::sendAddUserFriend(const char* name, const char* message)
{
	// Intended: crash: a message longer than its 256-byte piece overran it; such a request is refused.
	if (!name || (message && std::string_view(message).size() > kMaxMessageChars))
		return RefuseRequest(FUNCTION_ADD_FRIEND);
	OvrinRequest request(FUNCTION_ADD_FRIEND, GetGGI(), GetUID());
	request.Add("n", name);
	if (message)
		request.Add("m", message);
	SendByGet(request.End().Text());
}

void OvrinUserFriend::clearFriendsList()
{
	m_friends.clear();
	m_friends.shrink_to_fit();
	m_friendCount = 0;
}

void OvrinUserFriend::OnUpdateSuccess(int id)
{
	std::string_view payload(m_parser.Cursor(), m_parser.Remaining());
	if (id == FUNCTION_FRIEND_LIST)
		readFriendList(payload);
	else if (id == FUNCTION_FRIEND_COUNT)
	{
		clearFriendsList();
		m_friendCount = OvrinPayload::IntField(payload, 0, '|', kCountBytes);
	}
	OvrinWebComponent::OnUpdateSuccess(id);
}

//! "<unused>|<n>|<unused>|<entry>|<entry>...": n entries of 11 '^'-separated parts.
// Intended: unsafe input: a count larger than the entries present gives only those, so a hostile count cannot make the list huge.
void OvrinUserFriend::readFriendList(std::string_view payload)
{
	clearFriendsList();
	if (payload.empty())
		return;
	// Intended: unsafe input: a list is no longer than a screen shows, where 4 MB of empty entries made four million friends (a gigabyte, half a minute).
	for (std::string_view entry : OvrinPayload::CountedList(payload, kMaxFriends, kNumberBytes))
		m_friends.push_back(readFriend(entry.size() < kEntryBytes ? entry : std::string_view()));
	m_friendCount = int(m_friends.size());
}

OvrinUserFriend::Friend OvrinUserFriend::readFriend(std::string_view entry)
{
	Friend f;
	f.number = OvrinPayload::Field(entry, 0, '^', kTextBytes);
	f.name = OvrinPayload::Field(entry, 1, '^', kTextBytes);
	f.country = OvrinPayload::Field(entry, 2, '^', kTextBytes);
	std::string reputation = OvrinPayload::Field(entry, 3, '^', kNumberBytes);
	f.reputation = OvrinPayload::DoubleField(reputation, 0, ',', kTextBytes);
	f.badCount = OvrinPayload::IntField(reputation, 1, ',', kTextBytes);
	f.goodCount = OvrinPayload::IntField(reputation, 2, ',', kTextBytes);
	f.trophyScore = OvrinPayload::IntField(entry, 4, '^', kNumberBytes);
	f.state = OvrinPayload::IntField(entry, 5, '^', kNumberBytes);
	f.game = OvrinPayload::Field(entry, 6, '^', kTextBytes);
	f.trophy = OvrinPayload::IntField(entry, 7, '^', kNumberBytes);
	f.language = OvrinPayload::Field(entry, 8, '^', kLanguageBytes);
	f.avatarTime = OvrinPayload::Field(entry, 10, '^', kAvatarTimeBytes);
	f.avatarId = OvrinPayload::AvatarId(OvrinPayload::Field(entry, 9, '^', kAvatarIdBytes), f.avatarTime,
	                                    kAvatarIdBytes);
	return f;
}

const OvrinUserFriend::Friend* OvrinUserFriend::entry(int i) const
{
	return i >= 0 && size_t(i) < m_friends.size() ? &m_friends[size_t(i)] : nullptr;
}

const char* OvrinUserFriend::GetUserNumber(int i) const { return entry(i) ? entry(i)->number.c_str() : nullptr; }
const char* OvrinUserFriend::GetName(int i) const { return entry(i) ? entry(i)->name.c_str() : nullptr; }
const char* OvrinUserFriend::GetCountry(int i) const { return entry(i) ? entry(i)->country.c_str() : nullptr; }
double OvrinUserFriend::GetReputation(int i) const { return entry(i) ? entry(i)->reputation : -1.0; }
int OvrinUserFriend::GetBadReputationCount(int i) const { return entry(i) ? entry(i)->badCount : -1; }
int OvrinUserFriend::GetGoodReputationCount(int i) const { return entry(i) ? entry(i)->goodCount : -1; }
int OvrinUserFriend::GetState(int i) const { return entry(i) ? entry(i)->state : -1; }
const char* OvrinUserFriend::GetCurrentGame(int i) const { return entry(i) ? entry(i)->game.c_str() : nullptr; }
const char* OvrinUserFriend::GetCurrentLanguage(int i) const
{
	return entry(i) ? entry(i)->language.c_str() : nullptr;
}
const char* OvrinUserFriend::GetLastUpdateAvatar(int i) const
{
	return entry(i) ? entry(i)->avatarTime.c_str() : nullptr;
}
const char* OvrinUserFriend::GetAvatarId(int i) const { return entry(i) ? entry(i)->avatarId.c_str() : nullptr; }
int OvrinUserFriend::GetTrophy(int i) const { return entry(i) ? entry(i)->trophy : -1; }
int OvrinUserFriend::GetTotalTrophyScore(int i) const { return entry(i) ? entry(i)->trophyScore : -1; }
} // namespace kestra
