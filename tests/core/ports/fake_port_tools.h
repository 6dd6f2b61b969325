// tests/core/ports/fake_port_tools.h: port tools that print prepared outputs and note how they were called.
#pragma once

#include <optional>
#include <string>

#include "platform/port_tools.h"
#include "tests/support/temp_dir.h"

namespace pellora::test {

struct FakeOutputs {
    std::string lsof_tcp; // printed for `lsof -iTCP ...`
    std::string lsof_udp; // printed for `lsof -i UDP ...`
    std::optional<std::string> netstat; // none: there is no netstat
    platform::PortTools table = platform::port_tools_linux(); // arguments and separator of the fallback
};

// Scripts in a fresh folder that stand in for lsof and netstat. Each run appends its arguments as one
// line to calls().
class FakePortTools {
public:
    explicit FakePortTools(FakeOutputs const& outputs);

    [[nodiscard]] platform::PortTools const& tools() const { return m_tools; }
    [[nodiscard]] std::string calls() const;
    [[nodiscard]] TempDir const& dir() const { return m_dir; }

private:
    TempDir m_dir;
    platform::PortTools m_tools;
};

} // namespace pellora::test
