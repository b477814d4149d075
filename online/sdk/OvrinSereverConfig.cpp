// Server configuration: "oconf.bar", the "serverConfig.sav" cache and request 1.
#include "OvrinSereverConfig.h"

#include "OvrinApi.h"
#include "OvrinConfigFile.h"
#include "OvrinEdition.h"
#include "OvrinFileTable.h"
#include "OvrinHost.h"
#include "OvrinHttp.h"
#include "OvrinObserver.h"

#include <cstdio>
#include <ctime>

// Fills one class-wide key/value map from a recent cache file or, failing that, from the service's
// answer to request 1. LoadConfig must run first, because the game id and version it reads gate
// the request and are matched against the cache. SendGetSreverConfig then tries memory, cache and
// network in that order; a network answer comes back through OnUpdateSuccess, which checks it,
// marks the map as loaded and rewrites the cache. The static getters read the same map.
const char* const OvrinSereverConfig::kConfigFile = "oconf.bar";
const char* const OvrinSereverConfig::kCacheFile = "serverConfig.sav";
const char* const OvrinSereverConfig::kScriptPath = "/ope/ServerConfig.php";

std::map<std::string, std::string> OvrinSereverConfig::s_urlMap;
bool OvrinSereverConfig::s_isLoadConfig = false;
int OvrinSereverConfig::m_webConfig_ggi = 0;

namespace
{
const char* const kRequiredKeys[] = {"OvrinURL", "type", "OVPHPVerNo"};
} // namespace

OvrinSereverConfig::OvrinSereverConfig() : OvrinWebComponent(OvrinEdition::Game())
{
	// Today is fixed here, so a long-lived object keeps judging the cache, and stamping new ones,
	// by its construction day.
	GetCurTimeDate(&m_today);
	CreateTransport();
}

OvrinSereverConfig::~OvrinSereverConfig() = default;

void OvrinSereverConfig::LoadConfig()
{
	SetURL("http://" + OvrinHost::ServiceHost() + kScriptPath);
	OvrinConfigFile::Entries entries;
	OvrinConfigFile::Read(m_edition, kConfigFile, entries);
	for (const auto& entry : entries)
	{
		if (entry.first == "GGI")
		{
			m_webConfig_ggi = OV_API_ATOI(entry.second.c_str());
			SetGGI(uint32_t(m_webConfig_ggi));
		}
		else if (entry.first == "GameVer")
		{
			m_gameVersion = entry.second;
			// An empty version counts as none, which makes SendGetSreverConfig refuse to send.
			m_hasGameVersion = !entry.second.empty();
		}
	}
}

int OvrinSereverConfig::SendGetSreverConfig(int& out)
{
	if (GetGGI() == 0 || !m_hasGameVersion)
	{
		out = -1;
		return 0;
	}
	out = 1;
	if (s_isLoadConfig)
		return 1;
	s_urlMap.clear();
	if (loadServerConfig())
	{
		s_isLoadConfig = true;
		return 1;
	}
	// A rejected cache may have left entries behind, and addEntry never overwrites, so stale
	// addresses would win over the server's.
	s_urlMap.clear();
	// With game id 7 and version 1.2 this gives "f|1|i|7|v|1.2|".
	const std::string request =
		"f|" + std::to_string(kFunctionId) + "|i|" + std::to_string(int(GetGGI())) + "|v|" + m_gameVersion + "|";
	BeginRequest(kFunctionId);
	m_http->sendByGetWithNoVer(m_url.c_str(), EncodeQuery(request).c_str());
	out = 0;
	return 1;
}

void OvrinSereverConfig::OnUpdateSuccess(int id)
{
	if (id != kFunctionId)
		return OvrinWebComponent::OnUpdateSuccess(id);
	if (!readServerAnswer())
		return NotifyNetworkError();
	if (!hasRequiredKeys())
		return NotifyFailure(kFunctionId, OVRIN_FAILURE_INCOMPLETE_ANSWER);
	// Set before the base handler runs, so that whatever it triggers already finds the
	// configuration loaded. On the two failure paths above, the flag stays false and the next send
	// clears the partial map.
	s_isLoadConfig = true;
	SaveServerConfig();
	OvrinWebComponent::OnUpdateSuccess(id);
}

