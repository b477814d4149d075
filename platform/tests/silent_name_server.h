// SilentNameServer: a name server of the test's own on 127.0.0.1 that reads questions and never answers.
#ifndef PLATFORM_TESTS_SILENT_NAME_SERVER_H
#define PLATFORM_TESTS_SILENT_NAME_SERVER_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// The program under test is pointed at it with SKATE_NAME_SERVER=127.0.0.1:<port()>.
class SilentNameServer
{
public:
    SilentNameServer()
    {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }

    // Closed, the port refuses the lookups still waiting, which then end at once.
    ~SilentNameServer() { close(); }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int port() const { return m_port; }
    std::string setting() const { return "127.0.0.1:" + std::to_string(m_port); }

    // The next question that comes within `milliseconds`, as its bytes; empty when none came.
    std::string question(int milliseconds)
    {
        pollfd watched = {m_fd, POLLIN, 0};
        char packet[512];
        if (m_fd < 0 || poll(&watched, 1, milliseconds) <= 0)
            return "";
        const ssize_t length = recv(m_fd, packet, sizeof packet, 0);
        return length > 0 ? std::string(packet, static_cast<size_t>(length)) : "";
    }

    // Whether a question holds `name` (dotted) in DNS labels.
    static bool asksFor(const std::string& question, const std::string& name)
    {
        std::string labels;
        size_t start = 0;
        while (start <= name.size())
        {
            size_t dot = name.find('.', start);
            if (dot == std::string::npos)
                dot = name.size();
            labels += static_cast<char>(dot - start);
            labels += name.substr(start, dot - start);
            start = dot + 1;
        }
        return question.find(labels) != std::string::npos;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

#endif
