#!/usr/bin/env bash
# Builds the two programs of tests/consumers (C and C++), projects of
# their own, against an installed Vorlune: through CMake's find_package and
# through pkg-config; runs them and compares what they print with the
# installed vorlune-cli's stats and find.
#   scripts/consumers.sh PREFIX        (a `cmake --install` prefix, or /usr)
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(realpath "${1:?usage: $0 PREFIX}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=$prefix/bin/vorlune-cli
libdir=$(dirname "$(find "$prefix" -name 'libvorlune.so.1' -print -quit)")
seeds=(0 -1 12 2259388 -2147483648 2147483647)
search=(0..20000 desert=150)
expected=$work/expected.csv
# The library's rows hold the first four shape measures (its struct is
# ABI): the tool's columns up to coast.
"$cli" stats --shape -- "${seeds[@]}" | cut -d, -f1-12 >"$expected"
"$cli" find --quiet --shape "${search[0]}" --min "${search[1]}" | cut -d, -f1-12 >>"$expected"

check() {  # NAME PROGRAM
  LD_LIBRARY_PATH=$libdir "$2" "${seeds[@]}" -- "${search[@]}" >"$work/$1.csv"
  cmp -s "$expected" "$work/$1.csv" || { diff "$expected" "$work/$1.csv" | head -20 >&2 || true; echo "$1: DIFFERS from vorlune-cli" >&2; exit 1; }
  echo "$1: equals vorlune-cli ($(($(wc -l <"$expected") - 2)) rows)"
}
for language in c cpp; do
  cmake -S "tests/consumers/$language" -B "$work/$language-cmake" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/$language-cmake" >/dev/null
  check "$language, CMake" "$work/$language-cmake/worlds"
done
export PKG_CONFIG_PATH=$libdir/pkgconfig
cc -std=c99 -Wall -Werror tests/consumers/c/worlds.c $(pkg-config --cflags --libs vorlune) -o "$work/c-pc"
check "c, pkg-config" "$work/c-pc"
c++ -std=c++20 -Wall -Werror tests/consumers/cpp/worlds.cpp $(pkg-config --cflags --libs vorlune) -o "$work/cpp-pc"
check "c++, pkg-config" "$work/cpp-pc"
cc -std=c99 tests/consumers/c/worlds.c $(pkg-config --static --cflags vorlune) "$libdir/libvorlune.a" \
  $(pkg-config --static --libs-only-l vorlune | sed 's/-lvorlune//') -o "$work/c-static"
check "c, static" "$work/c-static"
nm -D --defined-only "$libdir/libvorlune.so.1" | awk '$3 !~ /^vorlune_|^VORLUNE_/ {print; bad=1} END {exit bad}' ||
  { echo "libvorlune.so.1 exports more than its API" >&2; exit 1; }
echo "libvorlune.so.1: SONAME $(readelf -d "$libdir/libvorlune.so.1" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p'), exports $(nm -D --defined-only "$libdir/libvorlune.so.1" | grep -c ' T vorlune_') functions"
# docs/library.md shows these programs as they are.
for file in tests/consumers/c/worlds.c tests/consumers/c/CMakeLists.txt tests/consumers/cpp/worlds.cpp; do
  shown=$(awk -v marker="<!-- $file -->" '$0 == marker {on = 1; getline; next} on && /^```$/ {exit} on' docs/library.md)
  [ "$shown" = "$(cat "$file")" ] || { echo "docs/library.md does not show $file as it is" >&2; exit 1; }
done
echo "docs/library.md: its examples are the programs built here"
