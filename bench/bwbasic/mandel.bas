rem mandel: escape counts of a 200 x 200 grid, at most 1000 iterations each.
maxit = 1000
total = 0
for py = 0 to 199
   ci = (py - 100) / 100
   for px = 0 to 199
      cr = (px - 160) / 80
      zr = 0
      zi = 0
      zr2 = 0
      zi2 = 0
      it = 0
      while it < maxit and zr2 + zi2 <= 4
         zi = 2 * zr * zi + ci
         zr = zr2 - zi2 + cr
         zr2 = zr * zr
         zi2 = zi * zi
         it = it + 1
      wend
      total = total + it
   next px
next py
print "mandel"; total
system
