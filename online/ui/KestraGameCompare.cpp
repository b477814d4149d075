// The comparison's chain of requests.
#include "KestraGameCompare.h"

#include "CGLImage.h"
#include "KestraBase64.h"
#include "KestraFrameBudget.h"
#include "KestraOvrinApi.h"
#include "KestraOvrinPayload.h"
#include "KestraOvrinUser.h"
#include "KestraPictureCache.h"
#include "KestraState.h"
#include "KestraStateTrophy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

namespace
{
//! The icon answer is "<n>|<Base64>|<n>|<file type>": the Base64 starts at the third byte.
const int kGameIconPrefix = 2;
const int kGameIconFixedBytes = 5;

std::string storeName(const char* kind, int id)
{
	char name[64];
	std::snprintf(name, sizeof name, "%s-%d.png", kind, id);
	return name;
}

//! Decodes the Base64 text into an image, cached under the name when it is a picture; an empty image when the
//! text is no picture.
kestra::CGLImage* decodeIcon(const char* text, int length, const std::string& name)
{
	char* bytes = nullptr;
	int count = 0;
	kestra::CGLImage* image = nullptr;
	if (text && length > 0 && base64_decode(text, length, bytes, count) && count > 0)
		image = KestraPictureCache::DecodeAndStore(name, bytes, count);
	delete[] bytes;
	return image ? image : new kestra::CGLImage();
}
} // namespace

std::vector<KestraGameInfo> KestraGameCompare::readGameList()
{
	kestra::OvrinUser* user = KestraState::m_gl_user;
	std::vector<KestraGameInfo> games(size_t(std::max(0, user->getNumberUserGameList())));
	for (size_t i = 0; i < games.size(); ++i)
	{
		const char* name = user->getUserGameName(int(i));
		// Intended: corrupted data: a game's name is cut between characters, where a cut inside one showed a broken last character.
		games[i].name = kestra::OvrinPayload::Bounded(name ? name : "", KestraGameInfo::kNameLimit);
		games[i].productId = kestra::OV_API_ATOI(user->getUserGamePID(int(i)));
		games[i].trophyValue = user->getUserGameTrophy(int(i));
	}
	return games;
}

const KestraGameInfo* KestraGameCompare::Own(int i) const
{
	return &m_own[m_places[size_t(i)].own];
}

const KestraGameInfo* KestraGameCompare::Friends(int i) const
{
	return &m_friend[m_places[size_t(i)].other];
}

void KestraGameCompare::Start(const char* friendName)
{
	m_friendName = friendName ? friendName : "";
	m_progress = kGathering;
	m_commonIds.clear();
	m_places.clear();
	m_common.clear();
	m_held.clear();
	m_loadingGameIcons = false;
	m_waiting = false;
	m_chosen = -1;
	m_chosenHeld.clear();
	KestraState::m_gl_user->sendGetUserGameList(m_ownBuilt ? m_friendName.c_str() : nullptr, 0, 0);
}

bool KestraGameCompare::OnAnswer(int function, const char* data, int length)
{
	switch (function)
	{
	case kFunctionGameList:
		onGameList();
		return true;
	case kFunctionUserTrophies:
		onUserTrophies(data, length);
		return true;
	case kFunctionGameTrophies:
		onGameTrophies(data, length);
		return true;
	case kFunctionGameIcon:
		onGameIcon(data, length);
		return true;
	case kFunctionTrophyIcon:
		onTrophyIcon(data, length);
		return true;
	default:
		return false;
	}
}

void KestraGameCompare::onGameList()
{
	if (!m_ownBuilt)
	{
		m_own = readGameList();
		m_ownBuilt = true;
		KestraState::m_gl_user->sendGetUserGameList(m_friendName.c_str(), 0, 0);
		return;
	}
	m_friend = readGameList();
	findCommonGames();
	m_step = 0;
	if (m_commonIds.empty())
	{
		m_progress = kReady;
		return;
	}
	m_awaitingOwnList = true;
	KestraState::m_gl_user->sendGetUserGameTrophyList(m_commonIds[0], KestraState::m_gl_user->getUserName());
}

void KestraGameCompare::findCommonGames()
{
	// The first game of each product id in each list, as a search from the front finds it.
	const auto firstPlaces = [](const std::vector<KestraGameInfo>& games) {
		std::unordered_map<int, size_t> first;
		for (size_t i = 0; i < games.size(); ++i)
			first.emplace(games[i].productId, i);
		return first;
	};
	const std::unordered_map<int, size_t> own = firstPlaces(m_own), other = firstPlaces(m_friend);
	m_commonIds.clear();
	m_places.clear();
	for (const KestraGameInfo& game : m_own)
	{
		const auto shared = other.find(game.productId);
		if (shared == other.end())
			continue;
		m_commonIds.push_back(game.productId);
		m_places.push_back({own.at(game.productId), shared->second});
	}
}

