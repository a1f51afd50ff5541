rem strings: build a 200,000-character string by appending one character at a
rem time, then take 100,000 substrings of it.
s$ = ""
for i = 1 to 200000
   s$ = s$ + chr$(65 + i - int(i / 26) * 26)
next i
l = len(s$)
c = 0
for i = 1 to 100000
   p = (i * 7) mod 199990 + 1
   t$ = mid$(s$, p, 10)
   u$ = left$(t$, 4)
   c = c + asc(u$) + asc(mid$(u$, 3, 1)) + len(t$)
next i
print "strings"; l; c
system
