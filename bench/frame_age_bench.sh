#!/usr/bin/env bash
# Runs frame_age_bench over a rate-limited loopback link: a network namespace of its own (nothing
# outside it is touched), loopback with a 1500-byte MTU, and tc's token bucket at the given rate.
#
#   bench/frame_age_bench.sh <frame_age_bench binary> [rate, default 8mbit] [bench arguments…]
set -euo pipefail
bench="$1"
rate="${2:-8mbit}"
shift 2 || shift $#
exec unshare -n bash -c '
  set -e
  ip link set lo mtu 1500 up
  tc qdisc add dev lo root tbf rate "$1" burst 32kb latency 400ms
  echo "link: loopback shaped to $1 (tbf) in a private network namespace"
  bench="$2"; shift 2
  exec "$bench" "$@"
' frame_age_bench "$rate" "$bench" "$@"
