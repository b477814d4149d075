// The online UI's user component: registration, account changes and every request about a player's profile,
// with the answers that carry profile data kept for the screens.
#ifndef KESTRA_OVRIN_USER_H
#define KESTRA_OVRIN_USER_H

#include "KestraOvrinPayload.h"
#include "KestraOvrinRequest.h"
#include "KestraOvrinWebComponent.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestra
{
class OvrinUser : public OvrinWebComponent
{
public:
	enum
	{
		FUNCTION_REGISTER = 11,
		FUNCTION_CHANGE_USER_NAME = 14,
		FUNCTION_CHANGE_PASSWORD = 50,
		FUNCTION_CHANGE_EMAIL = 51,
		FUNCTION_RETRIEVE_PASSWORD = 52,
		FUNCTION_GET_COUNTRY = 53,
		FUNCTION_CHANGE_COUNTRY = 54,
		FUNCTION_USED_APPS = 57,
		FUNCTION_USER_UID = 58,
		FUNCTION_GAME_LIST = 63,
		FUNCTION_USER_STATE = 64,
		FUNCTION_GET_STORED_DATA = 65,
		FUNCTION_SET_STORED_DATA = 66,
		FUNCTION_REPUTATION = 67,
		FUNCTION_RATE_REPUTATION = 68,
		FUNCTION_BEST_SCORE = 69,
		FUNCTION_PHOTO = 70,
		FUNCTION_UPLOAD_PHOTO = 71,
		FUNCTION_DELETE_STORED_DATA = 72,
		FUNCTION_USER_TROPHY = 79,
		FUNCTION_SET_USER_TROPHY = 80,
		FUNCTION_USER_INFO = 81,
		FUNCTION_UPDATE_USER_INFO = 82,
		FUNCTION_TROPHY_ICON = 84,
		FUNCTION_AWARD_TROPHY = 85,
		FUNCTION_GAME_TROPHY_LIST = 86,
		FUNCTION_USER_GAME_TROPHY_LIST = 87,
		FUNCTION_ADV_RSS = 88,
		FUNCTION_ADV_ATTACHMENT = 89,
		FUNCTION_GAME_ICON = 90,
		FUNCTION_GENERAL_CONDITION = 98,
		FUNCTION_ATTENTION = 99,
		FUNCTION_DOWNLOAD_AVATAR = 101,
		FUNCTION_DELETE_CUSTOM_AVATAR = 102,
		FUNCTION_AVATAR_LIST = 103
	};

	//! Most games and avatars a list answer gives: the screens scroll through a few hundred at most, and each
	//! avatar listed holds a picture. A longer answer is read no further.
	static constexpr size_t kMaxGames = 256;
	static constexpr size_t kMaxAvatars = 256;

	OvrinUser() = default;
	~OvrinUser() override;

	// Requests. A failed argument check reports OnRequestFailure(id, -100) at once and sends nothing. "name" is
	// another user: when given, the request (and its answer) is about that user.
	void sendRegister(const char* user, const char* password, const char* email, const char* country, bool emailFlag,
	                  const char* d, const char* l, const char* udid);
	void sendChangeUserName(const char* user, const char* password, const char* newName);
	void sendChangePassword(const char* user, const char* password, const char* newPassword, const char* verify);
	void sendChangeEmail(const char* user, const char* password, const char* newEmail);
	void sendRetrievalPassword(const char* user);
	void sendGetCountry(const char* user, const char* name, bool nf);
	void sendChangeCountry(const char* user, const char* password, const char* newCountry);
	void sendGetUsedApp(const char* user);
	void sendGetUserUID(const char* name);
	void sendGetUserGameList(const char* name, int d, int l);
	void sendGetUserState(const char* name);
	void sendGetUserStoreData(const char* key, const char* name);
	void sendSetUserStoreData(const char* key, const char* data);
	void sendGetReputation(const char* name);
	//! r is 1 (bad) or 5 (good).
	void sendPointUserReputation(const char* name, int r);
	void sendGetUserBestScore(const char* name);
	void sendGetUserPhoto(const char* name);
	void sendUploadUserPhoto(const char* avatarId);
	void sendDelUserStoreData(const char* key);
	void sendGetUserTrophy(const char* name);
	void sendSetUserTrophy(int d);
	void sendGetUserInfo(const char* name);
	//! Each value only when given (texts not null, numbers not -1); at least one must be.
	void sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
	                        const char* lastName, int sex, const char* birthday);
	void sendGetTrophyIcon(int t);
	void sendAwardTrophy(const int* ids, int count);
	void sendGetGameTrophyList(int p);
	void sendGetUserGameTrophyList(int p, const char* name);
	void sendGetAdvRSS(int p);
	void sendGetAdvAttachment(int a);
	void sendGetGameIcon(int p);
	//! Sent with the user id "12345" whether or not the player is logged in.
	void sendGetGeneralCondition(const char* l);
	void sendGetAttention();
	void sendDownloadAvatar(const char* avatarId);
	void sendDelCustomAvatar(const char* avatarId);
	void sendGetAvatarList();

	// Kept answers; texts are owned by the component and valid until the next answer of the same kind.
	const char* getUserName() const { return OvrinPayload::CStr(m_userName); }
	const char* getAvatarId() const { return OvrinPayload::CStr(m_avatarId); }
	const char* getAvatarUpdateTime() const { return OvrinPayload::CStr(m_avatarUpdateTime); }
	const char* getPassword() const { return OvrinPayload::CStr(m_password); }
	const char* getEmail() const { return OvrinPayload::CStr(m_email); }
	int getEmailFlag() const { return m_bEmailFlag; }
	const char* getCountry() const { return OvrinPayload::CStr(m_country); }
	const char* getFirstName() const { return OvrinPayload::CStr(m_firstName); }
	const char* getLastName() const { return OvrinPayload::CStr(m_lastName); }
	int getSex() const { return m_sex; }
	const char* getBirthday() const { return OvrinPayload::CStr(m_birthday); }
	int getOnlineTime() const { return m_onlineTime; }
	int getTotalTrophy() const { return m_totalTrophy; }
	void setTotalTrophy(int total) { m_totalTrophy = total; }
	int getNumberUserGameList() const { return int(m_games.size()); }
	int getNumberAvatarList() const { return int(m_avatars.size()); }
	// Entry i of a list; null or -1 when i is not an entry.
	const char* getUserGamePID(int i) const;
	const char* getUserGameName(int i) const;
	int getUserGameTrophy(int i) const;
	const char* getUserAvatarId(int i) const;
	const char* getUserAvatarUpdateTime(int i) const;
	int getUserAvatarState(int i) const;
	const char* getCurrentGamePID() const { return OvrinPayload::CStr(m_currentGamePID); }
	const char* getCurrentGameName() const { return OvrinPayload::CStr(m_currentGameName); }
	int getCurrentGameTrophy() const { return m_currentGameTrophy; }
	int getCurrentUserState() const { return m_currentUserState; }
	double getUserReputation() const { return m_reputation; }
	int getUserBadReputationCount() const { return m_badReputationCount; }
	int getUserGoodReputationCount() const { return m_goodReputationCount; }
	int getUserTrophy() const { return m_userTrophy; }
	int getUserBestScore() const { return m_userBestScore; }
	const char* getOtherUserAvatar() const { return OvrinPayload::CStr(m_otherUserAvatar); }
	const char* getOtherUserAvatarTime() const { return OvrinPayload::CStr(m_otherUserAvatarTime); }
	const char* getOtherUserName() const { return OvrinPayload::CStr(m_otherUserName); }
	const char* getUserData() const { return OvrinPayload::CStr(m_userData); }
	//! The service's attention text of the last attention answer; null when it was empty.
	const char* getAttention() const { return OvrinPayload::CStr(m_attention); }
	//! The user number as a decimal integer, 0 when there is none.
	int getUserNumber() const;

	//! Keeps a copy (nothing for null).
	void setUserNumber(const char* number);
	void setPassword(const char* password);
	//! The user's avatar after a change the service accepted.
	void setAvatarId(const char* avatarId);
	void clearUserInformation();
	void clearUserState();
	void clearUserAvatarList();
	void clearUserGameList();

	void OnUpdateSuccess(int id) override;

private:
	struct Game
	{
		std::string pid, name;
		int trophy = 0;
	};
	struct Avatar
	{
		std::string id, updateTime;
		int state = 0;
	};
	using Reader = void (OvrinUser::*)(std::string_view payload, int k);

	OvrinRequest request(int functionId) const;
	//! Appends "|n|<name>|" when the request is about another user.
	static void addOtherUser(OvrinRequest& request, const char* name);
	//! Keeps the other user's name of an "n|<name>|..." payload; the place of the first data field (0 or 2).
	int readOtherUser(std::string_view payload);

	void readCountry(std::string_view payload, int k);
	void readGameList(std::string_view payload, int k);
	void readUserState(std::string_view payload, int k);
	void readStoredData(std::string_view payload, int k);
	void readReputation(std::string_view payload, int k);
	void readBestScore(std::string_view payload, int k);
	void readPhoto(std::string_view payload, int k);
	void readUserTrophy(std::string_view payload, int k);
	void readUserInfo(std::string_view payload, int k);
	void readAvatarList(std::string_view payload, int k);
	void readAttention(std::string_view payload, int k);

	OvrinText m_userNumber;
	OvrinText m_userName;
	OvrinText m_password;
	OvrinText m_email;
	int m_bEmailFlag = 0;
	OvrinText m_country;
	OvrinText m_firstName, m_lastName;
	int m_sex = 0;
	OvrinText m_birthday;
	int m_onlineTime = 0;
	int m_totalTrophy = 0;
	std::vector<Game> m_games;
	std::vector<Avatar> m_avatars;
	OvrinText m_currentGamePID, m_currentGameName;
	int m_currentGameTrophy = -1;
	int m_currentUserState = 0;
	double m_reputation = 0.0;
	OvrinText m_avatarId, m_avatarUpdateTime;
	int m_badReputationCount = 0, m_goodReputationCount = 0;
	int m_userTrophy = 0;
	int m_userBestScore = -1;
	OvrinText m_otherUserAvatar, m_otherUserAvatarTime;
	OvrinText m_userData;
	OvrinText m_otherUserName;
	OvrinText m_attention;
};
} // namespace kestra

#endif
