# Plot of the level report (gnuplot); written by quillon-author report.
set terminal pngcairo size 1400,700
set output 'authoring/report.png'
set multiplot layout 1,2
set title 'Best move count per level'
set xlabel 'level'
set ylabel 'moves'
set key left top
plot for [i=0:4] 'authoring/report.dat' index i using 1:2 with points pt 7 ps 0.5 title word('Entrance Easy Medium Hard Extreme', i+1)
set title 'Difficulty (box changes + pushes/100) per level'
set ylabel 'difficulty'
plot for [i=0:4] 'authoring/report.dat' index i using 1:5 with points pt 7 ps 0.5 title word('Entrance Easy Medium Hard Extreme', i+1)
unset multiplot
