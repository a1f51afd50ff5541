-- arraysort: the built-in sort on 200,000 pseudo-random integers. LuaJIT's
-- numbers are doubles only, so the generator's product is split
-- (134775813 = 2056 * 65536 + 33797) to keep every intermediate exact.
local floor = math.floor
local N = 200000

local a = {}
local st = 12345
for i = 1, N do
  local h = st * 2056
  h = h - floor(h / 65536) * 65536
  st = st * 33797 + h * 65536 + 1
  st = st - floor(st / 4294967296) * 4294967296
  a[i] = floor(st / 65536)
end

table.sort(a)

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
print("arraysort " .. c .. " " .. a[1] .. " " .. a[N] .. " " .. bad)
