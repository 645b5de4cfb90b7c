#!/usr/bin/env bash
# scripts/run installs what the program needs to build and run and nothing of the tests:
# no test tool, no Node, and it never runs npm. scripts/test installs both; an npm that
# cannot fetch the T-SQL grammar leaves a marker that keeps later runs from trying again
# until the marker is a day old or removed, and the grammar test's skip tells npm's
# reason. npm keeps its cache and logs in the build folder and nothing is written in the
# home folder. Stand-ins of dpkg-query (every package is missing), apt-get, cmake, ctest
# and npm record what the scripts ask of them, on a PATH of the few tools the scripts use
# besides, without Node. Last, the real npm, where there is one, is pointed at a closed
# port.
#   install_deps.sh SOURCE_FOLDER
set -euo pipefail
root="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
fail() { echo "$*"; echo "calls:"; cat "$CALLS"; echo "output of the last run:"; cat "$fake/out"; exit 1; }

mkdir -p "$fake/root/scripts" "$fake/root/tools/tsql-check" "$fake/bin" "$fake/npm" "$fake/installed"
cp "$root/scripts/run" "$root/scripts/test" "$root/scripts/build" "$root/scripts/install-deps" "$fake/root/scripts/"
cp "$root/tools/tsql-check/package.json" "$root/tools/tsql-check/run.sh" "$fake/root/tools/tsql-check/"
# The system's own programs are linked in, never copied or changed: their times of change
# are kept to show it.
linked=()
for c in bash dirname grep id nproc cat rm mkdir find date touch sed dpkg-query=false; do
  linked+=("$(type -P "${c#*=}")")
  ln -s "${linked[-1]}" "$fake/bin/${c%=*}"
done
changed() { stat -L -c '%n %z' "${linked[@]}"; }
changed >"$fake/linked.before"
printf '#!/usr/bin/env bash\necho "install ok installed"\n' >"$fake/installed/dpkg-query"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$fake/bin/sudo"
for c in apt-get cmake ctest; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"$CALLS"\n' "$c" >"$fake/bin/$c"
done
cp "$(dirname "${BASH_SOURCE[0]}")/stand-in-npm" "$fake/npm/npm"
# Only the stand-ins written here: a chmod through a link would change the system's program.
chmod +x "$fake/bin/sudo" "$fake/bin/apt-get" "$fake/bin/cmake" "$fake/bin/ctest" "$fake/installed/dpkg-query"

export CALLS="$fake/calls" VEMO_BUILD_DIR="$fake/build"
bare="$fake/bin"
with_npm="$fake/npm:$fake/bin"
marker="$fake/root/tools/tsql-check/.npm-failed"
grammar="$fake/root/tools/tsql-check/node_modules"
# run PATH SCRIPT [ARGUMENT...]: runs scripts/SCRIPT with that PATH.
run() {
  local path="$1"
  shift
  : >"$CALLS"
  env PATH="$path" HOME="$fake/home" "$fake/root/scripts/$1" "${@:2}" >"$fake/out" 2>&1 || true
}
called() { grep -q -- "$1" "$CALLS"; }
installs() { grep '^apt-get install' "$CALLS" | grep -qw -- "$1"; }
skipped() { grep -q "T-SQL grammar test will be skipped" "$fake/out" && [ -e "$marker" ] && [ ! -e "$grammar" ]; }
# The line that says so names npm's reason: the words that say what failed, not npm's
# codes, stack or log file.
skipped_because() { skipped && grep "T-SQL grammar test will be skipped" "$fake/out" | grep -qF -- "$1"; }
fake_reason="request to https://registry.example/node-sql-parser failed, reason: connect ETIMEDOUT"
# npm's log, and with the stand-in its cache, went to the build folder; no one wrote in the
# home folder.
npm_kept_in_build() {
  [ ! -e "$fake/home" ] && [ -n "$(find "$fake/build" -name '*debug-0.log')" ] &&
    { [ -z "${1:-}" ] || [ -n "$(find "$fake/build" -name "$1")" ]; }
}
# The T-SQL grammar test without its grammar is skipped (77, ctest's SKIP_RETURN_CODE)
# with a line that says the text given.
tsql_skip_says() {
  local path="$1" status=0
  env PATH="$path" HOME="$fake/home" "$fake/root/tools/tsql-check/run.sh" "$fake/no-test-shell" \
    >"$fake/out" 2>&1 || status=$?
  [ "$status" -eq 77 ] && grep -qF -- "$2" "$fake/out"
}

program=(build-essential cmake qt6-base-dev libqt6sql6-odbc libsqliteodbc libreoffice-dev
  libreoffice-calc fonts-dejavu-core)
tools=(googletest libgtest-dev libgmock-dev libbenchmark-dev poppler-utils xvfb openbox
  x11-utils xdotool nodejs npm)

# On a machine without npm, scripts/run installs the program's packages alone, and
# scripts/test every one, Debian's Node and npm included.
run "$bare" run
for p in "${program[@]}"; do installs "$p" || fail "scripts/run did not install $p"; done
for p in "${tools[@]}"; do installs "$p" && fail "scripts/run installed $p, which only the tests use"; done
run "$bare" test
for p in "${program[@]}" "${tools[@]}"; do installs "$p" || fail "scripts/test did not install $p"; done
rm -rf "$grammar" "$marker"

# With npm there, scripts/run never runs it.
run "$with_npm" run
called "^cmake --build" || fail "scripts/run did not get as far as the build"
called "^npm" && fail "scripts/run ran npm"

# scripts/test beside an npm that fails says the grammar test is skipped and goes on; the
# next run does not try again, one with the marker a day old or removed does.
NPM_FAILS=1 run "$with_npm" test
called "^npm install" && skipped || fail "a failed npm was not told, or left no marker"
skipped_because "$fake_reason" || fail "npm's reason was not told with the skip"
grep -q "complete log\|syscall" "$fake/out" && fail "more than npm's reason was told"
called "^ctest" || fail "scripts/test stopped at a failed npm"
npm_kept_in_build _cacache || fail "npm's cache or log was not kept in the build folder, or the home folder was written"
tsql_skip_says "$bare" "could not be installed by npm at" || fail "the grammar test's skip did not say npm failed"
tsql_skip_says "$bare" "($fake_reason)" || fail "the grammar test's skip did not tell npm's reason"
NPM_FAILS=1 run "$with_npm" test
! called "^npm" && skipped || fail "scripts/test ran npm again the next time"
skipped_because "$fake_reason" || fail "the next run did not tell npm's reason again"
for retry in aged removed; do
  if [ "$retry" = aged ]; then touch -d '25 hours ago' "$marker"; else rm "$marker"; fi
  NPM_FAILS=1 run "$with_npm" test
  called "^npm install" && skipped || fail "npm was not tried again with the marker $retry"
done
# An npm that fetches the grammar (the marker a day old) takes the marker away, and is
# not run again.
touch -d '25 hours ago' "$marker"
run "$with_npm" test
[ -d "$grammar/node-sql-parser" ] && [ ! -e "$marker" ] || fail "the grammar fetched left a marker, or no grammar"
run "$with_npm" test
called "^npm" && fail "scripts/test ran npm with the grammar there"
rm -rf "$grammar"
# Without a marker npm has not said why: the skip says the grammar is missing.
tsql_skip_says "$bare" "node or node-sql-parser is missing (scripts/test installs it): skipped" ||
  fail "the grammar test's skip without a marker did not say the grammar is missing"

# The real npm, with its registry on a closed port of this machine, gives up, the grammar
# test is said to be skipped with npm's reason, and npm's log is in the build folder (the
# stand-in's taken away first).
if command -v npm >/dev/null 2>&1; then
  rm -rf "$fake/build"
  npm_config_registry=http://127.0.0.1:9/ run "$fake/installed:$PATH" install-deps --tests
  skipped || fail "npm that cannot reach its registry left no marker, or did not tell the test skipped"
  skipped_because "127.0.0.1:9" || fail "npm's reason was not told with the skip"
  npm_kept_in_build || fail "the real npm's log was not kept in the build folder, or the home folder was written"
  tsql_skip_says "$PATH" "127.0.0.1:9" || fail "the grammar test's skip did not tell the real npm's reason"
else
  echo "no npm here: the real npm was not tried"
fi
changed | cmp -s - "$fake/linked.before" || fail "a program of the system linked in was changed:
$(changed | diff "$fake/linked.before" - || true)"
echo ok
