#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: in the
# release build (what users build and run), and the headless code again
# under AddressSanitizer and UBSan; then installs the release build into a
# temporary prefix and checks what was installed. (The debug preset,
# `default`, builds the same code for a debugger; it is not run here.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# In CI a warning fails the release build. (Not the sanitizer build: at
# -O1 with the sanitizers g++ 12 warns of uninitialised members inside
# libstdc++'s own <regex>.)
declare -A werror=([release]=OFF [sanitize]=OFF)
[ "${CI:-}" != true ] || werror[release]=ON
for preset in release sanitize; do
  echo "== $preset"
  cmake --preset "$preset" "-DVORLUNE_WERROR=${werror[$preset]}"
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done

echo "== install"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" >/dev/null
for program in vorlune vorlune-atlas; do
  desktop-file-validate "$prefix/share/applications/$program.desktop"
  for size in 32 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$program.png"
    [ -s "$icon" ] || { echo "not installed: $icon" >&2; exit 1; }
  done
  # The window comes up and stays until it is closed.
  set +e
  HOME="$prefix" QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/bin/$program"
  status=$?
  set -e
  if [ "$status" -ne 124 ]; then
    echo "the installed $program ended by itself (exit $status)" >&2
    exit 1
  fi
done
"$prefix/bin/vorlune-cli" --help >/dev/null
echo "installed and started from $prefix"
