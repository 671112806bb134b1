#!/bin/bash
# Joins the shards of a search once the array has ended, started by
# submit.sh as
#   sbatch --dependency=afterany:ARRAY merge.sbatch SHARDS OUTDIR RESULT
# "afterany" runs it however the tasks ended, so it cannot wait for ever
# on a task that failed or was cancelled; vorlune-cli merge then refuses,
# naming every shard that is not finished (exit 2), and writes nothing.
# Run submit.sh again: it resubmits only those shards, and a new merge.
#SBATCH --job-name=vorlune-merge
#SBATCH --cpus-per-task=1
set -u
shards=$1 out=$2 result=$3
checkpoints=()
for ((i = 0; i < shards; i++)); do checkpoints+=("$out/part-$i.ckpt"); done
exec "${VORLUNE_CLI:-vorlune-cli}" merge -o "$result" "${checkpoints[@]}"
