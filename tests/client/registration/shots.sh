#!/bin/sh
# Pictures of the registration table and its registered view under Xvfb against the sandbox register:
#   sh tests/client/registration/shots.sh BUILD OUTDIR
exec sh "$(dirname "$0")/../shell/shots.sh" "$1" "$2" registration_shots
