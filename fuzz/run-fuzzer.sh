#!/usr/bin/env bash
# run-fuzzer.sh TARGET SEEDS SECONDS FINDINGS: fuzzes TARGET for SECONDS, starting from the seeds;
# the seeds directory is never written. A crash fails the run and its input is kept in FINDINGS
# (created when needed), whose path the run prints; the scratch corpus is removed either way.
set -eu
target=$1 seeds=$2 seconds=$3 findings=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cp "$seeds"/* "$work/corpus/" 2>/dev/null || true
cd "$work"
if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 corpus; then
  for crash in crash-* leak-* timeout-* oom-*; do
    [ -e "$crash" ] || continue
    mkdir -p "$findings"
    cp "$crash" "$findings/"
    echo "finding kept: $findings/$crash (base64):"
    base64 -w0 "$crash"; echo
  done
  exit 1
fi
