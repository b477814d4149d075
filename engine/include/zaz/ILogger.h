// Logging interface of the engine: levelled text lines, narrow and wide.
#ifndef ZAZ_I_LOGGER_H
#define ZAZ_I_LOGGER_H

#include "IReferenceCounted.h"

namespace zaz
{
//! Importance of a log line; a line is written only when its level is at least the logger's level.
enum ELOG_LEVEL
{
	ELL_INFORMATION = 0,
	ELL_WARNING = 1,
	ELL_ERROR = 2,
	//! As a logger level: silences every line.
	ELL_NONE = 3
};

class ILogger : public virtual IReferenceCounted
{
public:
	virtual ~ILogger() = default;

	virtual ELOG_LEVEL getLogLevel() const = 0;
	virtual void setLogLevel(ELOG_LEVEL level) = 0;

	//! Logs a text.
	virtual void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION) = 0;
	//! Logs "text: hint"; a null hint adds nothing after the separator.
	virtual void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION) = 0;
	//! Wide forms: the texts are narrowed to their low 8 bits per character, then logged as above.
	virtual void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level = ELL_INFORMATION) = 0;
	virtual void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION) = 0;
};
} // namespace zaz

#endif
