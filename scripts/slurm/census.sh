#!/usr/bin/env bash
# Runs a vorlune-cli census over a Slurm cluster: SHARDS array tasks, then
# their merge into RESULT. Run it again with the same arguments after any
# failure: the unfinished shards resume from their files, and the merge
# refuses (exit 2, writing nothing) until every shard is done.
#
#   scripts/slurm/census.sh SHARDS OUTDIR RESULT [SBATCH-OPTION...] -- CENSUS-ARGUMENT...
#
#   scripts/slurm/census.sh 256 /shared/census /shared/census-all.csv \
#       --time=01:00:00 --cpus-per-task=16 -- -2147483648..2147483647
#
# The census of all 2^32 seeds; RESULT named census-all.csv and put in
# share/vorlune (or given with --census), every program uses it for rarity.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 4 ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
shards=$1 out=$2 result=$3
shift 3
sbatch_options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  sbatch_options+=("$1")
  shift
done
[ "${1:-}" = "--" ] || { echo "census.sh: '--' must come before the census arguments" >&2; exit 2; }
shift
[[ "$shards" =~ ^[1-9][0-9]*$ ]] || { echo "census.sh: SHARDS must be a count, not '$shards'" >&2; exit 2; }
mkdir -p "$out/logs"
out=$(cd "$out" && pwd)
array=$(sbatch --parsable --array="0-$((shards - 1))" --output="$out/logs/census-%a.log" \
  "${sbatch_options[@]}" "$here/census.sbatch" "$shards" "$out" "$@")
array=${array%%;*}
echo "census: job $array, $shards shards"
files=()
for ((i = 0; i < shards; i++)); do files+=("$out/census-$i.csv"); done
printf -v merge_command '%q ' "${VORLUNE_CLI:-vorlune-cli}" census --merge "${files[@]}" -o "$result"
merge=$(sbatch --parsable --dependency="afterany:$array" --kill-on-invalid-dep=yes \
  --output="$out/logs/merge-%j.log" --job-name=vorlune-census-merge --wrap="$merge_command")
echo "merge: job ${merge%%;*} -> $result"
