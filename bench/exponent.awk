# bench/exponent.awk: the growth exponent of "size seconds size seconds ..." pairs on one line:
# the slope of log(seconds) over log(size) by least squares (1 is linear, 2 quadratic).
{
  for (i = 1; i < NF; i += 2) {
    x = log($i); y = log($(i + 1)); n++
    sx += x; sy += y; sxx += x * x; sxy += x * y
  }
}
END { if (n > 1) printf "%.2f", (n * sxy - sx * sy) / (n * sxx - sx * sx) }
