// EnvironmentVariable: an environment variable set for as long as one lives; the value it had, or its absence,
// comes back after, however the test ends.
#ifndef GAME_TESTS_SUPPORT_ENVIRONMENT_VARIABLE_H
#define GAME_TESTS_SUPPORT_ENVIRONMENT_VARIABLE_H

#include <cstdlib>
#include <string>

class EnvironmentVariable
{
public:
	EnvironmentVariable(const char* name, const std::string& value) : m_name(name)
	{
		const char* before = std::getenv(name);
		m_hadValue = before != nullptr;
		m_saved = before ? before : "";
		setenv(name, value.c_str(), 1);
	}
	~EnvironmentVariable()
	{
		if (m_hadValue)
			setenv(m_name.c_str(), m_saved.c_str(), 1);
		else
			unsetenv(m_name.c_str());
	}
	EnvironmentVariable(const EnvironmentVariable&) = delete;
	EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
	const std::string m_name;
	std::string m_saved;
	bool m_hadValue = false;
};

#endif
