#!/usr/bin/env bash
# The search benchmark of the Profiles view in the real window (needs DISPLAY and a build).
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/env.sh"
node "$e2e_root/bench/profiles_search.mjs"
