#!/usr/bin/env bash
# Renders the bundle icons from app-icon.svg: PNG 32, 128 and 128 at double density, the Windows .ico
# and the macOS .icns. Needs ImageMagick and python3. The results are committed; run it after changing
# the drawing.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -background none -density 288 app-icon.svg -resize 512x512 icon.png
convert icon.png -resize 32x32 32x32.png
convert icon.png -resize 128x128 128x128.png
convert icon.png -resize 256x256 128x128@2x.png
convert icon.png -resize 16x16 "$tmp/16.png"
convert icon.png -define icon:auto-resize=256,128,64,48,32,16 icon.ico
python3 - "$tmp/16.png" <<'PY'
import struct, sys
entries = [(b'icp4', sys.argv[1]), (b'icp5', '32x32.png'), (b'ic07', '128x128.png'),
           (b'ic08', '128x128@2x.png'), (b'ic09', 'icon.png')]
body = b''
for kind, path in entries:
    data = open(path, 'rb').read()
    body += kind + struct.pack('>I', len(data) + 8) + data
open('icon.icns', 'wb').write(b'icns' + struct.pack('>I', len(body) + 8) + body)
PY
