#!/bin/bash
# One shard of a vorlune-cli find: a task of a Slurm job array, started by
# submit.sh (which passes the arguments) as
#   sbatch --array=... search.sbatch SHARDS OUTDIR FIND-ARGUMENT...
# Task I searches shard I/SHARDS into OUTDIR/part-I.csv, recording its
# progress in OUTDIR/part-I.ckpt. A task that is stopped (scancel, a node
# lost, a requeue) resumes from its checkpoint when it runs again.
#SBATCH --job-name=vorlune-find
#SBATCH --requeue
#SBATCH --cpus-per-task=2
# Two minutes before the time limit the script requeues its own task: the
# tool checkpoints on the SIGTERM that Slurm sends, and the task resumes
# when it is scheduled again.
#SBATCH --signal=B:USR1@120
#SBATCH --open-mode=append
set -u
shards=$1 out=$2
shift 2
i=$SLURM_ARRAY_TASK_ID
task="${SLURM_ARRAY_JOB_ID}_$i"

trap 'echo "time limit near: requeueing $task"; scontrol requeue "$task"' USR1

# A job step of its own, so that scancel --signal reaches the tool; in the
# background, so that the trap above runs while it works.
srun --ntasks=1 "${VORLUNE_CLI:-vorlune-cli}" find "$@" --quiet \
  --threads "${SLURM_CPUS_PER_TASK:-1}" --shard "$i/$shards" \
  -o "$out/part-$i.csv" --checkpoint "$out/part-$i.ckpt" &
step=$!
status=0
wait "$step" || status=$?
while kill -0 "$step" 2>/dev/null; do  # a trapped signal ended the wait
  status=0
  wait "$step" || status=$?
done
exit "$status"
