/*
 * Drives a running Firefox over its Marionette port, where each packet is JSON with its length in
 * front. run_chrome_script waits for the port file, connects, reads the greeting, opens a session,
 * switches to the chrome context and only then runs the script, as each step needs the one before.
 * Connection owns the socket and matches answers to commands by number. A step that is refused or
 * gets no answer comes back as text in the result's error.
 */
#include "tests/support/marionette.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/real_browsers.h"
#include "tests/support/temp_dir.h"

namespace pellora::test {

namespace {

class Connection {
public:
    explicit Connection(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            // From here on -1 means not connected, which is what open and the destructor go by.
            m_fd = -1;
        }
    }
    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;

    [[nodiscard]] bool open() const { return m_fd >= 0; }

    // One packet: "<length>:<json>"; none when the browser closed the connection or took too long.
    std::optional<nlohmann::json> receive()
    {
        std::string length;
        char c = 0;
        // When reading stops early, c still holds the last byte before the failure, or 0, so the
        // check below tells a complete prefix from a broken one.
        while (read_byte(c) && c != ':')
            length += c;
        if (c != ':' || length.empty())
            return std::nullopt;
        std::string body(std::stoul(length), '\0');
        // A packet may arrive in several pieces, so reading goes on until the announced length is
        // there.
        for (std::size_t got = 0; got < body.size();) {
            if (!wait_readable())
                return std::nullopt;
            auto const n = ::read(m_fd, body.data() + got, body.size() - got);
            if (n <= 0)
                return std::nullopt;
            got += static_cast<std::size_t>(n);
        }
        // With exceptions off, bad JSON becomes a discarded value, which command then turns down
        // because it is not an array.
        return nlohmann::json::parse(body, nullptr, false);
    }

    bool send(nlohmann::json const& message)
    {
        auto const body = message.dump();
        // The length counts bytes, not characters: the seven bytes {"a":1} go out as 7:{"a":1}.
        auto const packet = std::to_string(body.size()) + ":" + body;
        return ::write(m_fd, packet.data(), packet.size()) == static_cast<ssize_t>(packet.size());
    }

    // A command and its answer: [1, id, error, result].
    std::optional<nlohmann::json> command(std::string const& name, nlohmann::json const& parameters)
    {
        int const id = ++m_id;
        // The leading 0 marks a command; answers carry 1 there.
        if (!send(nlohmann::json::array({ 0, id, name, parameters })))
            return std::nullopt;
        for (;;) {
            auto answer = receive();
            if (!answer || !answer->is_array() || answer->size() != 4)
                return std::nullopt;
            // An answer with another number is passed over and the next packet read.
            if ((*answer)[1] == id)
                return answer;
        }
    }

private:
    bool wait_readable()
    {
        pollfd ready { m_fd, POLLIN, 0 };
        // poll wants milliseconds. The limit holds for each wait, not for a whole packet.
        return ::poll(&ready, 1, static_cast<int>(kBrowserPatience.count() * 1000)) == 1;
    }
    bool read_byte(char& c) { return wait_readable() && ::read(m_fd, &c, 1) == 1; }

    int m_fd = -1;
    int m_id = 0;
};

} // namespace

ScriptResult run_chrome_script(std::filesystem::path const& profile, std::string const& script, bool quit)
{
    auto const port_file = profile / "MarionetteActivePort";
    int port = 0;
    if (!wait_until([&] {
            auto const text = read_file(port_file);
            // An empty file, or text that is not a number, gives 0, and the wait goes on.
            port = text.empty() ? 0 : std::atoi(text.c_str());
            return port > 0;
        }))
        return { std::nullopt, "Firefox wrote no Marionette port in " + port_file.string() };
    Connection connection(port);
    // The server speaks first. Its greeting has to be taken here, or the first command would read
    // it in place of its answer and fail.
    if (!connection.open() || !connection.receive())
        return { std::nullopt, "Marionette did not answer on port " + std::to_string(port) };
    auto const session
        = connection.command("WebDriver:NewSession", { { "capabilities", nlohmann::json::object() } });
    auto const context = connection.command("Marionette:SetContext", { { "value", "chrome" } });
    // Element 2 of an answer is the error, null on success.
    if (!session || !context || !(*session)[2].is_null() || !(*context)[2].is_null())
        return { std::nullopt,
            "Marionette refused a chrome session: " + (session ? session->dump() : std::string()) };
    // The script's return value sits under "value" in element 3 of the answer; if it is missing,
    // the result is JSON null.
    auto const answer = connection.command(
        "WebDriver:ExecuteScript", { { "script", script }, { "args", nlohmann::json::array() } });
    ScriptResult result;
    if (!answer)
        result.error = "no answer to the script";
    else if (!(*answer)[2].is_null())
        result.error = (*answer)[2].dump();
    else
        result.value = (*answer)[3].value("value", nlohmann::json());
    // The answer is ignored because the browser may close the connection first, and the script's
    // result is already in hand.
    if (quit)
        (void)connection.command(
            "Marionette:Quit", { { "flags", nlohmann::json::array({ "eAttemptQuit" }) } });
    return result;
}

} // namespace pellora::test
