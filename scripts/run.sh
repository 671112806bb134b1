#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the window
# (`scripts/run.sh atlas`: the Atlas, which browses worlds by the thousand).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
case "${1:-}" in
  "") target=vorlune program=ui/vorlune ;;
  atlas) target=vorlune-atlas program=atlas/vorlune-atlas ;;
  *) echo "usage: $0 [atlas]" >&2; exit 2 ;;
esac
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target "$target" vorlune-cli)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the window on. On a machine without one, try:" >&2
  echo "  xvfb-run -a $0" >&2
  exit 1
fi
exec "$root/build/release/$program"
