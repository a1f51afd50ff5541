-- sort: insertion sort of 3,000 pseudo-random integers behind a sentinel.
local N = 3000

local a = {}
a[0] = -1
local st = 12345
for i = 1, N do
  st = (st * 134775813 + 1) % 4294967296
  a[i] = st // 65536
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
  c = c % 1000003
end
local bad = 0
for i = 1, N - 1 do
  if a[i] > a[i + 1] then
    bad = bad + 1
  end
end
print("sort " .. c .. " " .. a[1] .. " " .. a[N] .. " " .. bad)