bool OvrinSereverConfig::readServerAnswer()
{
	char key[kTokenBytes];
	char value[kTokenBytes];
	for (;;)
	{
		GetNextResponseToken(key, sizeof key);
		// Keys and values alternate until an empty key. In "type|2|ChatServer||" the pair type=2
		// is stored, ChatServer is skipped for its empty value, and the end of the text then reads
		// as an empty key.
		if (key[0] == 0)
			break;
		GetNextResponseToken(value, sizeof value);
		if (value[0] != 0)
			addEntry(key, value);
	}
	// Intended: corrupted data: a token too long for its reader was cut and kept as a wrong address; the whole answer is unreadable instead.
	return !m_parser.Overflowed();
}

void OvrinSereverConfig::addEntry(const std::string& key, const std::string& value)
{
	// emplace keeps the first value when a key is repeated.
	s_urlMap.emplace(key, value);
}

bool OvrinSereverConfig::hasRequiredKeys()
{
	for (const char* key : kRequiredKeys)
		if (!s_urlMap.count(key))
			return false;
	return true;
}

bool OvrinSereverConfig::loadServerConfig()
{
	OvrinConfigFile::Entries entries;
	if (!OvrinConfigFile::Read(m_edition, kCacheFile, entries))
		return false;
	// Cleared so that a file lacking these lines cannot pass on what an earlier load left in the
	// members.
	m_hasCachedDate = false;
	m_hasCachedGameVersion = false;
	m_cachedGgi = 0;
	for (const auto& entry : entries)
	{
		if (entry.first == "GameVer")
		{
			m_cachedGameVersion = entry.second;
			m_hasCachedGameVersion = true;
		}
		else if (entry.first == "GGI")
			m_cachedGgi = OV_API_ATOI(entry.second.c_str());
		else if (entry.first == "Date")
		{
			std::string_view year, day;
			// "125-40" splits into year 125 and day 40; a missing or unreadable half leaves the
			// cache undated, and so rejected.
			m_hasCachedDate = OvrinField(entry.second, 0, '-', year) && OvrinField(entry.second, 1, '-', day) &&
			                  OvrinParseInt(year, m_cachedDate.year) && OvrinParseInt(day, m_cachedDate.yday);
		}
		else if (!entry.second.empty())
			addEntry(entry.first, entry.second);
	}
	// A cache without a readable date cannot show that it is recent.
	return hasRequiredKeys() && m_hasCachedDate && !isOutOfDate(kCacheDays) && m_hasCachedGameVersion &&
	       m_cachedGameVersion == m_gameVersion && uint32_t(m_cachedGgi) == GetGGI();
}

bool OvrinSereverConfig::SaveServerConfig()
{
	std::string text = "GameVer: " + m_gameVersion + "\r\nGGI: " + std::to_string(int(GetGGI())) + "\r\nDate: " +
	                   std::to_string(m_today.year) + "-" + std::to_string(m_today.yday) + "\r\n";
	for (auto entry = s_urlMap.rbegin(); entry != s_urlMap.rend(); ++entry)
		text += entry->first + ": " + entry->second + "\r\n";

	// Written whole or not at all, so that a failed write never leaves half a cache.
	return m_edition.files.Replace(kCacheFile, text.data(), text.size());
}

bool OvrinSereverConfig::isOutOfDate(int days) const
{
	// A cache dated after today (the clock set back since) is taken as recent.
	if (m_cachedDate.year != m_today.year)
		return m_cachedDate.year < m_today.year;
	// With days = 10, a cache of day 100 is still good on day 110 and out of date on day 111. One
	// from an earlier year is already rejected above, even if written yesterday.
	return m_today.yday > m_cachedDate.yday + days;
}

void OvrinSereverConfig::GetCurTimeDate(GameDate* date)
{
	std::time_t now = std::time(nullptr);
	std::tm local = {};
	localtime_r(&now, &local);
	// tm_year counts from 1900 and tm_yday from 0; both are stored raw, since dates are just
	// compared with others made the same way.
	date->year = local.tm_year;
	date->yday = local.tm_yday;
}

const char* OvrinSereverConfig::GetUrlValue(const char* key)
{
	// A null or unknown key gives "", never null. The pointer otherwise refers into the map and
	// dies when the map is cleared.
	auto found = key ? s_urlMap.find(key) : s_urlMap.end();
	return found == s_urlMap.end() ? "" : found->second.c_str();
}

void OvrinSereverConfig::ResetForTest()
{
	s_urlMap.clear();
	s_isLoadConfig = false;
	m_webConfig_ggi = 0;
}
