# Shared by stats-server/start and stats-server/stop: where the service keeps its state and who runs
# PostgreSQL. Source it; do not run it.
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/scripts/common.sh"

STATS_SERVER_DIR=$PELLORA_ROOT/stats-server
# Data, logs, process ids and the written settings; one folder per instance.
STATS_DIR=${PELLORA_STATS_DIR:-$PELLORA_BUILD/stats-server}
STATS_PG_DATA=$STATS_DIR/pg
STATS_DB=pellora_stats
# The database's roles: the superuser made with the data folder, which only sets the others up (a folder
# made before the roles were split has pellora_stats in its place); the owner of the database and its
# tables, which the seed uses; and the running service's own role, which reads and updates rows only.
STATS_DB_ADMIN=pellora_stats_admin
STATS_DB_OWNER=pellora_stats_owner
STATS_DB_SERVICE=pellora_stats_service
# PostgreSQL refuses to run as root: then it runs as this ordinary user.
STATS_OS_USER=pellora-stats

# Runs a command as the user PostgreSQL runs as.
as_pg_user() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u "$STATS_OS_USER" -- "$@"; else "$@"; fi
}

pg_bin() {
    local dir
    dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
    [ -n "$dir" ] || { echo "PostgreSQL is not installed (Debian package postgresql)" >&2; return 1; }
    echo "$dir/$1"
}

pg_running() {
    [ -f "$STATS_PG_DATA/PG_VERSION" ] && as_pg_user "$(pg_bin pg_ctl)" status -D "$STATS_PG_DATA" >/dev/null 2>&1
}

# The pid of the statistics server this folder started, when it still runs.
server_pid() {
    local pid
    pid=$(cat "$STATS_DIR/server.pid" 2>/dev/null) || return 1
    [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "$STATS_SERVER_DIR/server.js" || return 1
    echo "$pid"
}
