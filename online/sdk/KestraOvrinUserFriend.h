// The online UI's friend component: friend count, one page of the friend list, adding, deleting, confirming.
#ifndef KESTRA_OVRIN_USER_FRIEND_H
#define KESTRA_OVRIN_USER_FRIEND_H

#include "KestraOvrinWebComponent.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestra
{
class OvrinUserFriend : public OvrinWebComponent
{
public:
	enum
	{
		FUNCTION_ADD_FRIEND = 59,
		FUNCTION_DELETE_FRIEND = 60,
		FUNCTION_FRIEND_LIST = 61,
		FUNCTION_CONFIRM_FRIEND = 62,
		FUNCTION_FRIEND_COUNT = 73
	};

	//! Most friends a list answer gives: each listed friend holds an avatar picture on the friends screen, and
	//! a screen scrolls through a few hundred at most. A longer answer is read no further.
	static constexpr int kMaxFriends = 256;

	~OvrinUserFriend() override;

	// Requests; a null name, or a message longer than the service takes, fails with -100 and sends nothing.
	void sendGetUserFriendsCount();
	//! A page of count friends from offset.
	void sendGetUserFriends(int offset, int count);
	void sendDelUserFriend(const char* name);
	void sendConfirmUserFriend(const char* name, int accept);
	void sendAddUserFriend(const char* name, const char* message);

	//! Entries of the last list page, or the number of friends after a count answer (then with no entries).
	int GetFriendsCount() const { return m_friendCount; }
	// Entry i of the last page; null, -1 or -1.0 when i is not an entry.
	const char* GetUserNumber(int i) const;
	const char* GetName(int i) const;
	const char* GetCountry(int i) const;
	double GetReputation(int i) const;
	int GetBadReputationCount(int i) const;
	int GetGoodReputationCount(int i) const;
	int GetState(int i) const;
	const char* GetCurrentGame(int i) const;
	const char* GetCurrentLanguage(int i) const;
	const char* GetLastUpdateAvatar(int i) const;
	const char* GetAvatarId(int i) const;
	int GetTrophy(int i) const;
	int GetTotalTrophyScore(int i) const;

	void clearFriendsList();

	void OnUpdateSuccess(int id) override;

private:
	//! One friend of the list page.
	struct Friend
	{
		std::string number, name, country, game, language, avatarTime, avatarId;
		double reputation = 0.0;
		int badCount = 0, goodCount = 0, state = 0, trophy = 0, trophyScore = 0;
	};

	void readFriendList(std::string_view payload);
	static Friend readFriend(std::string_view entry);
	const Friend* entry(int i) const;

	int m_friendCount = 0;
	std::vector<Friend> m_friends;
};
} // namespace kestra

#endif
