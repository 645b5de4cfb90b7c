#!/usr/bin/env bash
# scripts/build, and scripts/run through it, run as many compile jobs as VEMO_JOBS says,
# and every core without it. A stand-in cmake on the PATH records what the scripts ask
# of it.
set -euo pipefail
root="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
cat >"$fake/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$CALLS"
FAKE
chmod +x "$fake/cmake"
export CALLS="$fake/calls" VEMO_BUILD_DIR="$fake/build"
check() {
  local expected="$1"
  shift
  : >"$CALLS"
  env "$@" PATH="$fake:$PATH" "$root/scripts/build" some-target
  if ! grep -q -- "--build $fake/build -j $expected --target some-target" "$CALLS"; then
    echo "expected -j $expected, got:"; cat "$CALLS"; exit 1
  fi
}
check 2 VEMO_JOBS=2
check "$(nproc)" -u VEMO_JOBS

# scripts/run beside a stand-in install-deps; it stops after the build, for the
# program it would start was never built.
mkdir -p "$fake/root/scripts"
cp "$root/scripts/run" "$root/scripts/build" "$fake/root/scripts/"
printf '#!/usr/bin/env bash\n' >"$fake/root/scripts/install-deps"
chmod +x "$fake/root/scripts/install-deps"
check_run() {
  local expected="$1"
  shift
  : >"$CALLS"
  env "$@" PATH="$fake:$PATH" HOME="$fake/home" "$fake/root/scripts/run" >/dev/null 2>&1 || true
  if ! grep -q -- "--build $fake/build -j $expected --target vemo-backoffice vemo-settings vemo-demo-data" "$CALLS"; then
    echo "scripts/run: expected -j $expected, got:"; cat "$CALLS"; exit 1
  fi
}
check_run 3 VEMO_JOBS=3
check_run "$(nproc)" -u VEMO_JOBS
echo ok
