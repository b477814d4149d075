// Common set-up of the SDK's tests: a private application folder, the socket layers of both copies, a clock.
#ifndef OVRIN_TEST_SUPPORT_H
#define OVRIN_TEST_SUPPORT_H

#include "OvrinWebComponent.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

//! Each test gets an empty application folder that the SDK's files map into, and a fresh configuration.
class OvrinSdkTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! Writes a file into the application folder.
	void WriteAppFile(const std::string& name, const std::string& text);
	std::string ReadAppFile(const std::string& name) const;
	bool AppFileExists(const std::string& name) const;

	//! Replaces the SDK's clock by one the test moves.
	void UseTestClock(uint32_t start);
	void SetClock(uint32_t now) { m_now = now; }

	//! Calls Update once a millisecond until done() holds or five seconds passed; whether done() held.
	static bool Pump(OvrinComponent& component, const std::function<bool()>& done, int limitMs = 5000);
	//! Calls Update for a while (the clock does not matter).
	static void PumpFor(OvrinComponent& component, int milliseconds);

	TestTempFolder m_appFolder{"ovrin_app_"};
	const std::string m_appDir = m_appFolder.string();
	uint32_t m_now = 0;
};

//! A game-copy component pointed at a URL of the test's choice (the game's own take theirs from the server
//! configuration), with its answer readers open to the tests.
class TestWebComponent : public OvrinWebComponent
{
public:
	TestWebComponent(const std::string& url, const std::string& version);
	void LoadConfig() override;
	OvrinHttp& Http() { return *m_http; }

private:
	std::string m_testUrl;
	std::string m_testVersion;
};

#endif
