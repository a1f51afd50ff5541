rem sieve: four passes of the sieve of Eratosthenes up to 2,000,000.
n = 2000000
dim f(n)
total = 0
for pass = 1 to 4
   gosub SievePass
   total = total + count
next pass
print "sieve"; total
system

rem One pass over f(): mark, strike out the multiples, count into count.
SievePass:
   for i = 2 to n
      f(i) = 1
   next i
   i = 2
   while i * i <= n
      if f(i) = 1 then
         for j = i * i to n step i
            f(j) = 0
         next j
      end if
      i = i + 1
   wend
   count = 0
   for i = 2 to n
      if f(i) = 1 then count = count + 1
   next i
   return
