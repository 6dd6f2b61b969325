/*
 * Writes shell scripts that print prepared text files and puts their paths into the PortTools
 * table, so a scan given that table runs them. Scripts, outputs and the call log share m_dir and
 * last as long as the object.
 */
#include "tests/core/ports/fake_port_tools.h"

#include <sys/stat.h>

namespace pellora::test {

namespace {

std::filesystem::path write_script(TempDir const& dir, std::string const& name, std::string const& body)
{
    // $* joins the arguments with spaces and >> appends, so two runs leave two lines, each led by
    // the tool's name.
    auto const script = dir.write(
        name, "#!/bin/sh\necho \"" + name + " $*\" >> '" + (dir / "calls").string() + "'\n" + body);
    chmod(script.c_str(), 0755);
    return script;
}

} // namespace

FakePortTools::FakePortTools(FakeOutputs const& outputs)
    : m_tools(outputs.table)
{
    // The prepared outputs stand for the machine's sockets: the kernel's table is not asked.
    m_tools.kernel_sockets = false;
    m_dir.write("tcp.txt", outputs.lsof_tcp);
    m_dir.write("udp.txt", outputs.lsof_udp);
    // Created empty so that calls() can be read before any run.
    m_dir.write("calls");
    m_tools.lsof = write_script(m_dir, "lsof",
        "case \"$1\" in -iTCP) exec cat '" + (m_dir / "tcp.txt").string() + "' ;; *) exec cat '"
            + (m_dir / "udp.txt").string() + "' ;; esac\n");
    if (outputs.netstat) {
        m_dir.write("netstat.txt", *outputs.netstat);
        m_tools.netstat
            = write_script(m_dir, "netstat", "exec cat '" + (m_dir / "netstat.txt").string() + "'\n");
    } else {
        m_tools.netstat = m_dir / "no-netstat";
    }
}

std::string FakePortTools::calls() const { return read_file(m_dir / "calls"); }

} // namespace pellora::test
