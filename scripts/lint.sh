#!/usr/bin/env bash
# The habits the code keeps, checked: every C++ file as clang-format
# (.clang-format) lays it out, the headless libraries clean under
# clang-tidy's bugprone and performance checks (.clang-tidy), on the
# compile commands of the release build, the page's JavaScript clean
# under ESLint (web/eslint.config.mjs, from web/package-lock.json), and the
# Atlas's English catalogue in step with its sources (every text the code
# has, translated, in the context the code looks it up in; none left over).
#   scripts/lint.sh [format | tidy | js | texts]...     (default: all four)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- format tidy js texts
for what in "$@"; do
  case "$what" in
    format)
      command -v clang-format >/dev/null || scripts/install-deps.sh clang-format
      git ls-files -z '*.cpp' '*.h' '*.hpp' | xargs -0 clang-format --dry-run -Werror
      echo "clang-format: clean" ;;
    tidy)
      command -v clang-tidy >/dev/null || scripts/install-deps.sh clang-tidy
      [ -f build/release/compile_commands.json ] || cmake --preset release >/dev/null
      # The generated headers (the version) must exist for the files to parse.
      cmake --build build/release --target vorlune_search vorlune_picture >/dev/null
      git ls-files -z 'core/*.cpp' 'io/*.cpp' 'picture/*.cpp' 'search/*.cpp' 'export/*.cpp' 'vorlune/*.cpp' |
        xargs -0 -n 4 -P "$(nproc)" clang-tidy -p build/release --quiet 2>/dev/null
      echo "clang-tidy: clean" ;;
    js)
      command -v npm >/dev/null || scripts/install-deps.sh npm
      (cd web && npm ci --no-audit --no-fund --loglevel=error && npx eslint .)
      echo "eslint: clean" ;;
    texts)
      lupdate=/usr/lib/qt6/bin/lupdate
      [ -x "$lupdate" ] || scripts/install-deps.sh gui
      ts=atlas/translations/vorlune-atlas_en.ts
      fresh=$(mktemp --suffix=.ts)
      trap 'rm -f "$fresh"' EXIT
      cp "$ts" "$fresh"
      "$lupdate" -no-obsolete -locations none atlas window -ts "$fresh" >/dev/null 2>&1
      if ! cmp -s "$ts" "$fresh" || grep -q 'type="unfinished"' "$fresh"; then
        diff "$ts" "$fresh" >&2 || true
        echo "$ts is not in step with the sources: run $lupdate -no-obsolete -locations none atlas window -ts $ts and translate what it marks unfinished" >&2
        exit 1
      fi
      echo "translations: in step" ;;
    *) echo "usage: $0 [format | tidy | js | texts]..." >&2; exit 2 ;;
  esac
done
