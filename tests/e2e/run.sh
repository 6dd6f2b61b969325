#!/usr/bin/env bash
# Runs the end-to-end suite: the real application window, driven through WebKitWebDriver under the
# display in DISPLAY. The application runs as an ordinary user with a home folder made for the run;
# when this script runs as root it uses (and creates) the user "pellora-e2e" for that.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
binary=${PELLORA_BINARY:-$root/build/pellora}

[ -n "${DISPLAY:-}" ] || { echo "run.sh needs a display (DISPLAY)" >&2; exit 1; }
[ -x "$binary" ] || { echo "no application at $binary: build first" >&2; exit 1; }

run_dir=$(mktemp -d /tmp/pellora-e2e-XXXXXX)
chmod 755 "$run_dir"
cleanup() { rm -rf "$run_dir"; }
trap cleanup EXIT

# The application file is staged where the test user can reach it (the checkout may be in a private
# folder); it carries its interface inside, so the one file is all it needs.
mkdir -p "$run_dir/bin"
cp "$binary" "$run_dir/bin/pellora"
chmod 755 "$run_dir/bin" "$run_dir/bin/pellora"

if [ "$(id -u)" -eq 0 ]; then
    id pellora-e2e >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin pellora-e2e
    export PELLORA_E2E_USER=pellora-e2e
fi
export PELLORA_E2E_BINARY=$run_dir/bin/pellora
export PELLORA_E2E_RUN_DIR=$run_dir
export PELLORA_E2E_OUT=${PELLORA_E2E_OUT:-$here/out}
mkdir -p "$PELLORA_E2E_OUT"

cd "$here"
specs=("$@")
[ ${#specs[@]} -gt 0 ] || specs=(specs/*.test.mjs)
node --test --test-concurrency=1 --test-reporter=spec "${specs[@]}"
