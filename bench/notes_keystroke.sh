#!/usr/bin/env bash
# The Quick Notes benchmark in the real window: a keystroke in a 10 MB note to the painted text, beside
# the same keystroke in an empty note (needs DISPLAY and a build).
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/env.sh"
node "$e2e_root/bench/notes_keystroke.mjs"
