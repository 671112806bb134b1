#!/usr/bin/env bash
# Proves that a seed names the same world on every target. Builds
# vorlune-cli with Clang, statically for x86-64, and for aarch64, i686 (x87
# arithmetic) and s390x (big-endian) with Debian's cross compilers; runs
# each (the foreign ones, aarch64 with its NEON fast path, and x86-64 as a
# processor without SSE4, with SSE4 but not AVX2 and with AVX2 but not
# AVX-512, under qemu-user, so that every vector path the generator picks
# at run time is run; the native build runs this processor's best, AVX-512
# where it has it), and the page's engine in Node.js (WebAssembly SIMD128),
# and compares their output with the native build's:
#   - the stats rows of 100,000 seeds spread over the whole range, with
#     -2^31, -1, 0 and 2^31-1 among them;
#   - the golden catalogue tests/golden/catalogue.csv, row for row;
#   - the BMP bytes of 192 seeds, the PNG bytes of 16;
#   - find with every kind of filter on small ranges;
#   - the clock seed of every millisecond of a day.
# Prints one line per target and exits 1 on the first difference, naming
# the seed (or the time of day).
#   scripts/cross-check.sh              every target
#   scripts/cross-check.sh s390x i686   only these (after the native checks;
#                                       wasm: the page's engine in Node.js)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# tool TARGET ARGS...: runs the vorlune-cli of TARGET.
tool() {
  local target=$1
  shift
  case $target in
    native) "$root/build/release/cli/vorlune-cli" "$@" ;;
    x86-64-clang) "$root/build/clang/cli/vorlune-cli" "$@" ;;
    x86-64-qemu64) qemu-x86_64 -cpu qemu64 "$root/build/static/cli/vorlune-cli" "$@" ;;
    x86-64-sse4) qemu-x86_64 -cpu Westmere "$root/build/static/cli/vorlune-cli" "$@" ;;
    x86-64-avx2) qemu-x86_64 -cpu Haswell "$root/build/static/cli/vorlune-cli" "$@" 2> >(grep -v "TCG doesn't support" >&2) ;;
    aarch64) qemu-aarch64 "$root/build/cross-aarch64/cli/vorlune-cli" "$@" ;;
    i686) qemu-i386 "$root/build/cross-i686/cli/vorlune-cli" "$@" ;;
    s390x) qemu-s390x "$root/build/cross-s390x/cli/vorlune-cli" "$@" ;;
  esac
}
# The slowest first, so that the two slots end close together.
targets=(s390x x86-64-qemu64 i686 aarch64 x86-64-sse4 x86-64-avx2 x86-64-clang)
wasm=yes  # the page's engine too
if [ $# -gt 0 ]; then
  chosen=() wasm=no
  for name in "$@"; do
    if [ "$name" = wasm ]; then wasm=yes; continue; fi
    [[ " ${targets[*]} " == *" $name "* ]] || { echo "no target '$name' (${targets[*]} wasm)" >&2; exit 2; }
    chosen+=("$name")
  done
  targets=("${chosen[@]}")
fi

# --- What it needs ----------------------------------------------------------

scripts/install-deps.sh tool cross

# The target's zlib, libpng and libdeflate (static libraries) and CLI11 come from Debian's own
# packages for that architecture, downloaded by apt (which checks them
# against the signed archive) and unpacked into build/cross/deps-<triplet>,
# where the toolchain files look. Installing them as multiarch packages
# would pull in the foreign libc and lock the host's versions to the
# foreign archive's.
for pair in aarch64-linux-gnu:arm64 i386-linux-gnu:i386 s390x-linux-gnu:s390x; do
  multiarch=${pair%%:*} arch=${pair##*:}
  deps=build/cross/deps-$multiarch
  [ -f "$deps/usr/lib/$multiarch/libz.a" ] && [ -f "$deps/usr/lib/$multiarch/libpng16.a" ] &&
    [ -f "$deps/usr/lib/$multiarch/libdeflate.a" ] && [ -d "$deps/usr/share/cmake/CLI11" ] && continue
  download=$(mktemp -d)
  chmod 755 "$download"
  [ "$(id -u)" -ne 0 ] || chown _apt "$download" 2>/dev/null || true
  (cd "$download" && apt-get download -q "zlib1g-dev:$arch" "libpng-dev:$arch" "libdeflate-dev:$arch" libcli11-dev >/dev/null)
  rm -rf "$deps" && mkdir -p "$deps"
  for deb in "$download"/*.deb; do dpkg-deb -x "$deb" "$deps"; done
  rm -rf "$download"
done

# --- Builds -----------------------------------------------------------------

quiet() {  # runs a command, showing what it printed only when it fails
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

for preset in release clang static cross-aarch64 cross-i686 cross-s390x; do
  echo "building $preset"
  quiet cmake --preset "$preset"
  quiet cmake --build "build/$preset" --target vorlune-cli
done

# --- What is compared -------------------------------------------------------

work=$(mktemp -d)
kill_tree() {  # a process and everything it started
  local child
  for child in $(pgrep -P "$1"); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
stop_all() {
  local job
  for job in $(jobs -p); do kill_tree "$job"; done
  rm -rf "$work"
}
trap stop_all EXIT

# 50 runs of 2000 seeds: both ends of the range, around zero, and 47 more
# evenly spread.
sample=(-2147483648..-2147481649 -1000..999 2147481648..2147483647)
for k in $(seq 1 47); do
  first=$((-2147483648 + k * 89478485))
  sample+=("$first..$((first + 1999))")
done
mapfile -t catalogue_seeds < <(tail -n +2 tests/golden/catalogue.csv | cut -d, -f1)
bmp_seeds=(-2147483648..-2147483585 -32..31 2147483584..2147483647)
searches=(
  "-100000..99999 --max sea=3500"                      # decided by the heights
  "-10000..9999 --min desert=180"                      # by both fields
  "-10000..9999 --min ice=150"
  "-10000..9999 --min plain=1080 --max mountain=300"   # whole maps
  "-10000..9999 --min forest=800"
  "-10000..9999 --like 12 --within 2700"
  "-2147483648..-2147383649 --min mountain=700 --limit 3"  # stops early
)

# The first differing line of two files, as "line N: 'expected' / 'got'".
first_difference() {
  local line
  line=$(cmp "$1" "$2" 2>&1 | sed -n 's/.*line \([0-9]*\).*/\1/p' | head -1)
  [ -n "$line" ] || line=1
  echo "line $line: expected '$(sed -n "${line}p" "$1")', got '$(sed -n "${line}p" "$2")'"
}

# Runs one part of the comparison with the tool of target $1 into the file
# $3 of its folder; $2 names the part: sample, catalogue, bmp, find-I.
produce() {
  local target=$1 part=$2 file=$3
  case $part in
    sample) tool "$target" stats -- "${sample[@]}" >"$file" ;;
    catalogue) tool "$target" stats -- "${catalogue_seeds[@]}" >"$file" ;;
    bmp) mkdir -p "$file" && (cd "$file" && tool "$target" render -o . -- "${bmp_seeds[@]}") ;;
    png) mkdir -p "$file" && (cd "$file" && tool "$target" render -o . --format png --scale 2 --no-grid -- -8..7) ;;
    export)
      # Every format of export, the glTF's floats and the heightmaps' rules
      # among them, for seeds at both ends and around zero.
      mkdir -p "$file"
      local format
      for format in heights aridity svg json csv npz tmx tmj glb; do
        tool "$target" export -o "$file/$format" --format "$format" -- -2147483648 -3..3 2147483647 || return
      done
      tool "$target" export -o "$file/stretched" --format heights --stretch --scale 3 -- -3..3 &&
        tool "$target" export -o "$file/relief" --format glb --relief 7 --colour-blind -- -3..3
      ;;
    find-*)
      # shellcheck disable=SC2086  # the search's words
      tool "$target" find --quiet --threads 2 ${searches[${part#find-}]} >"$file"
      ;;
  esac
}

parts=(sample catalogue bmp png export)
for i in "${!searches[@]}"; do parts+=("find-$i"); done

fail() {
  echo "$1: DIFFERS: $2" >&2
  exit 1
}

# Each part is compared as soon as it is made, so that a target that went
# wrong stops at its first difference.
check_target() {
  local name=$1 start=$SECONDS out="$work/$1" part
  mkdir -p "$out"
  for part in "${parts[@]}"; do
    produce "$name" "$part" "$out/$part" || fail "$name" "the tool failed on $part (above)"
    case $part in
      bmp | png | export)
        local picture
        while IFS= read -r -d '' picture; do
          cmp -s "$picture" "$out/$part/${picture#"$work/native/$part/"}" ||
            fail "$name" "${part^^} bytes of ${picture#"$work/native/$part/"}"
        done < <(find "$work/native/$part" -type f -print0)
        [ "$(find "$out/$part" -type f | wc -l)" -eq "$(find "$work/native/$part" -type f | wc -l)" ] ||
          fail "$name" "a different number of ${part^^} files"
        rm -rf "${out:?}/$part"
        ;;
      catalogue)
        cmp -s tests/golden/catalogue.csv "$out/$part" ||
          fail "$name" "golden catalogue, $(first_difference tests/golden/catalogue.csv "$out/$part")"
        ;;
      *)
        cmp -s "$work/native/$part" "$out/$part" ||
          fail "$name" "$part, $(first_difference "$work/native/$part" "$out/$part")"
        ;;
    esac
  done
  rm -rf "$out"

  # 345,600,000 bytes from each side, compared as they stream. The clock
  # has no vector path: one x86-64 processor is enough for it.
  local verdict at clocks="86,400,000 clock seeds"
  if [ "$name" = x86-64-avx2 ] || [ "$name" = x86-64-sse4 ]; then
    clocks="no clock seeds"
  elif ! verdict=$(cmp <(tool native clock --whole-day) <(tool "$name" clock --whole-day) 2>&1); then
    at=$(sed -n 's/.*differ: byte \([0-9]*\).*/\1/p' <<<"$verdict")
    [ -n "$at" ] || fail "$name" "clock seeds: $verdict"
    local ms=$(((at - 1) / 4)) time
    time=$(printf '%02d:%02d:%02d.%03d' $((ms / 3600000)) $((ms / 60000 % 60)) $((ms / 1000 % 60)) $((ms % 1000)))
    fail "$name" "clock seed at $time: expected $(tool native clock "$time" | cut -f2), got $(tool "$name" clock "$time" | cut -f2)"
  fi

  echo "$name ($(tool "$name" --version | sed -n 's/^vector code: \([^ ]*\).*/\1/p')): equal: ${#sample[@]}x2000 stats rows, ${#catalogue_seeds[@]} catalogue rows," \
    "$bmp_files BMP and 16 PNG files, $export_files exported files, ${#searches[@]} searches ($find_rows rows)," \
    "$clocks ($((SECONDS - start)) s)"
}

