# Prepares what the window tests and the window benchmarks share; sourced by run.sh and bench scripts.
# Sets PELLORA_E2E_BINARY (the application staged where the test user can reach it), PELLORA_E2E_RUN_DIR
# (removed at exit), PELLORA_E2E_USER (when run as root) and PELLORA_E2E_OUT.
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e_root=$(cd "$e2e_dir/../.." && pwd)
e2e_binary=${PELLORA_BINARY:-$e2e_root/build/pellora}

[ -n "${DISPLAY:-}" ] || { echo "the window tests need a display (DISPLAY)" >&2; exit 1; }
[ -x "$e2e_binary" ] || { echo "no application at $e2e_binary: build first" >&2; exit 1; }
[ -d "$e2e_dir/node_modules" ] || (cd "$e2e_dir" && npm ci --no-audit --no-fund --loglevel=error)

PELLORA_E2E_RUN_DIR=$(mktemp -d /tmp/pellora-e2e-XXXXXX)
chmod 755 "$PELLORA_E2E_RUN_DIR"
trap 'rm -rf "$PELLORA_E2E_RUN_DIR"' EXIT

# The application's two programs are staged where the test user can reach them (the checkout may be in a
# private folder): the command and, beside it, its window program, which carries the interface inside.
[ -x "$(dirname "$e2e_binary")/pellora-window" ] || { echo "no window program beside $e2e_binary: build first" >&2; exit 1; }
mkdir -p "$PELLORA_E2E_RUN_DIR/bin"
cp "$e2e_binary" "$PELLORA_E2E_RUN_DIR/bin/pellora"
cp "$(dirname "$e2e_binary")/pellora-window" "$PELLORA_E2E_RUN_DIR/bin/pellora-window"
chmod 755 "$PELLORA_E2E_RUN_DIR/bin" "$PELLORA_E2E_RUN_DIR/bin/pellora" "$PELLORA_E2E_RUN_DIR/bin/pellora-window"

if [ "$(id -u)" -eq 0 ]; then
    id pellora-e2e >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin pellora-e2e
    export PELLORA_E2E_USER=pellora-e2e
fi
export PELLORA_E2E_BINARY=$PELLORA_E2E_RUN_DIR/bin/pellora
export PELLORA_E2E_RUN_DIR
export PELLORA_E2E_OUT=${PELLORA_E2E_OUT:-$e2e_dir/out}
mkdir -p "$PELLORA_E2E_OUT"
# The program the clipboard tests hold the clipboard with (several targets at once, a secret's hint).
export PELLORA_E2E_CLIPBOARD_OWNER=${PELLORA_E2E_CLIPBOARD_OWNER:-$e2e_root/build/tests/clipboard_owner}
export PELLORA_E2E_NOTIFICATION_LISTENER=${PELLORA_E2E_NOTIFICATION_LISTENER:-$e2e_root/build/tests/notification_listener}
