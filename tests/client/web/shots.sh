#!/bin/sh
# Pictures of the document windows under Xvfb against the sandbox register:
#   sh tests/client/web/shots.sh BUILD OUTDIR
exec sh "$(dirname "$0")/../shell/shots.sh" "$1" "$2" web_shots