start=$SECONDS
mkdir -p "$work/native"
for part in "${parts[@]}"; do produce native "$part" "$work/native/$part"; done
cmp -s tests/golden/catalogue.csv "$work/native/catalogue" ||
  fail native "golden catalogue, $(first_difference tests/golden/catalogue.csv "$work/native/catalogue")"
bmp_files=$(find "$work/native/bmp" -name '*.bmp' | wc -l)
export_files=$(find "$work/native/export" -type f | wc -l)
find_rows=$(cat "$work/native"/find-* | grep -vc '^seed,')
for i in "${!searches[@]}"; do
  [ "$(wc -l <"$work/native/find-$i")" -gt 1 ] ||
    { echo "find ${searches[$i]} finds nothing: compare something" >&2; exit 1; }
done
echo "native ($(tool native --version | sed -n 's/^vector code: \([^ ]*\).*/\1/p')): golden catalogue equal ($((SECONDS - start)) s)"

# Two targets at a time, one per core; the first difference ends it all.
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge 2 ]; then
    wait -n || exit 1
    running=$((running - 1))
  fi
  check_target "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || exit 1
  running=$((running - 1))
done

# The page's engine (WebAssembly with its SIMD128 fast path, in Node.js
# through the npm package): the sample's and the catalogue's stats rows.
if [ "$wasm" = yes ]; then
  start=$SECONDS
  quiet scripts/web.sh build
  node web/tests/stats.js -- "${sample[@]}" >"$work/wasm-sample"
  cmp -s "$work/native/sample" "$work/wasm-sample" ||
    fail wasm "sample, $(first_difference "$work/native/sample" "$work/wasm-sample")"
  node web/tests/stats.js -- "${catalogue_seeds[@]}" >"$work/wasm-catalogue"
  cmp -s tests/golden/catalogue.csv "$work/wasm-catalogue" ||
    fail wasm "golden catalogue, $(first_difference tests/golden/catalogue.csv "$work/wasm-catalogue")"
  echo "wasm (SIMD128, node): equal: ${#sample[@]}x2000 stats rows, ${#catalogue_seeds[@]} catalogue rows ($((SECONDS - start)) s)"
fi
echo "every target gives every seed the same world ($SECONDS s in all)"
