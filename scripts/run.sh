#!/usr/bin/env bash
# Installs what is missing, builds, and renders the map of a seed (default 0)
# to map.bmp in the current folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target vorlune-cli)
"$root/build/release/cli/vorlune-cli" render "${1:-0}" -o map.bmp
echo "Wrote map.bmp"
