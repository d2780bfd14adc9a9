#!/usr/bin/env bash
# Runs a command inside a private network namespace: loopback with multicast,
# a few extra loopback addresses for fake nodes and real test servers, and a
# veth pair (10.99.0.1 <-> 10.99.0.2) for tests that need a non-loopback
# interface. Nothing started here can reach a real network.
# Usage: scripts/netns.sh COMMAND [ARGS...]
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [args...]" >&2; exit 2; }

setup='
set -e
ip link set lo up
ip link set lo multicast on
for i in 2 3 4 5 6 7 8 9; do ip addr add 127.0.0.$i/8 dev lo 2>/dev/null || true; done
if ip link add veth0 type veth peer name veth1 2>/dev/null; then
  ip link set veth0 multicast on; ip link set veth1 multicast on
  ip addr add 10.99.0.1/24 dev veth0; ip addr add 10.99.0.2/24 dev veth1
  for i in 3 4 5 6 7 8 9; do ip addr add 10.99.0.$i/24 dev veth1; done
  ip link set veth0 up; ip link set veth1 up
fi
# Multicast stays on loopback unless a test routes it elsewhere.
ip route add 224.0.0.0/4 dev lo
exec "$@"
'
if [ "$(id -u)" -eq 0 ]; then
  exec unshare -n bash -c "$setup" netns "$@"
else
  exec unshare -rn bash -c "$setup" netns "$@"
fi
