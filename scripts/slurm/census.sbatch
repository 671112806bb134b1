#!/bin/bash
# One shard of a vorlune-cli census: a task of a Slurm job array, started by
# census.sh as
#   sbatch --array=... census.sbatch SHARDS OUTDIR CENSUS-ARGUMENT...
# Task I counts shard I/SHARDS into OUTDIR/census-I.csv, which is also its
# checkpoint: a task that is stopped (scancel, a node lost, a requeue)
# resumes from it when it runs again.
#SBATCH --job-name=vorlune-census
#SBATCH --requeue
#SBATCH --cpus-per-task=2
#SBATCH --signal=B:USR1@120
#SBATCH --open-mode=append
set -u
shards=$1 out=$2
shift 2
i=$SLURM_ARRAY_TASK_ID
task="${SLURM_ARRAY_JOB_ID}_$i"
trap 'echo "time limit near: requeueing $task"; scontrol requeue "$task"' USR1
srun --ntasks=1 "${VORLUNE_CLI:-vorlune-cli}" census "$@" --quiet \
  --threads "${SLURM_CPUS_PER_TASK:-1}" --shard "$i/$shards" \
  -o "$out/census-$i.csv" &
step=$!
status=0
wait "$step" || status=$?
while kill -0 "$step" 2>/dev/null; do
  status=0
  wait "$step" || status=$?
done
exit "$status"
