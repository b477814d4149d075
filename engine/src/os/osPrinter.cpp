// The static logging front: forwards to the installed logger, else drops the line.
#include "osPrinter.h"

#include <cstdio>

namespace zaz
{
namespace os
{
ILogger* Printer::Logger = nullptr;

void Printer::print(const c8* text)
{
	puts(text ? text : "");
}

void Printer::log(const c8* text, ELOG_LEVEL level)
{
	if (Logger)
		Logger->log(text, level);
}

void Printer::log(const c8* text, const c8* hint, ELOG_LEVEL level)
{
	if (Logger)
		Logger->log(text, hint, level);
}

void Printer::log(const wchar_t* text, ELOG_LEVEL level)
{
	if (Logger)
		Logger->log(text, level);
}

void Printer::setLogLevel(ELOG_LEVEL level)
{
	if (Logger)
		Logger->setLogLevel(level);
}

ELOG_LEVEL Printer::getLogLevel()
{
	return Logger ? Logger->getLogLevel() : ELL_NONE;
}
} // namespace os
} // namespace zaz
