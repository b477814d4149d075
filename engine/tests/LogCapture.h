// Test helper: installs a CLogger whose receiver records every line instead of printing it.
#ifndef ZAZ_TESTS_LOG_CAPTURE_H
#define ZAZ_TESTS_LOG_CAPTURE_H

#include "CLogger.h"
#include "osPrinter.h"

#include <string>
#include <vector>

namespace zaz
{
namespace test
{
class LogCapture : public IEventReceiver
{
public:
	LogCapture() : Logger(new CLogger(this))
	{
		Previous = os::Printer::Logger;
		os::Printer::Logger = Logger;
	}

	~LogCapture() override
	{
		os::Printer::Logger = Previous;
		Logger->drop();
	}

	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType != EET_LOG_TEXT_EVENT)
			return false;
		Lines.push_back(event.LogEvent.Text);
		Levels.push_back(event.LogEvent.Level);
		return true;
	}

	CLogger* Logger;
	std::vector<std::string> Lines;
	std::vector<ELOG_LEVEL> Levels;

private:
	ILogger* Previous;
};
} // namespace test
} // namespace zaz

#endif
