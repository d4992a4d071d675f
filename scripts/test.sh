#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite. The tests run inside a private
# network namespace with only loopback up, so nothing can reach a real network; where the machine
# does not allow that, they run as they are and the script says so.
#
# With folders of tests as arguments, builds only what those tests need and runs only them:
#   ./scripts/test.sh tests/net tests/core
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"

# tests/net -> label "net", built by the target tests-net.
labels=()
targets=()
for folder in "$@"; do
  label="$(realpath -m --relative-to="$root/tests" "$root/${folder#"$root"/}")"
  label="${label%/}"
  if [ ! -d "$root/tests/$label" ] || [ "$label" = . ] || [[ "$label" == ..* ]]; then
    echo "Not a folder of tests: $folder (expected e.g. tests/net)" >&2
    exit 2
  fi
  labels+=("^${label//\//_}\$")
  targets+=("tests-${label//\//_}")
done

if [ ${#targets[@]} -gt 0 ]; then
  CORVANTA_BUILD_TARGETS="${targets[*]}" "$root/scripts/build.sh"
  selection="-L '$(IFS='|'; echo "${labels[*]}")'"
else
  "$root/scripts/build.sh"
  selection=""
fi

run_tests="cd '$build' && ctest --output-on-failure --timeout 600 -j2 $selection"
if unshare -n true 2>/dev/null; then
  exec unshare -n -- bash -c "ip link set lo up && $run_tests"
elif unshare -rn true 2>/dev/null; then
  exec unshare -rn -- bash -c "ip link set lo up && $run_tests"
fi
echo "Could not create a private network namespace here: running the tests in the host's namespace."
exec bash -c "$run_tests"
