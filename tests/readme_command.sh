#!/bin/sh
# Prints the commands that README.md marks for running, one line each, in the
# order of the names asked for. A command is marked by the line
#
#   <!-- command: NAME -->
#
# followed (after empty lines) by the command as one indented code line. .ci/run
# runs the README's commands as this prints them, so a command changed in the
# README is the command run, and a marker lost or repeated fails the run.
#
# Usage: readme_command.sh README NAME...
# Exits 1, naming the fault, when a marker is missing or repeated, or is not
# followed by an indented line.
set -eu

readme=$1
shift
for name in "$@"; do
  awk -v name="$name" -v readme="$readme" '
    $0 == "<!-- command: " name " -->" { markers++; waiting = 1; next }
    waiting && $0 == "" { next }
    waiting {
      waiting = 0
      if (substr($0, 1, 4) == "    " && substr($0, 5, 1) != " ") command = substr($0, 5)
    }
    END {
      if (markers != 1) {
        printf "%s: %d markers of the command \"%s\", not one\n", readme, markers, name > "/dev/stderr"
        exit 1
      }
      if (command == "") {
        printf "%s: no indented command line after the marker of \"%s\"\n", readme, name > "/dev/stderr"
        exit 1
      }
      print command
    }
  ' "$readme"
done
