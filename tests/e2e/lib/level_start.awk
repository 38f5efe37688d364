# Reads the notes that speaker_notes.awk prints. Finds the level-start sequence whole (f, f - 50,
# f - 100 for f = 300 to 700, every note 100 to 116 ms) and, with `spawn` set, a 600 Hz spawn
# tone after it. Exits 0 when found, 1 when not.
BEGIN {
  for (f = 300; f <= 700; f += 50) { want[++total] = f; want[++total] = f - 50; want[++total] = f - 100 }
}
$1 != "note" { next }
{ hz[++count] = $2; ms[count] = $3 }
END {
  for (start = 1; start + total - 1 <= count; start++) {
    ok = 1
    for (i = 1; i <= total && ok; i++) {
      h = hz[start + i - 1]; m = ms[start + i - 1]
      if (h < want[i] * 0.99 || h > want[i] * 1.01 || m < 100 || m > 116) ok = 0
    }
    if (!ok) continue
    if (!spawn) exit 0
    for (i = start + total; i <= count; i++) if (hz[i] > 594 && hz[i] < 606) exit 0
    exit 1
  }
  exit 1
}
