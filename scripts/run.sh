#!/usr/bin/env bash
# Installs what is missing, builds the release preset's programs (the
# window, the Atlas and the tool) and the library (libvorlune), with all
# that `cmake --install` installs, and starts the window.
#   scripts/run.sh         the window
#   scripts/run.sh atlas   the Atlas, which browses worlds by the thousand
#   scripts/run.sh build   builds only
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
case "${1:-}" in
  "") program=ui/vorlune ;;
  atlas) program=atlas/vorlune-atlas ;;
  build) program="" ;;
  *) echo "usage: $0 [atlas|build]" >&2; exit 2 ;;
esac
(cd "$root" && cmake --preset release >/dev/null &&
   cmake --build --preset release --target vorlune vorlune-atlas vorlune-cli \
     vorlune_shared vorlune_static)
[ -n "$program" ] || exit 0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the window on. On a machine without one, try:" >&2
  echo "  xvfb-run -a $0 $*" >&2
  exit 1
fi
exec "$root/build/release/$program"
