#!/usr/bin/env bash
# scripts/run sets up the demo shop (settings, demo credentials, demo database) on the
# first run alone, when there is no settings file yet, and a first run stopped part-way
# is finished by the next; a shop's own settings are never changed, and the templates
# and workbooks go to the folders they name. It runs the real vemo-settings beside
# stand-ins of the build (cmake), of install-deps, of the program, of the demo data
# generator and of soffice, which record what they are asked.
# A disk that refuses hard links is played by DISK_SHIM (LD_PRELOAD).
#   run_first_run.sh SOURCE_FOLDER VEMO_SETTINGS DISK_SHIM
set -euo pipefail
root="$1"
tool="$2"
shim="$3"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
fail() { echo "$*"; echo "calls:"; cat "$CALLS"; echo "output of the last run:"; cat "$fake/out"; exit 1; }

mkdir -p "$fake/root/scripts" "$fake/root/reports" "$fake/bin" "$fake/build/src" "$fake/build/tools"
cp "$root/scripts/run" "$root/scripts/build" "$root/scripts/install-templates" "$fake/root/scripts/"
printf 'template\n' >"$fake/root/reports/SalesReport.rpt"
printf '#!/usr/bin/env bash\n' >"$fake/root/scripts/install-deps"
printf '#!/usr/bin/env bash\nexit 0\n' >"$fake/bin/cmake"
# soffice makes the empty workbook; asked to, it first stops the script that runs it, or
# has the shop set a setting of its own meanwhile.
cat >"$fake/bin/soffice" <<'FAKE'
#!/usr/bin/env bash
echo "soffice" >>"$CALLS"
[ -z "${STOP_AT_SOFFICE:-}" ] || kill -KILL "$PPID"
[ -z "${SHOP_MEANWHILE:-}" ] || "$TOOL" --set ShopTitle=MEANWHILE 2>/dev/null
while [ $# -gt 1 ]; do [ "$1" = --outdir ] && out="$2"; shift; done
: >"$out/empty.xls"
FAKE
cat >"$fake/build/tools/vemo-demo-data" <<'FAKE'
#!/usr/bin/env bash
echo "vemo-demo-data $*" >>"$CALLS"
[ -z "${DEMO_FAILS:-}" ] || exit 1
[ "$1" = --db ] && : >"$2"
FAKE
printf '#!/usr/bin/env bash\necho "vemo-backoffice" >>"$CALLS"\n' >"$fake/build/src/vemo-backoffice"
ln -s "$tool" "$fake/build/src/vemo-settings"
chmod +x "$fake"/root/scripts/* "$fake"/bin/* "$fake"/build/src/vemo-backoffice "$fake"/build/tools/*

export CALLS="$fake/calls" VEMO_BUILD_DIR="$fake/build" TOOL="$tool"
# The temporary files of scripts/run (which a run stopped part-way leaves) and Qt's runtime
# folder of the tool (/tmp/runtime-USER where none is set) lie here.
export TMPDIR="$fake/tmp" XDG_RUNTIME_DIR="$fake/runtime"
mkdir -m 700 "$TMPDIR" "$XDG_RUNTIME_DIR"
: >"$CALLS"
home=
run() {
  : >"$CALLS"
  env -u XDG_CONFIG_HOME PATH="$fake/bin:$PATH" HOME="$home" "$fake/root/scripts/run" >"$fake/out" 2>&1
}
called() { grep -q -- "$1" "$CALLS"; }
setting() { env -u XDG_CONFIG_HOME HOME="$home" "$tool" --get "$1" 2>/dev/null; }

# A new user: the first run, stopped while the demo database is made, and again once the
# folder is in place, leaves no settings; the next run finishes it.
home="$fake/new"
shop="$home/Vemo_Supermarket"
ini="$home/.config/Vemo/backoffice.ini"
mkdir -p "$home"
DEMO_FAILS=1 run && fail "the first run went on past a failed demo database"
[ ! -e "$ini" ] && [ ! -e "$shop" ] || fail "a first run stopped at its demo database left settings or its folder"
STOP_AT_SOFFICE=1 run && fail "the stand-in did not stop the first run"
[ -f "$shop/VemoData.db" ] || fail "the first run did not put its folder in place before the workbooks"
[ ! -e "$ini" ] || fail "a first run stopped before its end left its settings in place"
run || fail "the first run, again, failed"
called "vemo-demo-data" && fail "the first run, again, made the demo database a second time"
called "vemo-backoffice" || fail "the first run did not start the program"
[ "$(setting OwnerUserName)" = OWNER ] && [ "$(setting InstallFolder)" = "$shop" ] \
  && [ "$(setting ConnectionString)" = SQLite:VemoData.db ] || fail "the first run did not set the demo shop: $(cat "$ini")"
grep -q '^FullAccessPasswordHash=.' "$ini" && grep -q '^RestrictedPasswordHash=.' "$ini" \
  || fail "the first run did not set both demo passwords: $(cat "$ini")"
[ "$(stat -c %a "$ini")" = 600 ] && [ "$(stat -c %a "$shop")" = 700 ] \
  || fail "the settings file or the installation folder can be read by others"
[ -f "$shop/Report/SalesReport.rpt" ] && [ -f "$shop/Gst.xls" ] || fail "the first run left no templates or workbooks"
leftovers="$(find "$home" -name '*first-run*')"
[ -z "$leftovers" ] || fail "the first run left behind: $leftovers"

# Later runs: with everything there, with the settings file gone, with the database gone.
cp "$ini" "$fake/ini.before"
for gone in nothing "$ini" "$shop/VemoData.db"; do
  [ "$gone" = nothing ] || rm -f "$gone"
  run || fail "a later run failed ($gone gone)"
  if called "vemo-demo-data" || { [ -e "$ini" ] && ! cmp -s "$ini" "$fake/ini.before"; }; then
    fail "a later run ($gone gone) put settings or a database back"
  fi
  called "vemo-backoffice" || fail "a later run ($gone gone) did not start the program"
done
[ ! -e "$ini" ] && [ ! -e "$shop/VemoData.db" ] || fail "a later run put back a missing file"

# A shop whose settings name its own folders, with an owner and a full-access password
# and no staff password, and no ~/Vemo_Supermarket: nothing is set and no demo is made;
# the templates go to its AppFolder ("~/" is the home folder), the workbooks to its
# installation folder.
home="$fake/shop"
ini="$home/.config/Vemo/backoffice.ini"
mkdir -p "$home/Shop"
: >"$home/Shop/VemoData.db"
printf 'RAJ2024\n' | env -u XDG_CONFIG_HOME HOME="$home" "$tool" --set "InstallFolder=$home/Shop" \
  --set "AppFolder=~/ShopReports" --owner RAJAN --full-password 2>/dev/null
cp "$ini" "$fake/ini.before"
run || fail "a run with the shop's settings failed"
cmp -s "$ini" "$fake/ini.before" || fail "a run changed the shop's settings: $(cat "$ini")"
called "vemo-demo-data" && fail "a run made a demo database for a shop with its own settings"
[ ! -e "$home/Vemo_Supermarket" ] || fail "a run made ~/Vemo_Supermarket for a shop with its own folder"
[ -f "$home/ShopReports/SalesReport.rpt" ] || fail "the templates did not go to the shop's AppFolder"
[ -f "$home/Shop/Gst.xls" ] || fail "the workbooks did not go to the shop's installation folder"
called "vemo-backoffice" || fail "a run with the shop's settings did not start the program"

# A settings file the shop makes while a first run builds the demo shop is kept as it is.
home="$fake/meanwhile"
ini="$home/.config/Vemo/backoffice.ini"
mkdir -p "$home"
SHOP_MEANWHILE=1 run || fail "a first run beside the shop's own settings failed"
[ "$(cat "$ini")" = ShopTitle=MEANWHILE ] \
  || fail "the settings the shop made meanwhile were changed: $(cat "$ini")"

# On a disk that refuses hard links (vfat, exFAT: EPERM, EOPNOTSUPP) the first run puts
# its settings in place all the same, and still keeps the settings a shop made meanwhile.
for refusal in 1 95; do
  for meanwhile in "" 1; do
    home="$(mktemp -d "$fake/nolinks.XXXXXX")"
    ini="$home/.config/Vemo/backoffice.ini"
    LD_PRELOAD="$shim" VEMO_LINK_ERRNO="$refusal" VEMO_LINK_UNDER="$home/.config" SHOP_MEANWHILE="$meanwhile" run \
      || fail "a first run where links fail with errno $refusal failed (made meanwhile: ${meanwhile:-no})"
    if [ -n "$meanwhile" ]; then
      [ "$(cat "$ini")" = ShopTitle=MEANWHILE ] || fail "links failing, the settings made meanwhile were changed: $(cat "$ini")"
    else
      [ "$(setting OwnerUserName)" = OWNER ] && [ "$(stat -c %a "$ini")" = 600 ] \
        || fail "links failing with errno $refusal, the demo settings are not in place: $(cat "$ini")"
    fi
    leftovers="$(find "$home" -name '*first-run*')"
    [ -z "$leftovers" ] || fail "links failing with errno $refusal, the first run left behind: $leftovers"
  done
done
# Where the rename is refused too, the run says why in the system's words, leaves nothing
# beside the settings, and the next run finishes it.
home="$fake/norename"
ini="$home/.config/Vemo/backoffice.ini"
mkdir -p "$home"
STOP_AT_SOFFICE=1 run && fail "the stand-in did not stop the first run"
LD_PRELOAD="$shim" VEMO_LINK_ERRNO=1 VEMO_LINK_UNDER="$home/.config" VEMO_RENAME_ONTO=backoffice.ini \
  VEMO_RENAME_DOES=5 run && fail "a first run that could not put its settings in place ended well"
grep -qxF "The demo settings could not be put in place as $ini: Input/output error." "$fake/out" \
  || fail "the first run did not say why its settings could not be put in place"
[ -z "$(ls -A "$home/.config/Vemo")" ] || fail "a failed first run left files beside the settings: $(ls -A "$home/.config/Vemo")"
run && [ "$(setting OwnerUserName)" = OWNER ] || fail "the next run did not finish the first run"

# A relative installation folder is written whole, as of the folder the first run started
# from ("~/" the home folder, as the program reads it): a later run from another folder
# finds the shop and puts nothing where it runs.
for folder in shop "~/shop"; do
  home="$(mktemp -d "$fake/relative.XXXXXX")"
  ini="$home/.config/Vemo/backoffice.ini"
  mkdir "$home/start" "$home/elsewhere"
  shop="$home/shop"
  [ "$folder" != shop ] || shop="$(cd "$home/start" && pwd -P)/shop"
  (cd "$home/start" && VEMO_INSTALL_FOLDER="$folder" run) || fail "a first run in $folder failed"
  grep -qxF "InstallFolder=$shop" "$ini" || fail "a first run in $folder did not name $shop: $(cat "$ini")"
  (cd "$home/elsewhere" && run) || fail "a later run from another folder failed"
  called "vemo-demo-data" && fail "a later run from another folder made a demo database"
  strays="$(find "$home" -type f ! -path "$shop/*" ! -path "$home/.config/*")"
  [ -f "$shop/VemoData.db" ] && [ -f "$shop/Report/SalesReport.rpt" ] && [ -f "$shop/Gst.xls" ] \
    && [ -z "$strays" ] || fail "the shop in $folder is not whole in $shop, or files went elsewhere: $strays"
done
echo ok
