#!/bin/sh
# Pictures of the parcel overview under Xvfb against the sandbox register:
#   sh tests/client/owners/shots.sh BUILD OUTDIR
exec sh "$(dirname "$0")/../shell/shots.sh" "$1" "$2" owners_shots
