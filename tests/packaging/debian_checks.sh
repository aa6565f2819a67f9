#!/usr/bin/env bash
# The Debian packages checked as a Debian reviewer would, in FOLDER (under build/):
#   tests/packaging/debian_checks.sh FOLDER
# scripts/package-deb.sh makes the source and binary packages in FOLDER/packages; then these
# checks run side by side, each with its log in FOLDER:
#   lintian    --pedantic, info tags too, on the source and binary packages: no tag but those
#              the package overrides, each override with its reason
#   hardening  hardening-check on the programs; the compile commands carry the flags of the
#              features it cannot confirm from a program
#   piuparts   install, remove and purge in a fresh chroot of this system's Debian release from
#              the mirror apt is set up with (its base tarball kept in FOLDER/piuparts-base);
#              skipped, saying why, where no chroot can be made
#   reprotest  the source package built again in another folder, later, under another clock,
#              time zone, locale, umask, kernel name, host name, processor count, PATH and HOME:
#              the same .deb files, byte for byte
# Prints PASS, FAIL or SKIP for each; the exit code is 0 when none failed.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
cd "$(dirname "$0")/../.."

packages="$folder/packages"
changelog=packaging/debian/changelog
source_name="$(dpkg-parsechangelog -l "$changelog" -S Source)"
version="$(dpkg-parsechangelog -l "$changelog" -S Version)"
upstream="${version%-*}"
arch="$(dpkg --print-architecture)"
deb="$packages/${source_name}_${version}_$arch.deb"
dbgsym="$packages/$source_name-dbgsym_${version}_$arch.deb"
dsc="$packages/${source_name}_$version.dsc"
changes="$packages/${source_name}_${version}_$arch.changes"
skip=77

echo "Building the Debian packages (log: $folder/build.log)"
if ! bash scripts/package-deb.sh "$packages" >"$folder/build.log" 2>&1; then
  tail -n 60 "$folder/build.log"
  echo "FAIL build: scripts/package-deb.sh"
  exit 1
fi
for made in "$dsc" "$deb" "$dbgsym" "$changes"; do
  [ -f "$made" ] || { echo "FAIL build: no $(basename "$made") in $packages"; exit 1; }
done
echo "PASS build: $(cd "$packages" && echo *.dsc *.deb)"

check_lintian() {
  local as=()
  # lintian warns when it runs as root; it only reads the packages.
  [ "$(id -u)" -ne 0 ] || as=(runuser -u nobody --)
  "${as[@]}" lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$changes"
}

