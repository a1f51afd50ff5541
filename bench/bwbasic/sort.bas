rem sort: insertion sort of 3,000 pseudo-random integers behind a sentinel.
n = 3000
dim a(n)
a(0) = -1

rem LCG st = (st * 134775813 + 1) mod 2^32, with the product split
rem (134775813 = 2056 * 65536 + 33797) so every step is exact in doubles.
st = 12345
for i = 1 to n
   h = st * 2056
   h = h - int(h / 65536) * 65536
   st = st * 33797 + h * 65536 + 1
   st = st - int(st / 4294967296) * 4294967296
   a(i) = int(st / 65536)
next i

for i = 2 to n
   v = a(i)
   j = i - 1
   while a(j) > v
      a(j + 1) = a(j)
      j = j - 1
   wend
   a(j + 1) = v
next i

c = 0
for i = 1 to n
   c = c + a(i) * i
   c = c - int(c / 1000003) * 1000003
next i
bad = 0
for i = 1 to n - 1
   if a(i) > a(i + 1) then bad = bad + 1
next i
print "sort"; c; a(1); a(n); bad
system
