#!/usr/bin/env bash
# installed_package_test.sh <source folder> <version> <folder to work in>
# Makes the package the way the README tells users to, with scripts/package.sh, from a clean copy
# of the source tree into a build folder of its own; checks it, unpacks it with dpkg -x and starts
# the installed companion with a fresh home under a virtual display, in a network namespace of its
# own. The copy and its Release build stay in <folder to work in> between runs, with the files'
# times kept, so a later run rebuilds only what changed.
set -euo pipefail
source="$1"
version="$2"
check="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The files of the tree as a fresh clone would have them, uncommitted changes included, nothing built.
rm -rf "$check/source" "$check"/build/corvanta_*.deb
mkdir -p "$check/source"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  (cd "$source" && xargs -0 cp -p --parents -t "$check/source" 2>/dev/null || true)
[ -x "$check/source/scripts/package.sh" ] || fail "could not copy the source tree"
# The Node packages the install script put in place come along (this test runs without a network).
for folder in web tests/peer; do
  if [ -d "$source/$folder/node_modules" ]; then
    rm -rf "$check/source/$folder/node_modules"
    cp -a "$source/$folder/node_modules" "$check/source/$folder/"
  fi
done
CORVANTA_PACKAGE_BUILD_DIR="$check/build" "$check/source/scripts/package.sh" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "scripts/package.sh failed"; }
cat "$work/package.log"
deb="$(ls "$check"/source/corvanta_*.deb)"
echo "package: $(basename "$deb")"

depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6quick6 qml6-module-qtquick-controls fonts-material-design-icons-iconfont; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# scripts/package.sh has checked it with lintian.

root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/bin/corvanta usr/bin/corvanta-phone usr/bin/corvanta-screen-capture usr/bin/corvanta-portal-capture usr/share/corvanta/assets/app_icon.png \
  usr/share/corvanta/sounds/chime.wav usr/share/corvanta/web/index.html usr/share/corvanta/web/app.js \
  usr/share/applications/corvanta.desktop \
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
