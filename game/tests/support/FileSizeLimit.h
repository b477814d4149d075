// FileSizeLimit: while one lives, no file this process writes grows past a given size, as on a full disk: a
// write past it fails (EFBIG, "File too large") instead of ending the process.
#ifndef GAME_TESTS_SUPPORT_FILE_SIZE_LIMIT_H
#define GAME_TESTS_SUPPORT_FILE_SIZE_LIMIT_H

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
public:
	explicit FileSizeLimit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &m_saved);
		m_handler = std::signal(SIGXFSZ, SIG_IGN);
		rlimit limit = m_saved;
		limit.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	~FileSizeLimit()
	{
		setrlimit(RLIMIT_FSIZE, &m_saved);
		std::signal(SIGXFSZ, m_handler);
	}
	FileSizeLimit(const FileSizeLimit&) = delete;
	FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
	rlimit m_saved{};
	void (*m_handler)(int) = SIG_DFL;
};

#endif