void KestraGameCompare::onUserTrophies(const char* data, int length)
{
	if (m_step >= m_commonIds.size())
		return;
	const int id = m_commonIds[m_step];
	int count = 0;
	TrophyInfo* list = KestraStateTrophy::processTrophyList(data, length, count);
	if (m_awaitingOwnList)
	{
		m_own[m_places[m_step].own].SetTrophies(list, count);
		m_awaitingOwnList = false;
		KestraState::m_gl_user->sendGetUserGameTrophyList(id, m_friendName.c_str());
		return;
	}
	m_friend[m_places[m_step].other].SetTrophies(list, count);
	m_awaitingOwnList = true;
	if (++m_step < m_commonIds.size())
	{
		KestraState::m_gl_user->sendGetUserGameTrophyList(m_commonIds[m_step], KestraState::m_gl_user->getUserName());
		return;
	}
	m_step = 0;
	m_common.clear();
	m_common.resize(m_commonIds.size());
	m_held.assign(m_commonIds.size(), 0);
	KestraState::m_gl_user->sendGetGameTrophyList(m_commonIds[0]);
}

void KestraGameCompare::onGameTrophies(const char* data, int length)
{
	if (m_step >= m_common.size())
		return;
	int count = 0;
	TrophyInfo* list = KestraStateTrophy::processTrophyList(data, length, count);
	m_common[m_step].SetTrophies(list, count);
	m_common[m_step].productId = m_commonIds[m_step];
	if (++m_step < m_common.size())
	{
		KestraState::m_gl_user->sendGetGameTrophyList(m_commonIds[m_step]);
		return;
	}
	SortCommonGameList();
	m_progress = kReady;
	m_step = 0;
	m_gameIconDone.assign(m_common.size(), false);
	m_loadingGameIcons = true;
	LoadGameIcon();
}

void KestraGameCompare::SortCommonGameList()
{
	for (size_t i = 0; i < m_common.size(); ++i)
	{
		m_common[i].name = Own(int(i))->name;
		m_held[i] = int(heldIndices(int(i)).size());
	}
}

void KestraGameCompare::Show(std::vector<int> games, std::vector<int> trophies)
{
	m_shownGames = std::move(games);
	m_shownTrophies = std::move(trophies);
}

void KestraGameCompare::Continue()
{
	if (m_waiting)
		loadIcons();
}

void KestraGameCompare::loadIcons()
{
	if (m_loadingGameIcons)
		return LoadGameIcon();
	LoadTrophyIcon();
}

void KestraGameCompare::LoadGameIcon()
{
	m_waiting = false;
	const auto notLoaded = [this](int i) { return !m_gameIconDone[size_t(i)]; };
	for (int i; (i = KestraState::FirstWanted(CommonCount(), m_shownGames, notLoaded)) >= 0;)
	{
		m_step = size_t(i);
		// Intended: unsafe input: every stored icon of the common games (up to 256) was decoded at once, holding the frame for as long; a frame decodes what its budget allows, the rows on screen first, and Continue goes on with the rest frame by frame.
		if (!KestraFrameBudget::FrameCanDecode())
		{
			m_waiting = true;
			return;
		}
		KestraGameInfo& game = m_common[m_step];
		if (kestra::CGLImage* stored = KestraPictureCache::Load(storeName("Game", game.productId)))
		{
			game.icon.reset(stored);
			m_gameIconDone[m_step] = true;
			continue;
		}
		KestraState::m_gl_user->sendGetGameIcon(game.productId);
		return;
	}
	m_loadingGameIcons = false;
	LoadTrophyIcon();
}

void KestraGameCompare::onGameIcon(const char* data, int length)
{
	if (!m_loadingGameIcons || m_step >= m_common.size())
		return;
	// An answer the frame may no longer decode (a friend list answered before it took the decode) is asked again.
	if (!KestraFrameBudget::FrameCanDecode())
	{
		m_waiting = true;
		return;
	}
	KestraGameInfo& game = m_common[m_step];
	const std::string text(data ? data : "", data && length > 0 ? size_t(length) : 0);
	// Field 3 (the file type) is the text after the third '|', up to the next one.
	size_t typeStart = text.size();
	for (size_t i = 0, bars = 0; i < text.size(); ++i)
		if (text[i] == '|' && ++bars == 3)
		{
			typeStart = i + 1;
			break;
		}
	const size_t typeEnd = std::min(text.find('|', typeStart), text.size());
	const int typeLength = int(typeEnd - typeStart);
	const int base64Length = int(text.size()) - typeLength - kGameIconFixedBytes;
	// Intended: unsafe input: a short or malformed answer gives no picture rather than a read outside the answer.
	if (base64Length > 0 && int(text.size()) >= kGameIconPrefix + base64Length)
		game.icon.reset(decodeIcon(text.c_str() + kGameIconPrefix, base64Length, storeName("Game", game.productId)));
	else
		game.icon.reset(new kestra::CGLImage());
	m_gameIconDone[m_step] = true;
	LoadGameIcon();
}

