-- arraysort: the built-in sort on 200,000 pseudo-random integers.
local N = 200000

local a = {}
local st = 12345
for i = 1, N do
  st = (st * 134775813 + 1) % 4294967296
  a[i] = st // 65536
end

table.sort(a)

local c = 0
for i = 1, N do
  c = c + a[i] * i
  c = c % 1000003
end
local bad = 0
for i = 1, N - 1 do
  if a[i] > a[i + 1] then
    bad = bad + 1
  end
end
print("arraysort " .. c .. " " .. a[1] .. " " .. a[N] .. " " .. bad)
