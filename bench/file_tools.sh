#!/usr/bin/env bash
# The image and PDF tools in the real window: compressing a 12-megapixel JPEG and merging two 100-page
# PDFs, each beside its floor (needs DISPLAY, a build, and qpdf).
set -euo pipefail
source "$(dirname "$0")/../tests/e2e/env.sh"
node "$e2e_root/bench/file_tools.mjs"
