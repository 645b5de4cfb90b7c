#!/usr/bin/env bash
# Records the statements a walk of every window writes for SQL Server and parses each
# with a T-SQL grammar. Usage: run.sh <test_shell executable>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if ! command -v node >/dev/null 2>&1 || [ ! -d "$here/node_modules/node-sql-parser" ]; then
  echo "node or node-sql-parser is missing (scripts/test installs it): skipped"
  exit 77
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
VEMO_TSQL_STATEMENTS="$out" QT_QPA_PLATFORM=offscreen "$1" \
  --gtest_filter='SqlServerStatements.NoStatementOfAnyWindowHasAFormSqlServerRejects' >/dev/null
node "$here/check.js" "$out"
