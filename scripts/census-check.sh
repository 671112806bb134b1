#!/usr/bin/env bash
# Checks the censuses shipped in data/: of the sample's 32 shards, one
# chosen at random counted again equals its file byte for byte, and all of
# them merged equal data/census.csv; of the census of all 2^32 worlds
# (scripts/census-all.sh), every shard in data/census-all/ is read (its
# header and checksum checked), one chosen at random is counted again and
# equals its file, and once all 256 are in, their merge equals
# data/census-all.csv. (A sample's shard takes half a minute on two cores;
# a shard of all worlds, two minutes.)
#   scripts/census-check.sh [SHARD [ALL-SHARD]]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/release/cli/vorlune-cli
[ -x "$cli" ] || { cmake --preset release >/dev/null && cmake --build build/release --target vorlune-cli >/dev/null; }
shards=(data/census/sample-26-shard-*-of-32.csv)
[ ${#shards[@]} -eq 32 ] || { echo "data/census holds ${#shards[@]} shards, not 32" >&2; exit 1; }
shard=${1:-$((RANDOM % 32))}
file=$(printf 'data/census/sample-26-shard-%02d-of-32.csv' "$shard")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" census --quiet --sample 67108864 --shard "$shard/32" -o "$work/shard.csv"
cmp "$work/shard.csv" "$file" || { echo "shard $shard counted again differs from $file" >&2; exit 1; }
"$cli" census --merge "${shards[@]}" -o "$work/merged.csv"
cmp "$work/merged.csv" data/census.csv || { echo "the shards merged differ from data/census.csv" >&2; exit 1; }
echo "census: shard $shard/32 counted again equals its file; the 32 shards merged equal data/census.csv"

all=(data/census-all/shard-*-of-256.csv)
[ -e "${all[0]}" ] || { echo "census of all worlds: no shard in data/census-all yet"; exit 0; }
for file in "${all[@]}"; do  # each read, its header and checksum checked
  "$cli" stats --rarity --census "$file" 0 >/dev/null 2>"$work/read.log" ||
    { cat "$work/read.log" >&2; echo "$file is no census shard" >&2; exit 1; }
done
if [ -n "${2:-}" ]; then
  file=$(printf 'data/census-all/shard-%03d-of-256.csv' "$2")
  [ -f "$file" ] || { echo "$file is not in data/census-all yet" >&2; exit 1; }
else
  file=${all[$((RANDOM % ${#all[@]}))]}
fi
index=$((10#$(basename "$file" | sed 's/^shard-\([0-9]*\)-of-256.csv$/\1/')))
"$cli" census --quiet --records 16 --shard "$index/256" -o "$work/all-shard.csv" \
  -- -2147483648..2147483647
cmp "$work/all-shard.csv" "$file" || { echo "shard $index/256 counted again differs from $file" >&2; exit 1; }
if [ ${#all[@]} -eq 256 ]; then
  "$cli" census --merge "${all[@]}" -o "$work/all.csv"
  if [ -f data/census-all.csv ]; then
    cmp "$work/all.csv" data/census-all.csv || { echo "the 256 shards merged differ from data/census-all.csv" >&2; exit 1; }
    echo "census of all worlds: shard $index/256 counted again equals its file; the 256 shards merged equal data/census-all.csv"
    exit 0
  fi
fi
echo "census of all worlds: ${#all[@]} of 256 shards read; shard $index/256 counted again equals its file"
