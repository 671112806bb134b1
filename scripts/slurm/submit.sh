#!/usr/bin/env bash
# Runs a vorlune-cli find over a Slurm cluster: SHARDS array tasks, then a
# merge into RESULT. Run it again with the same arguments after any
# failure: it submits only the shards that are not finished (they resume
# from their checkpoints) and a new merge.
#
#   scripts/slurm/submit.sh SHARDS OUTDIR RESULT [SBATCH-OPTION...] -- FIND-ARGUMENT...
#
#   scripts/slurm/submit.sh 100 /shared/run1 /shared/run1/result.csv \
#       --time=02:00:00 --cpus-per-task=8 -- --min mountain=600 --max sea=3500
#
# OUTDIR (on a file system every node sees) gets part-I.csv, part-I.ckpt
# and logs/. The tool is vorlune-cli from PATH, or $VORLUNE_CLI. Prints the
# job ids; the merge's log is OUTDIR/logs/merge-JOBID.log.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 4 ]; then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
shards=$1 out=$2 result=$3
shift 3
sbatch_options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  sbatch_options+=("$1")
  shift
done
[ "${1:-}" = "--" ] || { echo "submit.sh: '--' must come before the find arguments" >&2; exit 2; }
shift
[[ "$shards" =~ ^[1-9][0-9]*$ ]] || { echo "submit.sh: SHARDS must be a count, not '$shards'" >&2; exit 2; }
mkdir -p "$out/logs"
out=$(cd "$out" && pwd)

# The shards whose checkpoint does not say they are done.
pending=()
for ((i = 0; i < shards; i++)); do
  grep -qx 'done 1' "$out/part-$i.ckpt" 2>/dev/null || pending+=("$i")
done

dependency=()
if [ ${#pending[@]} -gt 0 ]; then
  list=$(IFS=,; echo "${pending[*]}")
  array=$(sbatch --parsable --array="$list" --output="$out/logs/part-%a.log" \
    "${sbatch_options[@]}" "$here/search.sbatch" "$shards" "$out" "$@")
  array=${array%%;*}
  echo "search: job $array, shards $list of 0-$((shards - 1))"
  dependency=(--dependency="afterany:$array" --kill-on-invalid-dep=yes)
fi
merge=$(sbatch --parsable "${dependency[@]}" --output="$out/logs/merge-%j.log" \
  "$here/merge.sbatch" "$shards" "$out" "$result")
echo "merge: job ${merge%%;*} -> $result"
