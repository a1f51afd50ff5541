-- sieve: four passes of the sieve of Eratosthenes up to 2,000,000.
local N = 2000000

local function sieve_pass(f)
  for i = 2, N do
    f[i] = 1
  end
  local i = 2
  while i * i <= N do
    if f[i] == 1 then
      for j = i * i, N, i do
        f[j] = 0
      end
    end
    i = i + 1
  end
  local count = 0
  for k = 2, N do
    if f[k] == 1 then
      count = count + 1
    end
  end
  return count
end

local f = {}
local sum = 0
for _ = 1, 4 do
  sum = sum + sieve_pass(f)
end
print("sieve " .. sum)
