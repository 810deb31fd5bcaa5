#!/usr/bin/env bash
# Encrypts and decrypts one file with the engine, age (recipient mode, X25519)
# and gpg (symmetric AES256, no compression), copies it with cp as the I/O
# floor, and prints our CPU time against age's, our wall time against cp's and
# our peak memory.
#   bench/engine/run.sh <build dir> [size in MiB, default 1024]
# BENCH_DIR picks the folder to work in (default $TMPDIR, else /tmp): a disk
# folder measures I/O, /dev/shm measures the processing alone.
# The engine's runs are durable (fsync before rename); the others are not, so
# cp is shown both plain and followed by a sync of its output.
set -euo pipefail
build=${1:?usage: run.sh <build dir> [size in MiB]}
size_mib=${2:-1024}
bench=$build/bench/engine_bench
[ -x "$bench" ] || { echo "build the engine_bench target first" >&2; exit 1; }
for tool in age age-keygen gpg /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/selvane-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
plain=$work/plain.bin
echo "input: $size_mib MiB of random data in $work"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$plain"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a + b }'; }

# measure <name> <command...>: runs the command BENCH_REPEAT times (default 2)
# and keeps the fastest run's wall seconds, CPU seconds and peak RSS (KiB), which
# damps the noise of a shared machine; each run overwrites the last one's output.
repeat=${BENCH_REPEAT:-2}
declare -A wall cpu rss
measure() {
  local name=$1
  shift
  local out=$work/time.$name best=
  for ((run = 0; run < repeat; run++)); do
    sync
    /usr/bin/time -f '%e %U %S %M' -o "$out" "$@" >/dev/null
    read -r w u s m <"$out"
    if [ -z "$best" ] || awk -v a="$w" -v b="${wall[$name]}" 'BEGIN { exit !(a < b) }'; then
      wall[$name]=$w
      cpu[$name]=$(sum "$u" "$s")
      rss[$name]=$m
      best=1
    fi
  done
  printf '  %-16s wall %7.2f s  cpu %7.2f s  peak %8d KiB\n' "$name" "${wall[$name]}" "${cpu[$name]}" "${rss[$name]}"
}
drop() { rm -f "$@"; sync; }

age-keygen -o "$work/age.key" 2>/dev/null
recipient=$(age-keygen -y "$work/age.key")
gpghome=$work/gnupg
mkdir -m 700 "$gpghome"
gpg_args=(--homedir "$gpghome" --batch --yes --pinentry-mode loopback --passphrase bench-passphrase)
cat "$plain" >/dev/null  # warm the page cache for everyone alike

measure cp cp "$plain" "$work/copy.bin"
drop "$work/copy.bin"
measure cp+sync sh -c 'cp "$1" "$2" && sync "$2"' sh "$plain" "$work/copy.bin"
drop "$work/copy.bin"

measure selvane-enc "$bench" encrypt "$plain" "$work/s.qrn" 1a2b3c4d
measure selvane-dec "$bench" decrypt "$work/s.qrn" "$work/s.out" 1a2b3c4d
cmp -s "$plain" "$work/s.out" || { echo "engine round trip differs" >&2; exit 1; }
drop "$work/s.qrn" "$work/s.out"

measure age-enc age -r "$recipient" -o "$work/a.age" "$plain"
measure age-dec age -d -i "$work/age.key" -o "$work/a.out" "$work/a.age"
cmp -s "$plain" "$work/a.out" || { echo "age round trip differs" >&2; exit 1; }
drop "$work/a.age" "$work/a.out"

repeat=1
measure gpg-enc gpg "${gpg_args[@]}" --symmetric --cipher-algo AES256 --compress-algo none -o "$work/g.gpg" "$plain"
measure gpg-dec gpg "${gpg_args[@]}" -o "$work/g.out" -d "$work/g.gpg"
drop "$work/g.gpg" "$work/g.out"

# Password mode: one scrypt run sets the peak memory.
measure selvane-pw-enc "$bench" encrypt "$plain" "$work/p.qrn" 1a2b3c4d bench-passphrase
drop "$work/p.qrn"

ours_cpu=$(sum "${cpu[selvane-enc]}" "${cpu[selvane-dec]}")
age_cpu=$(sum "${cpu[age-enc]}" "${cpu[age-dec]}")
gpg_cpu=$(sum "${cpu[gpg-enc]}" "${cpu[gpg-dec]}")
peak=${rss[selvane-enc]}
[ "${rss[selvane-dec]}" -gt "$peak" ] && peak=${rss[selvane-dec]}
echo
echo "ratios ($size_mib MiB):"
echo "  cpu  selvane / age          $(ratio "$ours_cpu" "$age_cpu")   (target <= 0.5)"
echo "  cpu  selvane / gpg          $(ratio "$ours_cpu" "$gpg_cpu")"
echo "  wall encrypt / cp           $(ratio "${wall[selvane-enc]}" "${wall[cp]}")   (target <= 1.4)"
echo "  wall decrypt / cp           $(ratio "${wall[selvane-dec]}" "${wall[cp]}")   (target <= 1.4)"
echo "  wall encrypt / cp+sync      $(ratio "${wall[selvane-enc]}" "${wall[cp+sync]}")"
echo "  wall decrypt / cp+sync      $(ratio "${wall[selvane-dec]}" "${wall[cp+sync]}")"
echo "  peak memory (ids)           $((peak / 1024)) MiB   (target <= 32)"
echo "  peak memory (password)      $((rss[selvane-pw-enc] / 1024)) MiB"
