#!/bin/sh
# Pictures of the parcel search and the delivered list under Xvfb against the sandbox register:
#   sh tests/client/search/shots.sh BUILD OUTDIR
exec sh "$(dirname "$0")/../shell/shots.sh" "$1" "$2" search_shots
