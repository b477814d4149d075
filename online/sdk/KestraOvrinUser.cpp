// User requests and the answers that carry profile data.
#include "KestraOvrinUser.h"

#include "OvrinApi.h"

#include <algorithm>

namespace kestra
{
namespace
{
// The byte capacities here count the terminator, and Field drops a value that does not fit: a
// 15-byte name is kept, a 16-byte one reads as empty.
const size_t kNameBytes = 16;
const size_t kTextBytes = 128;
const size_t kPhotoBytes = 64;
const size_t kFieldBytes = 256;
const size_t kReputationBytes = 512;
// Room for seven characters of a number inside a list record: "1234567" is read, "12345678" is too
// long and reads as 0.
const size_t kListPartBytes = 8;
// Counts characters without a terminator, unlike the capacities above: a joined list of exactly
// 255 characters still passes.
const size_t kMaxJoinedIdsChars = 255;
//! The general conditions are asked for before any login, always with this user id.
const char* const kAnonymousUid = "12345";
const int kBadRating = 1;
const int kGoodRating = 5;

// Only null counts as missing. An empty string passes and is sent as an empty value, so an empty
// password gives "|p||".
bool given(const char* text)
{
	return text != nullptr;
}
} // namespace

OvrinUser::~OvrinUser()
{
	clearUserGameList();
	clearUserState();
	clearUserInformation();
	clearUserAvatarList();
	m_password.reset();
	m_otherUserAvatar.reset();
	m_otherUserAvatarTime.reset();
	m_userData.reset();
	m_otherUserName.reset();
	m_attention.reset();
}

// Starts a request in the name of the current user. The account requests that take a user build
// OvrinRequest themselves, because that user stands in the uid field instead of GetUID().
OvrinRequest OvrinUser::request(int functionId) const
{
	return OvrinRequest(functionId, GetGGI(), GetUID());
}

// Must come after every other field, since it also closes the text. With the name "bob" it appends
// "|n|bob|"; with null it appends nothing, not even the closing '|', and the request is then about
// the current user.
void OvrinUser::addOtherUser(OvrinRequest& request, const char* name)
{
	if (name)
		request.Add("n", name).End();
}

// ---- account ----

void OvrinUser::sendRegister(const char* user, const char* password, const char* email, const char* country,
                             bool emailFlag, const char* d, const char* l, const char* udid)
{
	if (!given(user) || !given(password) || !given(email) || !given(country))
		return RefuseRequest(FUNCTION_REGISTER);
	// A null l is still sent, as an empty value, while a null d or udid leaves out its key as
	// well.
	OvrinRequest r(FUNCTION_REGISTER, GetGGI(), user);
	r.Add("p", password).Add("e", email).Add("c", country).Add("ef", emailFlag ? 1 : 0).Add("o", 1).Add("l", l);
	if (d)
		r.Add("d", d);
	if (udid)
		r.Add("udid", udid);
	SendByGet(r.End().Text());
}

void OvrinUser::sendChangeUserName(const char* user, const char* password, const char* newName)
{
	if (!given(user) || !given(password) || !given(newName))
		return RefuseRequest(FUNCTION_CHANGE_USER_NAME);
	SendByGet(OvrinRequest(FUNCTION_CHANGE_USER_NAME, GetGGI(), user)
	              .Add("p", password).Add("nu", newName).Add("o", 1).Text());
}

void OvrinUser::sendChangePassword(const char* user, const char* password, const char* newPassword,
                                   const char* verify)
{
	// The comparison stands last so that it runs on four texts already known not to be null. A
	// mismatch is refused here, before anything is sent; a matching pair is sent in full, as np
	// and vp.
	if (!given(user) || !given(password) || !given(newPassword) || !given(verify) ||
	    OV_API_STRCMP(newPassword, verify) != 0)
		return RefuseRequest(FUNCTION_CHANGE_PASSWORD);
	SendByGet(OvrinRequest(FUNCTION_CHANGE_PASSWORD, GetGGI(), user)
	              .Add("p", password).Add("np", newPassword).Add("vp", verify).End().Text());
}

void OvrinUser::sendChangeEmail(const char* user, const char* password, const char* newEmail)
{
	if (!given(user) || !given(password) || !given(newEmail))
		return RefuseRequest(FUNCTION_CHANGE_EMAIL);
	SendByGet(OvrinRequest(FUNCTION_CHANGE_EMAIL, GetGGI(), user).Add("p", password).Add("ne", newEmail).End().Text());
}

void OvrinUser::sendRetrievalPassword(const char* user)
{
	if (!given(user))
		return RefuseRequest(FUNCTION_RETRIEVE_PASSWORD);
	SendByGet(OvrinRequest(FUNCTION_RETRIEVE_PASSWORD, GetGGI(), user).End().Text());
}

void OvrinUser::sendGetCountry(const char* user, const char* name, bool nf)
{
	if (!given(user))
		return RefuseRequest(FUNCTION_GET_COUNTRY);
	OvrinRequest r(FUNCTION_GET_COUNTRY, GetGGI(), user);
	if (name)
		r.Add("n", name);
	SendByGet(r.Add("nf", nf ? 1 : 0).End().Text());
}

void OvrinUser::sendChangeCountry(const char* user, const char* password, const char* newCountry)
{
	if (!given(user) || !given(password) || !given(newCountry))
		return RefuseRequest(FUNCTION_CHANGE_COUNTRY);
	SendByGet(
	    OvrinRequest(FUNCTION_CHANGE_COUNTRY, GetGGI(), user).Add("p", password).Add("nc", newCountry).End().Text());
}

void OvrinUser::sendGetUsedApp(const char* user)
{
	// A null user is not refused here, as it is in the other account requests: the current user's
	// id takes its place.
	SendByGet(OvrinRequest(FUNCTION_USED_APPS, GetGGI(), user ? user : GetUID()).End().Text());
}

void OvrinUser::sendGetUserUID(const char* name)
{
	if (!given(name))
		return RefuseRequest(FUNCTION_USER_UID);
	SendByGet(request(FUNCTION_USER_UID).Add("n", name).End().Text());
}

// ---- profile ----

void OvrinUser::sendGetUserGameList(const char* name, int d, int l)
{
	// Zero is accepted for both numbers; a negative one is refused before a request is built.
	if (d < 0 || l < 0)
		return RefuseRequest(FUNCTION_GAME_LIST);
	OvrinRequest r = request(FUNCTION_GAME_LIST);
	r.Add("d", d).Add("l", l);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendGetUserState(const char* name)
{
	OvrinRequest r = request(FUNCTION_USER_STATE);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendGetUserStoreData(const char* key, const char* name)
{
	if (!given(key))
		return RefuseRequest(FUNCTION_GET_STORED_DATA);
	OvrinRequest r = request(FUNCTION_GET_STORED_DATA);
	// The key goes in before addOtherUser, which closes the text when there is a name.
	r.Add("k", key);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendSetUserStoreData(const char* key, const char* data)
{
	if (!given(key))
		return RefuseRequest(FUNCTION_SET_STORED_DATA);
	// Null data is not refused: Add turns it into an empty value, so the request carries "|d||"
	// and the key is still written.
	SendByPost(request(FUNCTION_SET_STORED_DATA).Add("k", key).Add("d", data).End().Text());
}

void OvrinUser::sendGetReputation(const char* name)
{
	OvrinRequest r = request(FUNCTION_REPUTATION);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendPointUserReputation(const char* name, int r)
{
	// The two ratings are the whole accepted set: 2, 3 and 4 are refused just as 0 or 6 are.
	if (!given(name) || (r != kBadRating && r != kGoodRating))
		return RefuseRequest(FUNCTION_RATE_REPUTATION);
	SendByGet(request(FUNCTION_RATE_REPUTATION).Add("n", name).Add("r", r).End().Text());
}

void OvrinUser::sendGetUserBestScore(const char* name)
{
	OvrinRequest r = request(FUNCTION_BEST_SCORE);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendGetUserPhoto(const char* name)
{
	OvrinRequest r = request(FUNCTION_PHOTO);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendUploadUserPhoto(const char* avatarId)
{
	std::string id;
	// The kept form of an id may carry a time that the AvatarId rule appended, so it is cut off
	// first: "s12-10@30" is sent as "s12". An id that does not begin with 's' goes out unchanged,
	// dashes included.
	if (!OvrinPayload::CutAvatarId(avatarId, id))
		return RefuseRequest(FUNCTION_UPLOAD_PHOTO);
	SendByPost(request(FUNCTION_UPLOAD_PHOTO).Add("d", id).End().Text());
}

void OvrinUser::sendDelUserStoreData(const char* key)
{
	if (!given(key))
		return RefuseRequest(FUNCTION_DELETE_STORED_DATA);
	SendByGet(request(FUNCTION_DELETE_STORED_DATA).Add("k", key).End().Text());
}

void OvrinUser::sendGetUserTrophy(const char* name)
{
	OvrinRequest r = request(FUNCTION_USER_TROPHY);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendSetUserTrophy(int d)
{
	SendByGet(request(FUNCTION_SET_USER_TROPHY).Add("d", d).End().Text());
}

void OvrinUser::sendGetUserInfo(const char* name)
{
	OvrinRequest r = request(FUNCTION_USER_INFO);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                                   const char* lastName, int sex, const char* birthday)
{
	// Marks a number the caller leaves unchanged. Zero is a real value: an emailFlag or sex of 0
	// is sent.
	const int kNotGiven = -1;
	OvrinRequest r = request(FUNCTION_UPDATE_USER_INFO);
	// Becomes true with the first field added. It is needed because the request text is never
	// empty: the header is there from the start.
	bool any = false;
	// Both helpers capture r and any by reference, so each call extends the one request and
	// records that it did.
	auto text = [&](const char* key, const char* value) {
		if (value)
			r.Add(key, value), any = true;
	};
	auto number = [&](const char* key, int value) {
		if (value != kNotGiven)
			r.Add(key, value), any = true;
	};
	text("email", email);
	number("email_flag", emailFlag);
	text("country", country);
	text("firstname", firstName);
	text("lastname", lastName);
	number("sex", sex);
	// The closing '|' comes with the birthday. A call with just a country ends in "|country|FR",
	// without one.
	if (birthday)
		r.Add("birthday", birthday).End(), any = true;
	// With no field given the request would hold its header alone and change nothing, so it is
	// refused.
	if (!any)
		return RefuseRequest(FUNCTION_UPDATE_USER_INFO);
	SendByGet(r.Text());
}

// ---- trophies, games, advertising, conditions, avatars ----

void OvrinUser::sendGetTrophyIcon(int t)
{
	SendByGet(request(FUNCTION_TROPHY_ICON).Add("t", t).End().Text());
}

void OvrinUser::sendAwardTrophy(const int* ids, int count)
{
	if (!ids || count <= 0)
		return RefuseRequest(FUNCTION_AWARD_TROPHY);
	// Ids are joined with commas and none at the ends: 3, 7 and 12 give "3,7,12". The length is
	// checked after joining, because it depends on the digits and signs as well as on count.
	std::string joined;
	for (int i = 0; i < count; ++i)
		joined += (i ? "," : "") + std::to_string(ids[i]);
	// Intended: crash: ids joined past the 255 characters kept of them overran their buffer; such a request is refused.
	if (joined.size() > kMaxJoinedIdsChars)
		return RefuseRequest(FUNCTION_AWARD_TROPHY);
	SendByGet(request(FUNCTION_AWARD_TROPHY).Add("t", joined).End().Text());
}

void OvrinUser::sendGetGameTrophyList(int p)
{
	OvrinRequest r = request(FUNCTION_GAME_TROPHY_LIST);
	// A p of -1 leaves the field out of the request; any other value, negative ones included, is
	// sent as it is. The other requests with an optional p follow the same rule.
	if (p != -1)
		r.Add("p", p);
	SendByGet(r.End().Text());
}

void OvrinUser::sendGetUserGameTrophyList(int p, const char* name)
{
	OvrinRequest r = request(FUNCTION_USER_GAME_TROPHY_LIST);
	if (p != -1)
		r.Add("p", p);
	addOtherUser(r, name);
	SendByGet(r.Text());
}

void OvrinUser::sendGetAdvRSS(int p)
{
	OvrinRequest r = request(FUNCTION_ADV_RSS);
	if (p != -1)
		r.Add("p", p);
	SendByPost(r.End().Text());
}

void OvrinUser::sendGetAdvAttachment(int a)
{
	SendByGet(request(FUNCTION_ADV_ATTACHMENT).Add("a", a).End().Text());
}

void OvrinUser::sendGetGameIcon(int p)
{
	OvrinRequest r = request(FUNCTION_GAME_ICON);
	if (p != -1)
		r.Add("p", p);
	SendByGet(r.End().Text());
}

void OvrinUser::sendGetGeneralCondition(const char* l)
{
	// GetUID() is not used, so this works with no user logged in. A null l is sent as an empty
	// value.
	SendByGet(OvrinRequest(FUNCTION_GENERAL_CONDITION, GetGGI(), kAnonymousUid).Add("l", l).End().Text());
}

void OvrinUser::sendGetAttention()
{
	SendByGet(request(FUNCTION_ATTENTION).End().Text());
}

void OvrinUser::sendDownloadAvatar(const char* avatarId)
{
	std::string id;
	// Same cut as for an upload: the service gets the id without the appended time. Null and
	// over-long ids are refused.
	if (!OvrinPayload::CutAvatarId(avatarId, id))
		return RefuseRequest(FUNCTION_DOWNLOAD_AVATAR);
	SendByGet(request(FUNCTION_DOWNLOAD_AVATAR).Add("d", id).Text());
}

void OvrinUser::sendDelCustomAvatar(const char* avatarId)
{
	if (!given(avatarId))
		return RefuseRequest(FUNCTION_DELETE_CUSTOM_AVATAR);
	// The id goes out whole here, with any appended time still on it, and no length limit applies,
	// unlike in sendDownloadAvatar.
	SendByGet(request(FUNCTION_DELETE_CUSTOM_AVATAR).Add("d", avatarId).Text());
}

void OvrinUser::sendGetAvatarList()
{
	SendByGet(request(FUNCTION_AVATAR_LIST).Text());
}

// ---- kept values ----

const char* OvrinUser::getUserGamePID(int i) const
{
	// Null means there is no such entry; an entry whose record had no id gives an empty text. The
	// pointer leads into m_games and is valid until the list is cleared, which the next game list
	// answer does as well.
	return i >= 0 && size_t(i) < m_games.size() ? m_games[size_t(i)].pid.c_str() : nullptr;
}

const char* OvrinUser::getUserGameName(int i) const
{
	return i >= 0 && size_t(i) < m_games.size() ? m_games[size_t(i)].name.c_str() : nullptr;
}

int OvrinUser::getUserGameTrophy(int i) const
{
	// Returns -1 for an index outside the list. A record whose value was missing or too long was
	// stored as 0, so the two cases can be told apart.
	return i >= 0 && size_t(i) < m_games.size() ? m_games[size_t(i)].trophy : -1;
}

const char* OvrinUser::getUserAvatarId(int i) const
{
	// As with the games, the pointer ends with the next avatar list answer or clearUserAvatarList;
	// copy the text to keep it longer.
	return i >= 0 && size_t(i) < m_avatars.size() ? m_avatars[size_t(i)].id.c_str() : nullptr;
}

const char* OvrinUser::getUserAvatarUpdateTime(int i) const
{
	return i >= 0 && size_t(i) < m_avatars.size() ? m_avatars[size_t(i)].updateTime.c_str() : nullptr;
}

int OvrinUser::getUserAvatarState(int i) const
{
	return i >= 0 && size_t(i) < m_avatars.size() ? m_avatars[size_t(i)].state : -1;
}

int OvrinUser::getUserNumber() const
{
	// The number is kept as text and converted on each call; before any answer or setUserNumber
	// the result is 0.
	return m_userNumber ? OV_API_ATOI(m_userNumber->c_str()) : 0;
}

void OvrinUser::setUserNumber(const char* number)
{
	// Null keeps the earlier number; it does not clear it. The password and avatar id setters
	// behave the same way.
	if (number)
		m_userNumber = std::string(number);
}

void OvrinUser::setPassword(const char* password)
{
	if (password)
		m_password = std::string(password);
}

void OvrinUser::setAvatarId(const char* avatarId)
{
	// Kept exactly as given: the AvatarId rule is not applied here, while readPhoto and
	// readUserInfo apply it before they store an id.
	if (avatarId)
		m_avatarId = std::string(avatarId);
}

void OvrinUser::clearUserInformation()
{
	// After the reset these texts are absent, which differs from the empty text that a missing
	// field of an answer leaves. The reputation values are not touched here.
	for (OvrinText* text : {&m_userNumber, &m_userName, &m_email, &m_country, &m_firstName, &m_lastName,
	                        &m_birthday, &m_avatarId, &m_avatarUpdateTime})
		text->reset();
	m_sex = 0;
	m_bEmailFlag = 0;
	m_onlineTime = 0;
	m_totalTrophy = 0;
}

void OvrinUser::clearUserState()
{
	// The current game's trophy value is not reset here; readUserState sets it to -1 itself right
	// after this call.
	m_currentGamePID.reset();
	m_currentGameName.reset();
	m_currentUserState = 0;
}

void OvrinUser::clearUserAvatarList()
{
	m_avatars.clear();
	// clear() keeps the vector's capacity; this asks for that memory to be given back too.
	m_avatars.shrink_to_fit();
}

void OvrinUser::clearUserGameList()
{
	m_games.clear();
	m_games.shrink_to_fit();
}

// ---- answers ----

void OvrinUser::OnUpdateSuccess(int id)
{
	// Finds the reader for the answered function and lets it fill the kept values, then passes the
	// id to the base class. An id outside the table has nothing read here but still reaches the
	// base class.
	struct Parser
	{
		int id;
		Reader read;
		//! Whether the answer can be about another user ("n|<name>|" first).
		bool aboutAnyUser;
	};
	// The flag must match what the reader expects: a reader with true adds k to its places, and
	// one with false ignores its second argument.
	static const Parser kParsers[] = {
	    {FUNCTION_GET_COUNTRY, &OvrinUser::readCountry, false},
	    {FUNCTION_GAME_LIST, &OvrinUser::readGameList, true},
	    {FUNCTION_USER_STATE, &OvrinUser::readUserState, true},
	    {FUNCTION_GET_STORED_DATA, &OvrinUser::readStoredData, true},
	    {FUNCTION_REPUTATION, &OvrinUser::readReputation, true},
	    {FUNCTION_BEST_SCORE, &OvrinUser::readBestScore, true},
	    {FUNCTION_PHOTO, &OvrinUser::readPhoto, true},
	    {FUNCTION_USER_TROPHY, &OvrinUser::readUserTrophy, true},
	    {FUNCTION_USER_INFO, &OvrinUser::readUserInfo, true},
	    {FUNCTION_AVATAR_LIST, &OvrinUser::readAvatarList, false},
	    {FUNCTION_ATTENTION, &OvrinUser::readAttention, false},
	};
	// A view of the parser's unread bytes, not a copy. The readers store what they keep as strings
	// of their own, so nothing kept points back into the answer.
	std::string_view payload(m_parser.Cursor(), m_parser.Remaining());
	for (const Parser& parser : kParsers)
	{
		if (parser.id != id)
			continue;
		// k is the number of fields the name prefix takes, 0 or 2. It must be worked out before
		// the reader runs, which counts its places from there.
		int k = parser.aboutAnyUser ? readOtherUser(payload) : 0;
		(this->*parser.read)(payload, k);
		break;
	}
	// Runs after the reader, so the kept values are already the new ones when the base class
	// handles the success.
	OvrinWebComponent::OnUpdateSuccess(id);
}

int OvrinUser::readOtherUser(std::string_view payload)
{
	// Reset first, so that an answer about the current user leaves no name from an earlier answer.
	// "n|bob|t|1" gives the name "bob" and 2; "t|1" gives no name and 0.
	m_otherUserName.reset();
	if (OvrinPayload::Field(payload, 0, '|', kFieldBytes) != "n")
		return 0;
	// A name over 15 bytes is kept as an empty text, yet 2 is still returned: the prefix is there
	// and has to be skipped.
	m_otherUserName = OvrinPayload::Field(payload, 1, '|', kNameBytes);
	return 2;
}

void OvrinUser::readCountry(std::string_view payload, int)
{
	// The value stands after one field that is not checked: "c|FR" gives "FR". This is the same
	// member that readUserInfo fills, so the later answer wins.
	m_country = OvrinPayload::Field(payload, 1, '|', kTextBytes);
}

//! Records "<product id>^<name>^<trophy value>", one per field after the prefix.
void OvrinUser::readGameList(std::string_view payload, int k)
{
	// Clearing comes before the empty test, so an empty answer leaves an empty list. Without that
	// test, splitting an empty text would give one empty record and so one blank game.
	clearUserGameList();
	if (payload.empty())
		return;
	// Intended: unsafe input: a list is no longer than a screen shows, where a 16 MB answer of games was split whole and kept in one update.
	const std::vector<std::string_view> records = OvrinPayload::Fields(payload, '|', size_t(k), kMaxGames);
	// Intended: wrong result: another user's list counted one record more than it holds, an empty game without a name or id.
	for (size_t j = 0; j < records.size(); ++j)
	{
		// A record of 256 bytes or more comes back empty and still adds a game, with empty texts
		// and trophy 0, so later games keep their positions.
		const std::string record = OvrinPayload::Part(records, j, kFieldBytes);
		// The parts are views into record, which therefore has to stay a named local until the
		// game is filled. "12^Chess^3" gives pid "12", name "Chess" and trophy 3.
		const std::vector<std::string_view> parts = OvrinPayload::Split(record, '^');
		Game game;
		game.pid = OvrinPayload::Part(parts, 0, kTextBytes);
		game.name = OvrinPayload::Part(parts, 1, kTextBytes);
		game.trophy = OvrinPayload::IntPart(parts, 2, kListPartBytes);
		m_games.push_back(std::move(game));
	}
}

//! "t|<1: not playing>" or "t|<state>|a|<product id>^<name>^<trophy value>".
void OvrinUser::readUserState(std::string_view payload, int k)
{
	clearUserState();
	m_currentGameTrophy = -1;
	// An answer without the "t" key leaves the cleared state: 0, no game texts and trophy -1.
	if (OvrinPayload::Field(payload, k, '|', kFieldBytes) != "t")
		return;
	// The service's 1 becomes 0 here, and everything else becomes 1, a missing or unreadable
	// number included. "t|2|a|7^Chess^40" gives state 1, pid "7", name "Chess" and trophy 40.
	m_currentUserState = OvrinPayload::IntField(payload, k + 1, '|', kFieldBytes) == 1 ? 0 : 1;
	if (m_currentUserState == 0 || OvrinPayload::Field(payload, k + 2, '|', kFieldBytes) != "a")
		return;
	// An over-long or missing record reads as empty: both texts are then empty instead of absent,
	// and the trophy becomes 0 instead of -1.
	std::string record = OvrinPayload::Field(payload, k + 3, '|', kFieldBytes);
	m_currentGamePID = OvrinPayload::Field(record, 0, '^', kTextBytes);
	m_currentGameName = OvrinPayload::Field(record, 1, '^', kTextBytes);
	m_currentGameTrophy = OvrinPayload::IntField(record, 2, '^', kTextBytes);
}

//! The whole payload: the text the messages screen shows under every message a user wrote.
void OvrinUser::readAttention(std::string_view payload, int)
{
	// Reset before the test, so an empty answer leaves the text absent and not merely empty.
	m_attention.reset();
	// Intended: unsafe input: the attention text is kept only as far as a page shows it, where a hostile service's 16 MB text was kept whole and wrapped again on every frame.
	if (!payload.empty())
		m_attention = OvrinPayload::Bounded(payload, OvrinPayload::kMaxPageTextBytes);
}

void OvrinUser::readStoredData(std::string_view payload, int k)
{
	m_userData.reset();
	// No field can be longer than the payload, so this capacity never drops one for its length.
	// The value ends at the next '|', and a missing field is kept as an empty text.
	if (!payload.empty())
		m_userData = OvrinPayload::Field(payload, k, '|', payload.size() + 1);
}

//! "<reputation>,<bad ratings>,<good ratings>".
void OvrinUser::readReputation(std::string_view payload, int k)
{
	// An empty answer keeps the earlier values, where the list readers clear theirs first.
	if (payload.empty())
		return;
	// "4.5,2,10" gives reputation 4.5, 2 bad and 10 good ratings. A text of 512 bytes or more is
	// dropped whole, and all three then read as 0.
	std::string values = OvrinPayload::Field(payload, k, '|', kReputationBytes);
	m_reputation = OvrinPayload::DoubleField(values, 0, ',', kTextBytes);
	m_badReputationCount = OvrinPayload::IntField(values, 1, ',', kTextBytes);
	m_goodReputationCount = OvrinPayload::IntField(values, 2, ',', kTextBytes);
}

void OvrinUser::readBestScore(std::string_view payload, int k)
{
	// An empty answer keeps the last score, but one whose field is not a number sets it to 0.
	if (!payload.empty())
		m_userBestScore = OvrinPayload::IntField(payload, k, '|', kFieldBytes);
}

void OvrinUser::readUserTrophy(std::string_view payload, int k)
{
	if (!payload.empty())
		m_userTrophy = OvrinPayload::IntField(payload, k, '|', kFieldBytes);
}

//! The avatar id at place 1 and its time at place 3 (after the prefix): the user's own, or another user's.
void OvrinUser::readPhoto(std::string_view payload, int k)
{
	// The other user's avatar is dropped on every photo answer, also on one about the current
	// user, so it never outlasts the answer it came with.
	m_otherUserAvatar.reset();
	m_otherUserAvatarTime.reset();
	if (payload.empty())
		return;
	// The time is read first because the id may need it: "s12" with "10:30" becomes "s12-10@30",
	// while the time itself keeps its ':'. If the joined id reaches 64 bytes, it is stored empty.
	std::string time = OvrinPayload::Field(payload, k + 3, '|', kPhotoBytes);
	std::string id = OvrinPayload::AvatarId(OvrinPayload::Field(payload, k + 1, '|', kPhotoBytes), time, kPhotoBytes);
	// k is nonzero just when the answer named a user. The references pick the pair to write, so
	// another user's photo leaves the current user's avatar id and time as they were.
	OvrinText& idField = k ? m_otherUserAvatar : m_avatarId;
	OvrinText& timeField = k ? m_otherUserAvatarTime : m_avatarUpdateTime;
	idField = id;
	timeField = time;
}

//! Key and value pairs whose keys are not read: the values stand at the odd places after the prefix.
void OvrinUser::readUserInfo(std::string_view payload, int k)
{
	// The values go into the same members whoever the answer is about; m_otherUserName, set just
	// before by readOtherUser, holds the name if there was one.
	clearUserInformation();
	if (payload.empty())
		return;
	// Both helpers shift a place by the prefix: place 3 is field 3 of a plain answer and field 5
	// after "n|bob|".
	auto text = [&](int place, size_t capacity) { return OvrinPayload::Field(payload, place + k, '|', capacity); };
	auto number = [&](int place) { return OvrinPayload::IntField(payload, place + k, '|', kFieldBytes); };
	m_userNumber = text(1, kNameBytes);
	m_userName = text(3, kNameBytes);
	m_email = text(5, kTextBytes);
	m_bEmailFlag = number(7) != 0 ? 1 : 0;
	m_country = text(9, kTextBytes);
	// Place 13 is read before place 11 because the next line needs the time. The assignment also
	// gives the optional a value, even for a missing field, so dereferencing it there is valid.
	m_avatarUpdateTime = text(13, kTextBytes);
	m_avatarId = OvrinPayload::AvatarId(text(11, kTextBytes), *m_avatarUpdateTime, kTextBytes);
	// Read as an integer here, while readReputation reads a decimal number into the same member.
	// The counts of bad and good ratings stay as they were.
	m_reputation = double(number(15));
	m_firstName = text(17, kTextBytes);
	m_lastName = text(19, kTextBytes);
	m_sex = number(21) != 0 ? 1 : 0;
	m_birthday = text(23, kTextBytes);
	m_onlineTime = number(25);
	m_totalTrophy = number(27);
}

//! Records "<id>^<update time>^<state>".
void OvrinUser::readAvatarList(std::string_view payload, int)
{
	clearUserAvatarList();
	if (payload.empty())
		return;
	// Intended: unsafe input: a list is no longer than a screen shows, where a 16 MB answer of avatars was split whole and kept in one update.
	const std::vector<std::string_view> records = OvrinPayload::Fields(payload, '|', 0, kMaxAvatars);
	// Sized once and filled in place, so entry j belongs to record j even when that record is
	// dropped as too long and leaves empty texts and state 0.
	m_avatars.resize(records.size());
	for (size_t j = 0; j < records.size(); ++j)
	{
		const std::string record = OvrinPayload::Part(records, j, kFieldBytes);
		const std::vector<std::string_view> parts = OvrinPayload::Split(record, '^');
		// Set before the id, which is built from it: "s7^12:05^1" gives the time "12:05", the id
		// "s7-12@05" and state 1.
		m_avatars[j].updateTime = OvrinPayload::Part(parts, 1, kTextBytes);
		m_avatars[j].id =
		    OvrinPayload::AvatarId(OvrinPayload::Part(parts, 0, kTextBytes), m_avatars[j].updateTime, kTextBytes);
		m_avatars[j].state = OvrinPayload::IntPart(parts, 2, kListPartBytes);
	}
}
} // namespace kestra
