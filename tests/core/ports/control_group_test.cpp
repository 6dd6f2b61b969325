/*
 * Checks how the text of a process's control groups is turned into an owner: a unit name, the
 * manager it belongs to ("system" or "user") and a container. A table pairs prepared text with the
 * owner expected from it, and one loop compares whole results, so no service manager or container
 * engine has to run. An expected owner of {} means that nothing is to be named, as for login
 * sessions, terminal scopes and text that does not parse.
 */
#include "core/ports/control_group.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(ControlGroupOwner, TellsTheServiceItsManagerAndTheContainerFromTheGroups)
{
    // 64 hexadecimal digits. Expected owners carry the id whole, without the docker-, libpod- or
    // cri-containerd- prefix and the .scope ending around it in the path.
    std::string const docker_id = "3f2a9c1e0b7d4e5f8a6b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f";
    struct Case {
        std::string_view name;
        // An owning string, because some rows join docker_id into their text at run time and a
        // view would outlive that temporary. The name can be a view: it refers to literals.
        std::string text;
        ControlGroupOwner owner;
    };
    // The deepest unit decides. The scope below containerd.service hides that service, while
    // payload/worker below libvirtd.service are plain groups, so the service stays the owner.
    Case const cases[] = {
        { "a system service (unified hierarchy)", "0::/system.slice/postgresql@15-main.service\n",
            { "postgresql@15-main.service", "system", {} } },
        { "a unit of the user's own manager",
            "0::/user.slice/user-1000.slice/user@1000.service/app.slice/pipewire.service\n",
            { "pipewire.service", "user", {} } },
        { "a transient user unit started with systemd-run",
            "0::/user.slice/user-1000.slice/user@1000.service/app.slice/run-u42.service\n",
            { "run-u42.service", "user", {} } },
        { "a terminal's scope: the user's own processes",
            "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.gnome.Terminal.slice/"
            "vte-spawn-6b1f.scope\n",
            {} },
        { "an application the desktop started as a service of its own",
            "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.kde.konsole@0a1b.service\n",
            {} },
        { "a login session", "0::/user.slice/user-1000.slice/session-2.scope\n", {} },
        { "the user's manager itself", "0::/user.slice/user-1000.slice/user@1000.service/init.scope\n", {} },
        { "a scope below a service holds the process",
            "0::/system.slice/containerd.service/kubepods-burstable.slice/cri-containerd-" + docker_id
                + ".scope\n",
            { {}, {}, docker_id } },
        { "a service that keeps groups of its own below its unit",
            "0::/system.slice/libvirtd.service/payload/worker\n", { "libvirtd.service", "system", {} } },
        { "a Docker container (systemd driver)", "0::/system.slice/docker-" + docker_id + ".scope\n",
            { {}, {}, docker_id } },
        { "a Docker container (cgroupfs driver, version 1)",
            "12:pids:/docker/" + docker_id + "\n11:memory:/docker/" + docker_id + "\n1:name=systemd:/docker/"
                + docker_id + "\n",
            { {}, {}, docker_id } },
        { "a rootless Podman container",
            "0::/user.slice/user-1000.slice/user@1000.service/user.slice/libpod-" + docker_id
                + ".scope/container\n",
            { {}, {}, docker_id } },
        { "Podman's monitor beside the container is no container",
            "0::/user.slice/user-1000.slice/user@1000.service/user.slice/libpod-conmon-" + docker_id
                + ".scope\n",
            {} },
        { "an LXC container", "0::/lxc.payload.web1/system.slice/nginx.service\n",
            { "nginx.service", "system", "web1" } },
        { "systemd's named hierarchy wins over the unified one in a hybrid set-up",
            "1:name=systemd:/system.slice/redis-server.service\n0::/\n",
            { "redis-server.service", "system", {} } },
        { "no systemd at all", "0::/\n", {} },
        { "lines that do not parse", "garbage\n:\n\n", {} },
        { "nothing", "", {} },
    };
    for (auto const& c : cases) {
        // All rows share one expectation, so the row's name is what tells a failure apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(control_group_owner(c.text), c.owner);
    }
}

} // namespace
} // namespace pellora
