// The server configuration: the service's addresses and protocol version, fetched once and cached for days.
#ifndef OVRIN_SEREVER_CONFIG_H
#define OVRIN_SEREVER_CONFIG_H

#include "GameDate.h"
#include "OvrinWebComponent.h"

#include <map>
#include <string>

//! The game copy's request 1. The configuration lives in class-wide state that every other game web component
//! reads through the static getters.
class OvrinSereverConfig : public OvrinWebComponent
{
public:
	static const int kFunctionId = 1;
	//! A cache is used for this many days after it was written, within the same year.
	static const int kCacheDays = 10;
	static const char* const kConfigFile;   // "oconf.bar"
	static const char* const kCacheFile;    // "serverConfig.sav"
	static const char* const kScriptPath;   // "/ope/ServerConfig.php"

	OvrinSereverConfig();
	~OvrinSereverConfig() override;

	//! Points the URL at the configuration script on the service's host and reads "GGI" and "GameVer".
	void LoadConfig() override;
	//! out: -1 without a game id or version (nothing sent), 1 when a configuration is loaded (from memory or a
	//! valid cache), 0 when request 1 went out. Returns 0 when out is -1, else 1.
	int SendGetSreverConfig(int& out);
	void OnUpdateSuccess(int id) override;

	//! Reads "serverConfig.sav" into the configuration; whether it is complete, recent and of this game.
	bool loadServerConfig();
	//! Writes "serverConfig.sav" (through a temporary file); false when it cannot be written.
	bool SaveServerConfig();
	//! Whether the cached date is not within days after today's date (a cache from the future is out of date).
	bool isOutOfDate(int days) const;
	static void GetCurTimeDate(GameDate* date);

	//! The day a cache is judged against (the local date at construction; tests set their own).
	void SetToday(const GameDate& today) { m_today = today; }

	static const char* GetUrlValue(const char* key);
	static const char* GetOvrinURL() { return GetUrlValue("OvrinURL"); }
	static const char* GetPhpVer() { return GetUrlValue("OVPHPVerNo"); }
	static const char* GetwebURLType() { return GetUrlValue("type"); }
	static const char* GetOvrinMPURL() { return GetUrlValue("OvrinMPURL"); }
	static const char* GetOvrinDWURL() { return GetUrlValue("OvrinDWURL"); }
	static const char* GetChatServer() { return GetUrlValue("ChatServer"); }
	static const char* GetChatDomain() { return GetUrlValue("ChatDomain"); }
	static const char* GetChatRoomDomain() { return GetUrlValue("ChatRoomDomain"); }
	static int GetGgi() { return m_webConfig_ggi; }
	static bool IsLoaded() { return s_isLoadConfig; }
	//! Forgets the configuration (the state a new process starts with).
	static void ResetForTest();

private:
	static bool hasRequiredKeys();
	static void addEntry(const std::string& key, const std::string& value);
	bool readServerAnswer();

	static std::map<std::string, std::string> s_urlMap;
	static bool s_isLoadConfig;
	static int m_webConfig_ggi;

	bool m_hasCachedDate = false;
	GameDate m_cachedDate;
	GameDate m_today;
	bool m_hasGameVersion = false;
	std::string m_gameVersion;
	bool m_hasCachedGameVersion = false;
	std::string m_cachedGameVersion;
	int m_cachedGgi = 0;
};

#endif
