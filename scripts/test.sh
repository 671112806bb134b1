#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: in the
# debug build, in the release build (what users build and run), and the
# headless code again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
for preset in default release sanitize; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
