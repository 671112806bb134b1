#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target vorlune vorlune-cli)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the window on. On a machine without one, try:" >&2
  echo "  xvfb-run -a $0" >&2
  exit 1
fi
exec "$root/build/release/ui/vorlune"
