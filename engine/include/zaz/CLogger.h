// The engine's logger: offers each line to the event receiver as a log-text event, else prints it.
#ifndef ZAZ_C_LOGGER_H
#define ZAZ_C_LOGGER_H

#include "IEventReceiver.h"
#include "ILogger.h"

namespace zaz
{
class CLogger : public ILogger
{
public:
	//! receiver is not owned and may be null.
	explicit CLogger(IEventReceiver* receiver);

	ELOG_LEVEL getLogLevel() const override;
	void setLogLevel(ELOG_LEVEL level) override;
	void setReceiver(IEventReceiver* receiver);

	void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION) override;
	void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION) override;
	void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level = ELL_INFORMATION) override;
	void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION) override;

private:
	bool isWritten(ELOG_LEVEL level) const;

	ELOG_LEVEL LogLevel = ELL_INFORMATION;
	IEventReceiver* Receiver;
};
} // namespace zaz

#endif
