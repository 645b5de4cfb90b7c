#!/usr/bin/env bash
# scripts/build runs as many compile jobs as VEMO_JOBS says, and every core without it.
# A stand-in cmake on the PATH records what the script asks of it.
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
echo ok
