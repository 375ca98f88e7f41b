#!/bin/sh
# on-first-processor.sh <taskset> <program> <arguments...>
# Runs the program bound to one processor, the first of those this process
# may run on: a container's set of processors, or the ones a CI job was
# pinned to, need not hold processor 0, and binding to a processor outside
# them fails or runs off them.
taskset=$1
shift
# "pid 123's current affinity list: 2-5,8"
allowed=$(LC_ALL=C "$taskset" -pc $$) || exit 1
allowed=${allowed##*: }
exec "$taskset" -c "${allowed%%[,-]*}" "$@"
