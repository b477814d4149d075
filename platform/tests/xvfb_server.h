// XvfbServer: an X server of the test's own for tests that open a real window.
#ifndef PLATFORM_TESTS_XVFB_SERVER_H
#define PLATFORM_TESTS_XVFB_SERVER_H

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// An Xvfb of the test's own on the first free display number, stopped when the object goes.
class XvfbServer
{
public:
    ~XvfbServer()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // False when Xvfb cannot be started or names no display within ten seconds.
    bool start()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(pipeFds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(pipeFds[1]);
            // -noreset: the server would otherwise reset whenever its last client leaves, as SDL's probe does.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0", "640x480x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        if (m_pid > 0)
            m_display = readDisplayNumber(pipeFds[0]);
        close(pipeFds[0]);
        return !m_display.empty();
    }

    const std::string& display() const { return m_display; }

private:
    static std::string readDisplayNumber(int fd)
    {
        std::string number;
        pollfd watched = {fd, POLLIN, 0};
        char c = 0;
        while (poll(&watched, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
            number += c;
        return c == '\n' && !number.empty() ? ":" + number : std::string();
    }

    pid_t m_pid = -1;
    std::string m_display;
};

#endif
