#include "platform/process_place.h"

#include <libproc.h>
#include <sys/proc_info.h>

namespace pellora::platform {

// macOS keeps no control groups; the working folder comes from the process's vnode information.
ProcessPlace process_place(std::uint32_t pid)
{
    ProcessPlace place;
    proc_vnodepathinfo info {};
    if (proc_pidinfo(static_cast<int>(pid), PROC_PIDVNODEPATHINFO, 0, &info, sizeof info) == sizeof info
        && info.pvi_cdir.vip_path[0] == '/')
        place.working_folder = std::string(info.pvi_cdir.vip_path);
    return place;
}

} // namespace pellora::platform
