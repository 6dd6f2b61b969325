#!/usr/bin/env bash
# Runs the end-to-end suite: the real application window, driven through WebKitWebDriver under the
# display in DISPLAY. The application runs as an ordinary user with a home folder made for the run;
# when this script runs as root it uses (and creates) the user "pellora-e2e" for that.
# Screenshots for people to look at land in tests/e2e/out. Arguments name spec files to run.
set -euo pipefail
source "$(dirname "$0")/env.sh"

cd "$e2e_dir"
specs=("$@")
[ ${#specs[@]} -gt 0 ] || specs=(specs/*.test.mjs)
node --test --test-concurrency=1 --test-reporter=spec "${specs[@]}"
