#!/usr/bin/env bash
# The install as a user gets it: installed into a temporary prefix (DESTDIR), the program is run from
# an empty folder with a fresh home and no setting pointing back at the checkout. It answers --help and
# --version before reading any game folder, finds its assets below the prefix, writes the generated
# world and plays it headless until it is stopped, a month later, by SIGTERM; under strace (where
# installed) no file of the build or the source tree is opened. Then the Debian package of the build
# holds the same files and names its dependencies.
# bash installed_program.sh <build tree> <source tree>
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/installed_program_XXXXXX)
child=""
cleanup() {
  if [ -n "$child" ]; then kill -KILL "$child" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=/opt/bramo
DESTDIR=$work/root cmake --install "$build" --prefix "$prefix" >/dev/null
p=$work/root$prefix
for f in bin/bramo share/bramo/shaders/map_v.glsl share/bramo/fonts/DejaVuSans.ttf share/bramo/trigger_yes.dds \
    share/bramo/world_interface/interface/frontend.gui share/bramo/world_interface/gfx/fonts/Arial14.fnt \
    share/applications/bramo.desktop share/icons/hicolor/256x256/apps/bramo.png share/icons/hicolor/48x48/apps/bramo.png \
    share/doc/bramo/README.md share/doc/bramo/fonts-dejavu-copyright; do
  [ -f "$p/$f" ] || fail "not installed: $f"
done
[ -x "$p/bin/bramo" ] || fail "bin/bramo is not executable"
[ "$(head -c 8 "$p/share/icons/hicolor/256x256/apps/bramo.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the icon is no PNG"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/bramo.desktop" || fail "the desktop entry is not valid"
fi
# No folder of the checkout is compiled into the program's constants (the assertion's messages name
# their source files, which are never opened).
objcopy -O binary --only-section=.rodata "$p/bin/bramo" "$work/rodata"
tr '\0' '\n' <"$work/rodata" | grep -a -F -e "$source" -e "$build" | grep -a -v -E '\.(cpp|hpp|h|inc)$' >"$work/named" || true
[ ! -s "$work/named" ] || fail "the program's constants name the checkout: $(head -3 "$work/named")"

# A fresh home, an empty working folder, and nothing of the test run's environment.
home=$work/home
mkdir -p "$home" "$work/empty"
run() {
  (cd "$work/empty" && env -i PATH=/usr/bin:/bin HOME="$home" SDL_AUDIODRIVER=dummy "$@")
}
data="$home/.local/share/Sorvelin Engine"

out=$(run "$p/bin/bramo" --help) || fail "--help ended with $?"
# Every option of the README's table.
options=$(grep -E '^\| `-' "$source/README.md" | cut -d'|' -f2 | grep -o '`-[^` ]*' | tr -d '`' | sort -u)
[ -n "$options" ] || fail "no options found in the README's table"
for o in $options; do
  grep -q -- "$o\b" <<<"$out" || fail "--help does not name $o: $out"
done
out=$(run "$p/bin/bramo" --version) || fail "--version ended with $?"
version=$(sed -n 's/^project([a-z_]* VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
commit=$(git -C "$source" rev-parse --short=12 HEAD)
grep -q "^bramo $version (commit $commit" <<<"$out" || fail "--version does not give $version and $commit: $out"
grep -q -x "assets: $p/share/bramo" <<<"$out" || fail "--version does not name the installed assets $p/share/bramo: $out"
[ ! -e "$home/.local" ] || fail "--help or --version touched the data folder"

# Monthly autosaves (the settings file's eighth byte; a short file keeps the defaults beyond it): the
# first autosave is written on 1836.2.1, 31 days after the start.
mkdir -p "$data"
printf '\x00\x00\x80\x3f\x00\x00\x00\x3f\x00\x00\x80\x3f\x00\x00\x80\x3f\x00\x00\x80\x3f\x00\x01\x02' >"$data/user_settings.dat"
trace=()
if command -v strace >/dev/null; then
  trace=(strace -f -qq --seccomp-bpf -e trace=%file,execve -o "$work/trace")
fi
run "${trace[@]}" "$p/bin/bramo" -headless >"$work/out" 2>"$work/err" &
child=$!
autosave="$home/Documents/Sorvelin Engine/saved games/autosave_0.bin"
for _ in $(seq 1 600); do
  [ -f "$autosave" ] && break
  kill -0 "$child" 2>/dev/null || break
  sleep 0.5
done
[ -f "$autosave" ] || fail "no autosave a month into the game: $(cat "$work/out" "$work/err")"
# The stop request goes to the program itself, the last of the processes the run started (the
# subshell, under it strace, under that the program).
target=$child
while next=$(ps -o pid= --ppid "$target" | head -1 | tr -d ' ') && [ -n "$next" ]; do
  target=$next
done
[ "$(readlink "/proc/$target/exe")" = "$p/bin/bramo" ] || fail "the running program was not found below $child"
kill -TERM "$target"
rc=0
wait "$child" || rc=$?
child=""
[ "$rc" -eq 0 ] || fail "the stopped run ended with $rc: $(cat "$work/out" "$work/err")"
world="$data/generated_world_seed7"
grep -q -F "Generating the world (seed 7) in $world" "$work/out" || fail "the world was not generated: $(cat "$work/out")"
grep -q -F "playing the generated world in $world" "$work/out" || fail "the generated world was not played: $(cat "$work/out")"
[ -f "$world/interface/frontend.gui" ] || fail "the world has no interface files"
grep -q " interface [0-9a-f]\{16\} code " "$world.stamp" || fail "the world's stamp does not cover its interface files"
if [ ${#trace[@]} -gt 0 ]; then
  if grep -F "\"$source" "$work/trace" | grep -v -F "\"$work" >"$work/reads"; then
    fail "the installed program reached into the checkout: $(head -5 "$work/reads")"
  fi
  grep -q -F "\"$p/share/bramo/world_interface/interface/" "$work/trace" || fail "the trace shows no read of the installed interface files"
fi

# The Debian package: the same files for /usr, its dependencies found from the linked libraries.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/bramo ./usr/share/bramo/shaders/map_v.glsl ./usr/share/bramo/world_interface/interface/frontend.gui \
    ./usr/share/applications/bramo.desktop ./usr/share/icons/hicolor/256x256/apps/bramo.png; do
  grep -q -F " $f" <<<"$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libsdl2-2.0-0" <<<"$depends" || fail "the package's dependencies do not name SDL: $depends"
echo "installed program: ok ($(du -k "$deb" | cut -f1) KiB package; Depends: $depends)"
