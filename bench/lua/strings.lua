-- strings: build a 200,000-character string by appending one character at a
-- time, then take 100,000 substrings of it.
local s = ""
for i = 1, 200000 do
  s = s .. string.char(65 + i % 26)
end
local L = #s

local c = 0
for i = 1, 100000 do
  local p = (i * 7) % 199990 + 1
  local t = string.sub(s, p, p + 9)
  local u = string.sub(t, 1, 4)
  c = c + string.byte(u) + string.byte(string.sub(u, 3, 3)) + #t
end
print("strings " .. L .. " " .. c)
