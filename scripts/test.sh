#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite. The tests run inside a private
# network namespace with only loopback up, so nothing can reach a real network; where the machine
# does not allow that, they run as they are and the script says so.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

run_tests="cd '$build' && ctest --output-on-failure --timeout 600 -j2"
if unshare -n true 2>/dev/null; then
  exec unshare -n -- bash -c "ip link set lo up && $run_tests"
elif unshare -rn true 2>/dev/null; then
  exec unshare -rn -- bash -c "ip link set lo up && $run_tests"
fi
echo "Could not create a private network namespace here: running the tests in the host's namespace."
exec bash -c "$run_tests"
