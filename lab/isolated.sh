#!/usr/bin/env bash
# Runs a command in a network namespace of its own with only loopback up, so that a unit test
# can never reach the host's network or resolver.
set -u
if [ "$(id -u)" = 0 ]; then
  exec unshare --net -- sh -c 'ip link set lo up && exec "$@"' sh "$@"
fi
if unshare -rn true 2>/dev/null; then
  exec unshare -rn -- sh -c 'ip link set lo up 2>/dev/null; exec "$@"' sh "$@"
fi
if [ "${CI:-}" = true ]; then
  echo "isolated.sh: cannot create a network namespace under CI" >&2
  exit 1
fi
echo "isolated.sh: no network namespace available; skipping $1" >&2
exit 77
