// The static front through which all engine code logs: forwards to the installed logger, else drops the line.
#ifndef ZAZ_OS_PRINTER_H
#define ZAZ_OS_PRINTER_H

#include "ILogger.h"
#include "zazTypes.h"

namespace zaz
{
namespace os
{
class Printer
{
public:
	//! Writes text and a line feed to standard output; a null text prints an empty line.
	static void print(const c8* text);

	//! The forms below forward to Logger when one is installed and otherwise do nothing.
	static void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION);
	static void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION);
	static void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION);
	static void setLogLevel(ELOG_LEVEL level);

	//! The installed logger's level, or ELL_NONE without one.
	static ELOG_LEVEL getLogLevel();

	//! The process-wide logger, null until someone installs one; not owned here.
	static ILogger* Logger;
};
} // namespace os
} // namespace zaz

#endif
