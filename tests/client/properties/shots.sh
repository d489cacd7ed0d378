#!/bin/sh
# Pictures of the property card and the assessment-unit window under Xvfb against the sandbox register:
#   sh tests/client/properties/shots.sh BUILD OUTDIR
exec sh "$(dirname "$0")/../shell/shots.sh" "$1" "$2" properties_shots
