#!/usr/bin/env bash
# scripts/install-deps --tests run as root (through sudo, say) in another user's clone
# leaves nothing of root's in it: npm fetches the T-SQL grammar, keeps its cache and logs,
# and its marker is written and taken away, as the clone's owner, with the owner's home,
# not root's, whose .npmrc the owner cannot read. Then the owner's own next steps work:
# scripts/install-deps --tests, and a real configure and build. The clone is a copy of the
# source tree given to nobody; every package is installed (a stand-in of dpkg-query), and
# npm is a stand-in that records who ran it, then the real npm pointed at a closed port.
#   install_deps_as_root.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "running scripts/install-deps as root in another user's clone needs root: skipped"
  exit 77
fi
source="$1" build="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
t="$(mktemp -d)"
trap 'rm -rf "$t"' EXIT
chmod 755 "$t"
clone="$t/clone" fake="$t/bin" roots_home="$t/root-home" theirs="$t/nobody-home"
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if ! "${as_nobody[@]}" test -x "$t"; then
  echo "nobody cannot reach $t here: skipped"
  exit 77
fi
fail() { echo "$*"; echo "output of the last run:"; cat "$t/out"; exit 1; }

# The source tree without what building and fetching made in it.
mkdir "$clone" "$fake" "$roots_home" "$theirs"
excluded=(--exclude=./.git --exclude=./build --exclude='./build-*' --exclude=node_modules
  --exclude=./tools/tsql-check/package-lock.json --exclude=./tools/tsql-check/.npm-failed)
case "$build/" in
  "$source"/*) excluded+=(--exclude="./${build#"$source"/}") ;;
esac
tar -C "$source" "${excluded[@]}" -cf - . | tar -C "$clone" -xf -
chown -R 65534:65534 "$clone" "$theirs"
# Root's home holds an .npmrc only root may read, as /root does.
chmod 700 "$roots_home"
echo "fund=false" >"$roots_home/.npmrc"
chmod 600 "$roots_home/.npmrc"
ls -lA --full-time "$roots_home" >"$t/roots-home.before"

printf '#!/usr/bin/env bash\necho "install ok installed"\n' >"$fake/dpkg-query"
printf '#!/usr/bin/env bash\necho "apt-get $*" >>"$CALLS"\n' >"$fake/apt-get"
mkdir "$t/npm"
cp "$here/stand-in-npm" "$t/npm/npm"
chmod 755 "$fake" "$fake/dpkg-query" "$fake/apt-get" "$t/npm"
export CALLS="$t/calls" NPM_RAN_AS="$t/ran-as"
: >"$CALLS"
: >"$NPM_RAN_AS"
chown 65534:65534 "$CALLS" "$NPM_RAN_AS"
unset VEMO_BUILD_DIR npm_config_cache npm_config_logs_dir
marker="$clone/tools/tsql-check/.npm-failed"
grammar="$clone/tools/tsql-check/node_modules"
with_stand_in="$t/npm:$fake:$PATH"
# run USER PATH [VARIABLE=VALUE...]: the clone's scripts/install-deps --tests, run by root
# with root's home or by nobody with a home of its own; its status is kept in $t/status.
run() {
  local user="$1" path="$2" status=0
  shift 2
  local who=(env HOME="$roots_home")
  [ "$user" = root ] || who=("${as_nobody[@]}" env HOME="$theirs")
  : >"$NPM_RAN_AS"
  "${who[@]}" PATH="$path" "$@" "$clone/scripts/install-deps" --tests >"$t/out" 2>&1 || status=$?
  echo "$status" >"$t/status"
}
ran_as_nobody() {
  [ -s "$NPM_RAN_AS" ] && ! grep -v "^65534:65534 " "$NPM_RAN_AS" | grep -q . &&
    ! grep -q " $roots_home\$" "$NPM_RAN_AS"
}
# Nothing in the clone is root's (or anyone's but nobody's), nor is root's home changed.
owners_kept() {
  local roots
  roots="$(find "$clone" ! -user 65534 -o ! -group 65534)"
  [ -z "$roots" ] || fail "$1 left in the clone what nobody does not own: $(head -5 <<<"$roots")"
  ls -lA --full-time "$roots_home" | cmp -s - "$t/roots-home.before" || fail "$1 wrote in root's home"
  grep -q '^apt-get' "$CALLS" && fail "$1 called apt-get with every package installed"
  return 0
}
skipped_because() {
  grep "T-SQL grammar test will be skipped" "$t/out" | grep -qF -- "$1" && [ -f "$marker" ] && [ ! -e "$grammar" ]
}

# npm fetches the grammar; then one that fails writes the marker (a day old, it is tried
# again), and removes what it left; then the real npm, with its registry on a closed port
# of this machine, fails for that and not for root's .npmrc.
run root "$with_stand_in"
[ "$(cat "$t/status")" = 0 ] && [ -d "$grammar/node-sql-parser" ] || fail "npm run by root did not fetch the grammar"
ran_as_nobody || fail "npm did not run as the clone's owner, with a home not root's: $(cat "$NPM_RAN_AS")"
[ -n "$(find "$clone/build/npm" -name debug-0.log)" ] || fail "npm's log was not kept in the clone's build folder"
owners_kept "npm run by root"
rm -rf "$grammar"
run root "$with_stand_in" NPM_FAILS=1
skipped_because "registry.example" || fail "npm that failed for root did not leave its marker"
ran_as_nobody || fail "npm that failed did not run as the clone's owner: $(cat "$NPM_RAN_AS")"
owners_kept "npm that failed for root"
if command -v npm >/dev/null 2>&1; then
  touch -d '25 hours ago' "$marker"
  run root "$fake:$PATH" npm_config_registry=http://127.0.0.1:9/
  skipped_because "127.0.0.1:9" || fail "the real npm run by root did not fail for the closed port alone"
  owners_kept "the real npm run by root"
else
  echo "no npm here: the real npm was not tried"
fi

# The owner's own next steps: the marker a day old, npm is tried again and writes where
# root's npm wrote; then the real configure and one small target.
touch -d '25 hours ago' "$marker"
run nobody "$with_stand_in"
[ "$(cat "$t/status")" = 0 ] && [ -d "$grammar/node-sql-parser" ] && [ ! -e "$marker" ] ||
  fail "the owner's own scripts/install-deps --tests did not fetch the grammar after root's"
[ -z "$(ls -A "$theirs")" ] || fail "npm wrote in the owner's home: $(ls -A "$theirs")"
status=0
"${as_nobody[@]}" env HOME="$theirs" TMPDIR="$theirs" VEMO_JOBS=2 "$clone/scripts/build" vemo-till-writer >"$t/out" 2>&1 ||
  status=$?
[ "$status" -eq 0 ] || fail "the owner's own scripts/build after root's scripts/install-deps failed"
echo ok
