#!/usr/bin/env bash
# Compress PDF in the real window on three real documents, beside qpdf's and Ghostscript's compression of
# the same files (needs DISPLAY and a build; installs the benchmark's Debian packages when missing).
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
ensure_packages qpdf poppler-utils "${BENCH_PACKAGES[@]}"
source "$(dirname "$0")/../tests/e2e/env.sh"
node "$e2e_root/bench/pdf_compress.mjs"
