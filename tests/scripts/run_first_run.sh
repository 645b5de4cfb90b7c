#!/usr/bin/env bash
# scripts/run sets up the demo shop (settings, demo credentials, demo database) on the
# first run alone, when the installation folder is not there yet; a later run puts back
# no missing settings file, credential or database. It runs beside stand-ins of the
# build (cmake), of install-deps, of the program and of its tools, which record what
# they are asked.
set -euo pipefail
root="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
fail() { echo "$*"; echo "calls:"; cat "$CALLS"; exit 1; }

mkdir -p "$fake/root/scripts" "$fake/root/reports" "$fake/bin" "$fake/build/src" "$fake/build/tools"
cp "$root/scripts/run" "$root/scripts/build" "$root/scripts/install-templates" "$fake/root/scripts/"
printf '#!/usr/bin/env bash\n' >"$fake/root/scripts/install-deps"
printf '#!/usr/bin/env bash\nexit 0\n' >"$fake/bin/cmake"
printf '#!/usr/bin/env bash\nexit 1\n' >"$fake/bin/soffice" # no export workbooks here
cat >"$fake/build/src/vemo-settings" <<'FAKE'
#!/usr/bin/env bash
echo "vemo-settings $*" >>"$CALLS"
ini="$HOME/.config/Vemo/backoffice.ini"
[ "$1" = --show ] && { echo "$ini"; exit 0; }
mkdir -p "$(dirname "$ini")"
while [ $# -gt 0 ]; do
  case "$1" in
    --set) echo "$2" >>"$ini"; shift ;;
    --connection-string) echo "ConnectionString=$2" >>"$ini"; shift ;;
    --owner) echo "OwnerUserName=$2" >>"$ini"; shift ;;
    --full-password) echo "FullAccessPasswordHash=x" >>"$ini" ;;
    --restricted-password) echo "RestrictedPasswordHash=x" >>"$ini" ;;
  esac
  shift
done
FAKE
cat >"$fake/build/tools/vemo-demo-data" <<'FAKE'
#!/usr/bin/env bash
echo "vemo-demo-data $*" >>"$CALLS"
[ -z "${DEMO_FAILS:-}" ] || exit 1
[ "$1" = --db ] && : >"$2"
FAKE
printf '#!/usr/bin/env bash\necho "vemo-backoffice" >>"$CALLS"\n' >"$fake/build/src/vemo-backoffice"
chmod +x "$fake"/root/scripts/* "$fake"/bin/* "$fake"/build/src/* "$fake"/build/tools/*

home="$fake/home"
shop="$home/Vemo_Supermarket"
ini="$home/.config/Vemo/backoffice.ini"
export CALLS="$fake/calls" VEMO_BUILD_DIR="$fake/build"
run() {
  : >"$CALLS"
  env PATH="$fake/bin:$PATH" HOME="$home" "$fake/root/scripts/run" >/dev/null 2>&1
}
called() { grep -q -- "$1" "$CALLS"; }

# The first run, stopped while the demo database is made: it leaves the settings but no
# installation folder, so the next run is a first run again.
mkdir -p "$home"
DEMO_FAILS=1 run && fail "the first run went on past a failed demo database"
for call in "vemo-settings --set InstallFolder=$shop --connection-string SQLite:VemoData.db" \
            "vemo-settings --owner OWNER" "vemo-settings --full-password" "vemo-settings --restricted-password"; do
  called "$call" || fail "the first run did not call: $call"
done
[ ! -e "$shop" ] || fail "a first run stopped part-way left the installation folder"
run || fail "the first run, again, failed"
called "vemo-demo-data --db $shop.first-run/VemoData.db" || fail "the first run, again, made no demo database"
called "vemo-settings --[^s]" && fail "the first run, again, set the settings over those already set"
called "vemo-backoffice" || fail "the first run did not start the program"
[ -f "$shop/VemoData.db" ] || fail "the first run left no demo database in $shop"
[ ! -e "$shop.first-run" ] || fail "the first run left its folder aside"

# Later runs: with everything there, with the settings file gone, with the database gone.
for gone in nothing "$ini" "$shop/VemoData.db"; do
  [ "$gone" = nothing ] || rm -f "$gone"
  run || fail "a later run failed ($gone gone)"
  if called "vemo-settings --[^s]" || called "vemo-settings --set" || called "vemo-demo-data"; then
    fail "a later run ($gone gone) put settings or a database back"
  fi
  called "vemo-backoffice" || fail "a later run ($gone gone) did not start the program"
done
[ ! -e "$ini" ] && [ ! -e "$shop/VemoData.db" ] || fail "a later run put back a missing file"
echo ok
