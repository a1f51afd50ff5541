-- sort: insertion sort of 3,000 pseudo-random integers behind a sentinel.
-- LuaJIT's numbers are doubles only, so the generator's product is split
-- (134775813 = 2056 * 65536 + 33797) to keep every intermediate exact.
local floor = math.floor
local N = 3000

local a = {}
a[0] = -1
local st = 12345
for i = 1, N do
  local h = st * 2056
  h = h - floor(h / 65536) * 65536
  st = st * 33797 + h * 65536 + 1
  st = st - floor(st / 4294967296) * 4294967296
  a[i] = floor(st / 65536)
end

for i = 2, N do
  local v = a[i]
  local j = i - 1
  while a[j] > v do
    a[j + 1] = a[j]
    j = j - 1
  end
  a[j + 1] = v
end

local c = 0
for i = 1, N do
  c = c + a[i] * i
  c = c - floor(c / 1000003) * 1000003
end
local bad = 0
for i = 1, N - 1 do
  if a[i] > a[i + 1] then
    bad = bad + 1
  end
end
print("sort " .. c .. " " .. a[1] .. " " .. a[N] .. " " .. bad)
