// The online UI's login component: login, keep-alive every 50 s while logged in, logout.
#ifndef KESTRA_OVRIN_LOGIN_H
#define KESTRA_OVRIN_LOGIN_H

#include "KestraOvrinWebComponent.h"

#include <cstdint>
#include <string>

namespace kestra
{
class OvrinLogin : public OvrinWebComponent
{
public:
	enum
	{
		FUNCTION_LOGIN = 15,
		FUNCTION_KEEP_ALIVE = 16,
		FUNCTION_LOGOUT = 17,
		FUNCTION_APNS_INFO = 83
	};
	//! A keep-alive goes out once more than this has passed since the last one.
	static const uint32_t kKeepAliveMs = 50000;

	OvrinLogin() = default;
	~OvrinLogin() override;

	//! The keep-alive test, then the web component's update.
	void Update() override;

	//! Login with the user name ("u") and password; o is sent when > 0, d and udid when not null. Failure -100
	//! (nothing sent) for a null user name or password. The login screens keep the name within 15 characters.
	void SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d, const char* l,
	               const char* udid);
	//! Leaves the logged-in state at once (no keep-alive follows), then sends the logout.
	void SendLogout();
	void SendKeepAlive();
	bool ShouldSendKeepAlive() const;
	void KeepAlive();
	//! Push-notification information.
	void SendGetAPNSInfo();

	int GetTimeStamp() const { return m_timeStamp; }
	bool IsLoggedIn() const { return m_bLoggedIn; }
	//! The login screens leave the logged-in state themselves when one of their requests fails.
	void SetLoggedIn(bool loggedIn) { m_bLoggedIn = loggedIn; }
	//! The user name of the last login request.
	const char* GetUserName() const { return m_userName.c_str(); }

	void OnUpdateSuccess(int id) override;

private:
	void sendSession(int functionId);
	void readLoginAnswer();
	void readKeepAliveAnswer();

	int m_timeStamp = 0;
	bool m_bLoggedIn = false;
	uint32_t m_lastKeepAliveTime = 0;
	std::string m_userName;
};
} // namespace kestra

#endif
