// Shared set-up of the SDK's tests.
#include "OvrinTestSupport.h"

#include "CZovoSocket.h"
#include "KestraCZovoSocket.h"
#include "OvrinEdition.h"
#include "OvrinHost.h"
#include "OvrinSereverConfig.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

void OvrinSdkTest::SetUp()
{
	// The path callback captures this copy by value, so it does not depend on the fixture's
	// lifetime.
	std::string appDir = m_appDir;
	OvrinHost::SetCurrentPath([appDir](const char* name) { return appDir + "/" + name; });
	// Components resolve their host when made: no test may ask a name server, so the service is on loopback.
	OvrinHost::SetServiceHost("127.0.0.1:9");
	OvrinSereverConfig::ResetForTest();
	ASSERT_TRUE(CZovoSocket::Startup());
	ASSERT_TRUE(kestra::CZovoSocket::Startup());
}

void OvrinSdkTest::TearDown()
{
	kestra::CZovoSocket::Clearup();
	CZovoSocket::Clearup();
	OvrinSereverConfig::ResetForTest();
	OvrinHost::Reset();
}

void OvrinSdkTest::WriteAppFile(const std::string& name, const std::string& text)
{
	// The temporary stream closes at the end of the statement, so the text is in the file on
	// return; an earlier file of that name is replaced.
	std::ofstream(m_appDir + "/" + name, std::ios::binary) << text;
}

std::string OvrinSdkTest::ReadAppFile(const std::string& name) const
{
	// A missing file reads as empty text; AppFileExists tells the two apart.
	std::ifstream in(m_appDir + "/" + name, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

bool OvrinSdkTest::AppFileExists(const std::string& name) const
{
	return std::filesystem::exists(m_appDir + "/" + name);
}

void OvrinSdkTest::UseTestClock(uint32_t start)
{
	m_now = start;
	// The callback reads m_now through this, so SetClock takes effect at once, and the callback
	// must not be called after the fixture is gone.
	OvrinHost::SetClock([this] { return m_now; });
}

bool OvrinSdkTest::Pump(OvrinComponent& component, const std::function<bool()>& done, int limitMs)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
	// done() is asked before the first Update and once more before the deadline is looked at, so a
	// condition that already holds needs no step. The limit runs on the steady clock, whatever the
	// test clock says.
	while (!done())
	{
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		component.Update();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

void OvrinSdkTest::PumpFor(OvrinComponent& component, int milliseconds)
{
	// A condition that never holds makes Pump run to its limit; its false result means nothing
	// here.
	Pump(component, [] { return false; }, milliseconds);
}

TestWebComponent::TestWebComponent(const std::string& url, const std::string& version)
	: OvrinWebComponent(OvrinEdition::Game()), m_testUrl(url), m_testVersion(version)
{
	// Called once the URL and version are stored: during the base constructor a virtual call would
	// not reach this class's LoadConfig.
	CreateTransport();
}

void TestWebComponent::LoadConfig()
{
	SetURL(m_testUrl);
	SetVersion(m_testVersion);
}
