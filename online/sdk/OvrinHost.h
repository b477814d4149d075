// Services the SDK takes from the program that hosts it: file paths, the clock and the service's host.
#ifndef OVRIN_HOST_H
#define OVRIN_HOST_H

#include <cstdint>
#include <functional>
#include <string>

//! The game installs these at start-up (the SDK cannot include the game); tests install their own.
class OvrinHost
{
public:
	using PathMapper = std::function<std::string(const char* name)>;
	using Clock = std::function<uint32_t()>;

	//! Maps a relative file name into the application folder. Default: the name unchanged.
	static void SetCurrentPath(PathMapper mapper);
	static std::string CurrentPath(const char* name);

	//! Milliseconds that wrap at 2^32; every time-out compares unsigned differences. Default: a monotonic clock.
	static void SetClock(Clock clock);
	static uint32_t Now();

	//! Host (and optional ":port") of the maker's web service, where the server configuration is fetched.
	static void SetServiceHost(const std::string& host);
	static const std::string& ServiceHost();

	//! Puts every hook back to its default.
	static void Reset();
};

#endif
