#!/usr/bin/env bash
# The sandbox (the simulated game driven from the command line) is not built yet.
set -euo pipefail
echo "The Veerbolt sandbox is not built yet: nothing to run. scripts/run-tests.sh builds and tests the plug-in."
exit 0
