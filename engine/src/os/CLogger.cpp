// The engine's logger: levels, the log-text event offered to the receiver, and the standard-output fallback.
#include "CLogger.h"

#include "osPrinter.h"

#include <string>

namespace zaz
{
namespace
{
//! Keeps the low 8 bits of every character, as the engine's narrow texts do.
std::string narrowed(const wchar_t* text)
{
	std::string result;
	// A null text ends the loop at once and gives an empty string.
	for (const wchar_t* c = text; c && *c; ++c)
		result += static_cast<c8>(*c);
	return result;
}
} // namespace

CLogger::CLogger(IEventReceiver* receiver) : Receiver(receiver)
{
}

ELOG_LEVEL CLogger::getLogLevel() const
{
	return LogLevel;
}

void CLogger::setLogLevel(ELOG_LEVEL level)
{
	LogLevel = level;
}

void CLogger::setReceiver(IEventReceiver* receiver)
{
	Receiver = receiver;
}

bool CLogger::isWritten(ELOG_LEVEL level) const
{
	return level >= LogLevel;
}

// A receiver whose OnEvent returns true has taken the line and nothing is printed; with no
// receiver, or one that returns false, the line goes on to os::Printer::print.
void CLogger::log(const c8* text, ELOG_LEVEL level)
{
	if (!isWritten(level))
		return;
	if (Receiver)
	{
		SEvent event;
		event.EventType = EET_LOG_TEXT_EVENT;
		event.ControllerIndex = 0;
		event.LogEvent.Text = text;
		event.LogEvent.Level = level;
		if (Receiver->OnEvent(event))
			return;
	}
	os::Printer::print(text);
}

void CLogger::log(const c8* text, const c8* hint, ELOG_LEVEL level)
{
	// Tested before the strings are joined, so a line below the threshold costs no allocation; the
	// overload called at the end tests the level again.
	if (!isWritten(level))
		return;
	// The separator stays when the hint is null: "mesh" without a hint gives "mesh: ".
	std::string line = text ? text : "";
	line += ": ";
	if (hint)
		line += hint;
	log(line.c_str(), level);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level)
{
	if (!isWritten(level))
		return;
	const std::string narrowText = narrowed(text);
	const std::string narrowHint = narrowed(hint);
	log(narrowText.c_str(), hint ? narrowHint.c_str() : nullptr, level);
}

void CLogger::log(const wchar_t* text, ELOG_LEVEL level)
{
	if (!isWritten(level))
		return;
	// The temporary narrow string lives until this call returns.
	log(narrowed(text).c_str(), level);
}
} // namespace zaz
