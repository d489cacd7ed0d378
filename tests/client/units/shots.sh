#!/bin/sh
# Pictures of the floors-and-units editor under Xvfb against the sandbox register:
#   sh tests/client/units/shots.sh BUILD OUTDIR   (kind E, then kind B)
sh "$(dirname "$0")/../shell/shots.sh" "$1" "$2" units_shots
UNITS_KIND=B exec sh "$(dirname "$0")/../shell/shots.sh" "$1" "$2" units_shots
