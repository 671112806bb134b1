#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: in the
# release build (what users build and run), and the headless code again
# under AddressSanitizer and UBSan. Installs the release build into a
# temporary prefix and checks what was installed, both after building what
# scripts/run.sh builds and after building everything (and builds the
# library's consumers against it, tests/consumers); then makes the Debian
# packages and tries them (scripts/package.sh --check). (The debug preset,
# `default`, builds the same code for a debugger; it is not run here.)
#   scripts/test.sh [--werror]     (--werror: a warning fails the release
#                                   build, as in CI)
set -euo pipefail
cd "$(dirname "$0")/.."
werror_release=OFF
case "${1:-}" in
  --werror) werror_release=ON ;;
  "") ;;
  *) echo "usage: $0 [--werror]" >&2; exit 2 ;;
esac
scripts/install-deps.sh

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
# Installs build/release into a fresh prefix and tries what it installed.
check_install() {
  rm -rf "${prefix:?}"/*
  cmake --install build/release --prefix "$prefix" >/dev/null
  scripts/check-install.sh "$prefix"
}

# With --werror (CI) a warning fails the release build. (Not the sanitizer
# build: at -O1 with the sanitizers g++ 12 warns of uninitialised members
# inside libstdc++'s own <regex>.)
declare -A werror=([release]=$werror_release [sanitize]=OFF)
[ "${CI:-}" != true ] || werror[release]=ON
echo "== install after scripts/run.sh's build"
cmake --preset release "-DVORLUNE_WERROR=${werror[release]}" >/dev/null
scripts/run.sh build
check_install

for preset in release sanitize; do
  echo "== $preset"
  cmake --preset "$preset" "-DVORLUNE_WERROR=${werror[$preset]}"
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done

echo "== install"
check_install
# The library from outside: programs of their own built against the prefix.
scripts/consumers.sh "$prefix"

echo "== packages"
scripts/package.sh --check
