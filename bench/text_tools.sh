#!/usr/bin/env bash
# The text tools' benchmark in the real window: a keystroke in a 5 MB text to the painted figures, case
# conversion of 5 MB, and what a 50 MB paste costs the window, beside a bare text area (needs DISPLAY and
# a build).
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/env.sh"
node "$e2e_root/bench/text_tools.mjs" "$@"
