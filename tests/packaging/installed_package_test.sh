#!/usr/bin/env bash
# installed_package_test.sh <build folder> <version>
# Makes the package with CPack, checks it with lintian, unpacks it with dpkg -x and starts the
# installed companion with a fresh home under a virtual display, in a network namespace of its own.
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb="$(ls "$work"/out/corvanta_*.deb)"
echo "package: $(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6quick6 qml6-module-qtquick-controls fonts-material-design-icons-iconfont; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags no-manual-page "$deb" | tee "$work/lintian.log" ||
    fail "lintian reports errors"
fi

root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/bin/corvanta usr/bin/corvanta-phone usr/share/corvanta/assets/app_icon.png \
  usr/share/corvanta/sounds/chime.wav usr/share/applications/corvanta.desktop \
  usr/share/applications/corvanta-phone.desktop usr/share/icons/hicolor/256x256/apps/corvanta.png \
  usr/share/metainfo/app.corvanta.Corvanta.metainfo.xml usr/share/doc/corvanta/copyright usr/share/doc/corvanta/changelog.gz; do
  [ -e "$root/$file" ] || fail "the package lacks $file"
done
grep -q '^MimeType=x-scheme-handler/corvanta;' "$root/usr/share/applications/corvanta-phone.desktop" ||
  fail "the phone role's entry does not handle corvanta: links"

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "a desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/app.corvanta.Corvanta.metainfo.xml" ||
  fail "the AppStream metainfo does not validate"

[ "$("$root/usr/bin/corvanta" --version)" = "corvanta $version" ] || fail "--version does not say $version"
[ "$("$root/usr/bin/corvanta-phone" --version)" = "corvanta-phone $version" ] ||
  fail "the phone role's --version does not say $version"
"$root/usr/bin/corvanta" --help | grep -q '^Usage: corvanta' || fail "--help shows no usage"

# The companion itself: its window, its data files and its host server.
home="$work/home"
mkdir -p "$home"
cat >"$work/run.sh" <<RUN
set -u
ip link set lo up 2>/dev/null || true
HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QUICK_BACKEND=software \
  "$root/usr/bin/corvanta" >"$work/companion.log" 2>&1 &
pid=\$!
port=""
window=""
for _ in \$(seq 1 150); do
  [ -z "\$port" ] && port=\$(sed -n 's/.*Host server listening on port \([0-9]*\).*/\1/p' "$work/companion.log" | head -n 1)
  [ -z "\$window" ] && window=\$(xdotool search --name '^Corvanta\$' 2>/dev/null | head -n 1)
  [ -n "\$port" ] && [ -n "\$window" ] && break
  sleep 0.2
done
answer=""
[ -n "\$port" ] && answer=\$(curl -s --max-time 5 "http://127.0.0.1:\$port/")
kill -TERM \$pid 2>/dev/null; wait \$pid
echo "port=\$port"
echo "window=\$window"
echo "answer=\$answer"
RUN
if unshare -n true 2>/dev/null; then isolate=(unshare -n); else isolate=(unshare -rn); fi
result="$("${isolate[@]}" -- xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh")"
echo "$result"
cat "$work/companion.log"
grep -q '^window=[0-9]' <<<"$result" || fail "the installed companion showed no window"
grep -q '^answer=Corvanta companion is running\.' <<<"$result" || fail "the host server did not answer"
! grep -q 'Program files not found' "$work/companion.log" || fail "the installed companion did not find its files"
echo "PASS: the installed package runs"
