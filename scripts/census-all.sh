#!/usr/bin/env bash
# The census of all 2^32 worlds, with 16 record holders of each measure,
# made shard by shard on this machine: 256 shards of 2^24 seeds each,
#
#   vorlune-cli census --records 16 --shard I/256 -o FILE -- -2147483648..2147483647
#
# each counted in build/census-all/ (resumable: a stopped shard goes on
# where it stopped) and, once finished, moved into data/census-all/ as
# shard-III-of-256.csv (its command, shard and checksum in its header).
# Run it again at any time: it counts only the shards that are missing.
# When all 256 are in, their merge is data/census-all.csv. With --commit,
# each finished shard is committed as it lands, so that an interrupted run
# loses no finished work.
#
#   scripts/census-all.sh [--commit] [--shards I..J]
#
# A shard takes about 14 s on 15 cores of an AMD EPYC (Zen 4, AVX-512), some
# two minutes on two; all of them about an hour on the 15.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=false first=0 last=255
while [ $# -gt 0 ]; do
  case $1 in
    --commit) commit=true ;;
    --shards) first=${2%..*} last=${2#*..}; shift ;;
    *) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
  shift
done
cli=build/release/cli/vorlune-cli
[ -x "$cli" ] || { cmake --preset release >/dev/null && cmake --build build/release --target vorlune-cli >/dev/null; }
mkdir -p build/census-all data/census-all
for ((i = first; i <= last; i++)); do
  name=$(printf 'shard-%03d-of-256.csv' "$i")
  [ -f "data/census-all/$name" ] && continue
  started=$(date +%s)
  "$cli" census --quiet --records 16 --shard "$i/256" -o "build/census-all/$name" \
    -- -2147483648..2147483647
  mv "build/census-all/$name" "data/census-all/$name"
  echo "census-all: shard $i/256 in $(( $(date +%s) - started )) s"
  if $commit; then
    git add "data/census-all/$name"
    git commit -q -m "The census of all worlds: shard $i/256" -- "data/census-all/$name"
  fi
done
shards=(data/census-all/shard-*-of-256.csv)
if [ ${#shards[@]} -eq 256 ]; then
  "$cli" census --merge "${shards[@]}" -o data/census-all.csv
  echo "census-all: all 256 shards merged into data/census-all.csv"
else
  echo "census-all: ${#shards[@]} of 256 shards in data/census-all/"
fi