check_hardening() {
  local unpacked="$folder/hardening"
  rm -rf "$unpacked"
  dpkg-deb -x "$deb" "$unpacked"
  local programs=("$unpacked"/usr/bin/*)
  # Fortify: the programs are built with it, but no call needs a checked variant (the reason is
  # in debian/ossio.lintian-overrides). Control-flow protection: Debian 12's start files carry no
  # mark, so no program can (debian/rules).
  hardening-check --nofortify --nocfprotection "${programs[@]}"
  # What hardening-check cannot see in a program (fortify without checked calls, stack clash
  # protection in functions too small to probe), confirmed in how each file was compiled.
  local flags=(-O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  case "$(dpkg-architecture -qDEB_HOST_ARCH_CPU)" in
    amd64 | arm64 | i386 | ppc64el | s390x) flags+=(-fstack-clash-protection) ;;
  esac
  python3 - "$packages/$source_name-$upstream"/obj-*/compile_commands.json "${flags[@]}" <<'EOF'
import json, shlex, sys
commands = json.load(open(sys.argv[1]))
wanted = sys.argv[2:]
lacking = {}
for entry in commands:
    given = set(shlex.split(entry["command"]))
    missing = [flag for flag in wanted if flag not in given]
    if missing:
        lacking[entry["file"]] = missing
if not commands or lacking:
    sys.exit(f"compiled without {lacking or wanted}")
print(f"{len(commands)} files compiled with {' '.join(wanted)}")
EOF
}

# The mounts piuparts left in its chroots when it was stopped, taken away before the chroots.
clear_chroots() {
  local chroots="$1" mount
  [ -d "$chroots" ] || return 0
  findmnt -rn -o TARGET | awk -v under="$chroots/" 'index($0, under) == 1' | sort -r |
    while read -r mount; do umount -l "$mount" || true; done
  rm -rf --one-file-system "$chroots"
}

check_piuparts() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: piuparts makes a chroot, which needs root"
    return $skip
  fi
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  # The Debian sources apt uses for this release: the main one and its -updates, -security.
  local sources
  sources="$(apt-get indextargets --format '$(SITE) $(CODENAME) $(COMPONENT)' \
               'Identifier: Packages' 'Origin: Debian' "Architecture: $arch" |
             awk '{ key = $1 " " $2; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
                    components[key] = components[key] " " $3 }
                  END { for (i = 1; i <= n; i++) print order[i] components[order[i]] }')"
  local mirror extra=() site suite components
  while read -r site suite components; do
    if [ "$suite" = "$codename" ]; then
      mirror="$site $components"
    elif [ "${suite%%-*}" = "$codename" ]; then
      extra+=(--extra-repo "deb $site $suite $components")
    fi
  done <<<"$sources"
  if [ -z "${mirror:-}" ]; then
    echo "SKIP: apt has no Debian mirror for '$codename' to make a chroot from"
    return $skip
  fi
  local probe="$folder/piuparts-release"
  if ! /usr/lib/apt/apt-helper download-file "${mirror%% *}/dists/$codename/Release" "$probe" \
       >/dev/null 2>&1; then
    echo "SKIP: the mirror ${mirror%% *} cannot be reached, so no chroot can be made"
    return $skip
  fi
  rm -f "$probe"

  # debootstrap takes a minute; its result is kept for the next runs, which update it.
  local cache="$folder/piuparts-base" base_option
  local base="$cache/$codename-$arch.tar.gz" chroots="$folder/piuparts-chroots"
  mkdir -p "$cache"
  if [ -s "$base" ]; then
    base_option=(--basetgz "$base")
  else
    rm -f "$base.part"
    base_option=(--save "$base.part")
  fi
  clear_chroots "$chroots"
  mkdir -p "$chroots"
  local status=0
  timeout --kill-after=30 1200 piuparts --distribution "$codename" --mirror "$mirror" \
    "${extra[@]}" "${base_option[@]}" --tmpdir "$chroots" "$deb" || status=$?
  clear_chroots "$chroots"
  if [ -s "$base.part" ] && [ "$status" -eq 0 ]; then mv "$base.part" "$base"; fi
  [ "$status" -ne 124 ] || echo "piuparts did not end within 20 minutes"
  return "$status"
}

check_reprotest() {
  local work="$folder/reprotest"
  rm -rf "$work"
  # The first build is the control: its .deb files beside an empty source-root folder, as
  # reprotest keeps the artifacts of a build of its own.
  mkdir -p "$work/control/source-root" "$work/tmp"
  cp "$deb" "$dbgsym" "$work/control/"
  dpkg-source --no-check -x "$dsc" "$work/source" >/dev/null
  # Not varied: the user (reprotest needs spare accounts it may switch to) and the order in
  # which folders list their files (that needs disorderfs, a FUSE file system; the build names
  # every file it reads). The host name needs root.
  local vary=(-user_group -fileordering locales.locale=ja_JP.UTF-8)
  [ "$(id -u)" -eq 0 ] || vary+=(-domain_host)
  local IFS=,
  TMPDIR="$work/tmp" reprotest --control-build "$work/control" --vary="${vary[*]}" \
    "$work/source" -- null
}

names=(lintian hardening piuparts reprotest)
pids=()
for name in "${names[@]}"; do
  ("check_$name") >"$folder/$name.log" 2>&1 &
  pids+=($!)
done
passed=0 failed=0 skipped=0
for i in "${!names[@]}"; do
  name="${names[$i]}"
  log="$folder/$name.log"
  status=0
  wait "${pids[$i]}" || status=$?
  case "$name" in lintian | hardening) cat "$log" ;; esac
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    case "$name" in
      piuparts) grep -E "INFO: (PASS|Installation of)" "$log" || true ;;
      reprotest) sed -n '/^No differences/,/^However/p' "$log" | grep -v '^However' ;;
    esac
    echo "PASS $name"
  elif [ "$status" -eq "$skip" ]; then
    skipped=$((skipped + 1))
    echo "SKIP $name: $(tail -n 1 "$log" | sed 's/^SKIP: //')"
  else
    failed=$((failed + 1))
    case "$name" in
      piuparts) tail -n 80 "$log" ;;
      # diffoscope's account of what differs, or the end of a build that failed.
      reprotest) if grep -q "^--- .*/control$" "$log"; then
                   sed -n '\,^--- .*/control$,,$p' "$log" | head -n 150
                 else
                   tail -n 60 "$log"
                 fi ;;
    esac
    echo "FAIL $name (log: $log)"
  fi
done
echo "Debian packages: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
