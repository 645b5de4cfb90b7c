#!/usr/bin/env bash
# scripts/install-templates copies a template the shop lacks, replaces a copy that is an
# earlier shipped version byte for byte, and keeps a copy the shop edited. It runs on a
# stand-in repository of three templates; the shipped list holds the sums of the real
# templates' earlier versions, one line each.
set -euo pipefail
root="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$*"; exit 1; }

# The shipped list names only templates that exist, each line a sum and a name.
while read -r sum name; do
  [[ "$sum" == \#* ]] && continue
  [[ "$sum" =~ ^[0-9a-f]{64}$ ]] || fail "bad sum in superseded.sha256: $sum"
  [ -f "$root/reports/$name" ] || fail "superseded.sha256 names a template that is not shipped: $name"
  [ "$(sha256sum "$root/reports/$name" | cut -d' ' -f1)" != "$sum" ] || fail "the current $name is listed as superseded"
done <"$root/reports/superseded.sha256"

mkdir -p "$tmp/repo/scripts" "$tmp/repo/reports" "$tmp/shop/Report"
cp "$root/scripts/install-templates" "$tmp/repo/scripts/"
for t in Old Edited Missing; do printf 'new %s\n' "$t" >"$tmp/repo/reports/$t.rpt"; done
printf 'old Old\n' >"$tmp/shop/Report/Old.rpt"
printf 'old Edited, then edited by the shop\n' >"$tmp/shop/Report/Edited.rpt"
{
  echo "# earlier versions"
  printf '%s  Old.rpt\n' "$(printf 'old Old\n' | sha256sum | cut -d' ' -f1)"
  printf '%s  Edited.rpt\n' "$(printf 'old Edited\n' | sha256sum | cut -d' ' -f1)"
} >"$tmp/repo/reports/superseded.sha256"

"$tmp/repo/scripts/install-templates" "$tmp/shop/Report" >/dev/null
[ "$(cat "$tmp/shop/Report/Old.rpt")" = "new Old" ] || fail "an unedited earlier copy was not replaced"
[ "$(cat "$tmp/shop/Report/Edited.rpt")" = "old Edited, then edited by the shop" ] || fail "the shop's edit was overwritten"
[ "$(cat "$tmp/shop/Report/Missing.rpt")" = "new Missing" ] || fail "a missing template was not copied"
[ ! -e "$tmp/shop/Report/superseded.sha256" ] || fail "the list was copied as a template"
