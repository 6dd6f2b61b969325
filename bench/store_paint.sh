#!/usr/bin/env bash
# The paint benchmark of the store view in the real window, beside the Profiles view's (needs DISPLAY and
# a build).
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/env.sh"
node "$e2e_root/bench/store_paint.mjs"
