# The peer of a printed djichart chart: gnuplot's Epson 24-pin terminal (epson_180dpi)
# printing the same bars as the daily chart of the whole sample history at 30 lines per inch,
# one sheet of 286 bars after another, high-low bars with the close on a logarithmic scale.
#   gnuplot -e "bars='BARS'; sheets=N; out='OUTPUT'" bench/peer.gp
# BARS: date, high, low, close a line (bench/whole-process writes it from the sample).
set terminal epson_180dpi
set output out
set logscale y
unset key
do for [s = 0:sheets - 1] {
    plot bars every ::s*286::s*286+285 using 0:4:3:2:4 with financebars
}
