# The notes in a mono signed 16-bit recording, one sample a line (od -An -v -t d2 -w2), with
# `rate` set to its sample rate. A note is a run of equal half-waves between zero crossings
# (counted only once the signal passes +-1000, so edge ripple does not count); prints
# "note HZ MS START_MS" for every run of at least 8 half-waves, then "peak LARGEST_MAGNITUDE".
function endRun(   half) {
  if (count >= 8) {
    half = (last - first) / count
    printf "note %.1f %.1f %.1f\n", rate / (2 * half), (last - first + half) * 1000 / rate, (first - half) * 1000 / rate
  }
}
{
  s = $1
  if (s > peak) peak = s
  if (-s > peak) peak = -s
  if ((previous <= 0) != (s <= 0)) pending = n - 1 + previous / (previous - s)
  sideNow = s > 1000 ? 1 : (s < -1000 ? -1 : 0)
  if (sideNow != 0 && sideNow != side) {
    if (side != 0) {
      # A crossing: it either continues the run of equal half-waves or starts a new run.
      if (havePrevious) {
        if (count > 0 && (pending - last - (last - first) / count)^2 < 0.6^2) {
          count++
        } else {
          endRun()
          first = last
          count = 1
        }
      } else {
        first = pending
        count = 0
      }
      last = pending
      havePrevious = 1
    }
    side = sideNow
  }
  previous = s
  n++
}
END { endRun(); print "peak", peak + 0 }
