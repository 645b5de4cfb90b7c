#!/usr/bin/env bash
# Records the statements a walk of every window writes for SQL Server and parses each
# with a T-SQL grammar. Usage: run.sh <test_shell executable>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if ! command -v node >/dev/null 2>&1 || [ ! -d "$here/node_modules/node-sql-parser" ]; then
  # scripts/install-deps leaves this marker, npm's reason on its first line, where npm
  # could not fetch the grammar: the skip says so rather than that it is merely missing.
  marker="$here/.npm-failed"
  if [ ! -d "$here/node_modules/node-sql-parser" ] && [ -f "$marker" ]; then
    reason=
    read -r reason <"$marker" || true
    echo "node-sql-parser could not be installed by npm at $(date -r "$marker" '+%F %R')${reason:+ ($reason)}:" \
      "skipped (scripts/test tries again a day later, or once tools/tsql-check/.npm-failed is removed)"
  else
    echo "node or node-sql-parser is missing (scripts/test installs it): skipped"
  fi
  exit 77
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
VEMO_TSQL_STATEMENTS="$out" QT_QPA_PLATFORM=offscreen "$1" \
  --gtest_filter='SqlServerStatements.NoStatementOfAnyWindowHasAFormSqlServerRejects' >/dev/null
node "$here/check.js" "$out"
