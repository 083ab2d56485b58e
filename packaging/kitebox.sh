#!/bin/sh
# Starts Kitebox from its program directory, where it finds the files it reads beside itself.
here=$(dirname "$(readlink -f "$0")")
exec "$here/@KB_LAUNCHER_TO_PROGRAM@/kitebox" "$@"
