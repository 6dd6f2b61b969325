#!/usr/bin/env bash
# The QR Code benchmark in the real window: a version-40 code made and shown, beside the bare encoder
# call in the same page (needs DISPLAY and a build).
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/env.sh"
node "$e2e_root/bench/qr_generate.mjs"