int KestraGameCompare::ChooseGame(int index)
{
	if (index < 0 || index >= int(m_common.size()))
		return 0;
	m_chosen = index;
	// An icon still asked for belongs to the game chosen before: its answer is dropped.
	m_trophyIcon = -1;
	m_chosenHeld = heldIndices(index);
	const KestraGameInfo& game = m_common[size_t(index)];
	m_trophyIconDone.assign(size_t(game.trophyCount), true);
	for (const int t : m_chosenHeld)
		m_trophyIconDone[size_t(t)] = game.trophies[t].icon != nullptr;
	LoadTrophyIcon();
	return m_held[size_t(index)];
}

std::vector<int> KestraGameCompare::heldIndices(int game) const
{
	std::vector<int> held;
	const KestraGameInfo& info = m_common[size_t(game)];
	const KestraGameInfo& own = *Own(game);
	const KestraGameInfo& other = *Friends(game);
	for (int t = 0; t < info.trophyCount; ++t)
		if (own.Holds(info.trophies[t].id) || other.Holds(info.trophies[t].id))
			held.push_back(t);
	return held;
}

std::vector<const TrophyInfo*> KestraGameCompare::HeldTrophies() const
{
	std::vector<const TrophyInfo*> held;
	if (m_chosen < 0)
		return held;
	for (const int t : m_chosenHeld)
		held.push_back(&m_common[size_t(m_chosen)].trophies[t]);
	return held;
}

void KestraGameCompare::LoadTrophyIcon()
{
	// Intended: wrong result: a game chosen while the game icons still load gets its trophy icons once those are done, as the
	// user component carries one request at a time and a trophy icon's request would cut the game icon's off.
	if (m_chosen < 0 || m_loadingGameIcons)
		return;
	m_waiting = false;
	KestraGameInfo& game = m_common[size_t(m_chosen)];
	const auto notLoaded = [this](int k) { return !m_trophyIconDone[size_t(m_chosenHeld[size_t(k)])]; };
	for (int k; (k = KestraState::FirstWanted(int(m_chosenHeld.size()), m_shownTrophies, notLoaded)) >= 0;)
	{
		const int t = m_chosenHeld[size_t(k)];
		// Intended: unsafe input: every stored icon of the chosen game's trophies (up to 1,005) was decoded at once; a frame decodes what its budget allows, the rows on screen first, and Continue goes on with the rest frame by frame.
		if (!KestraFrameBudget::FrameCanDecode())
		{
			m_waiting = true;
			return;
		}
		TrophyInfo& trophy = game.trophies[t];
		if (kestra::CGLImage* stored = KestraPictureCache::Load(storeName("Trophy", trophy.id)))
		{
			trophy.icon.reset(stored);
			m_trophyIconDone[size_t(t)] = true;
			continue;
		}
		m_trophyIcon = t;
		KestraState::m_gl_user->sendGetTrophyIcon(trophy.id);
		return;
	}
}

void KestraGameCompare::onTrophyIcon(const char* data, int length)
{
	if (m_chosen < 0)
		return;
	KestraGameInfo& game = m_common[size_t(m_chosen)];
	if (m_trophyIcon < 0 || m_trophyIcon >= game.trophyCount)
		return;
	if (!KestraFrameBudget::FrameCanDecode())
	{
		m_waiting = true;
		return;
	}
	TrophyInfo& trophy = game.trophies[m_trophyIcon];
	trophy.icon.reset(decodeIcon(data, length, storeName("Trophy", trophy.id)));
	m_trophyIconDone[size_t(m_trophyIcon)] = true;
	m_trophyIcon = -1;
	LoadTrophyIcon();
}

bool KestraGameCompare::skipIcon(int function)
{
	if (function == kFunctionGameIcon && m_loadingGameIcons && m_step < m_common.size())
	{
		m_gameIconDone[m_step] = true;
		return true;
	}
	if (function == kFunctionTrophyIcon && m_chosen >= 0 && m_trophyIcon >= 0 &&
	    size_t(m_trophyIcon) < m_trophyIconDone.size())
	{
		m_trophyIconDone[size_t(m_trophyIcon)] = true;
		m_trophyIcon = -1;
		return true;
	}
	return false;
}

void KestraGameCompare::OnIconFailure(int function)
{
	if (skipIcon(function))
		loadIcons();
}

bool KestraGameCompare::awaitsIcon() const
{
	// While the frame's budget holds the icons back no request is out.
	return !m_waiting && (m_loadingGameIcons ? m_step < m_common.size() : m_trophyIcon >= 0);
}

void KestraGameCompare::OnIconLost()
{
	if (awaitsIcon() && skipIcon(m_loadingGameIcons ? kFunctionGameIcon : kFunctionTrophyIcon))
		m_waiting = true;
}

void KestraGameCompare::OnIconCancelled()
{
	if (awaitsIcon())
		m_waiting = true;
}
