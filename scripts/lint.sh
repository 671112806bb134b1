#!/usr/bin/env bash
# The habits the code keeps, checked: every C++ file as clang-format
# (.clang-format) lays it out, the headless libraries clean under
# clang-tidy's bugprone and performance checks (.clang-tidy), on the
# compile commands of the release build, and the page's JavaScript clean
# under ESLint (web/eslint.config.mjs, from web/package-lock.json).
#   scripts/lint.sh [format | tidy | js]...     (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- format tidy js
for what in "$@"; do
  case "$what" in
    format)
      command -v clang-format >/dev/null || scripts/install-deps.sh clang-format
      git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
      echo "clang-format: clean" ;;
    tidy)
      command -v clang-tidy >/dev/null || scripts/install-deps.sh clang-tidy
      [ -f build/release/compile_commands.json ] || cmake --preset release >/dev/null
      # The generated headers (the version) must exist for the files to parse.
      cmake --build build/release --target vorlune_search vorlune_picture >/dev/null
      git ls-files -z 'core/*.cpp' 'io/*.cpp' 'picture/*.cpp' 'search/*.cpp' |
        xargs -0 -n 4 -P "$(nproc)" clang-tidy -p build/release --quiet 2>/dev/null
      echo "clang-tidy: clean" ;;
    js)
      command -v npm >/dev/null || scripts/install-deps.sh npm
      (cd web && npm ci --no-audit --no-fund --loglevel=error && npx eslint .)
      echo "eslint: clean" ;;
    *) echo "usage: $0 [format | tidy | js]..." >&2; exit 2 ;;
  esac
done
