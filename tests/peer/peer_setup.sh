# Sourced by the peer runners, with $here set and the runner's own arguments: stops when the Node
# packages are missing, and re-runs the runner in a network namespace of its own where only loopback
# is up (exit 77, skipped, where none can be made).
if ! node "$here/check_packages.mjs"; then
  echo "Install the Node peer's packages: run scripts/install-deps.sh"
  exit 1
fi

if [ -z "${CORVANTA_PEER_NAMESPACE:-}" ]; then
  for flags in -n -rn; do
    if unshare "$flags" true 2>/dev/null; then
      exec unshare "$flags" -- env CORVANTA_PEER_NAMESPACE=1 bash "$0" "$@"
    fi
  done
  echo "No private network namespace can be made here: skipped"
  exit 77
fi
ip link set lo up
