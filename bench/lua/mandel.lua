-- mandel: escape counts of a 200 x 200 grid, at most 1000 iterations each.
local MAXIT = 1000

local total = 0
for py = 0, 199 do
  local ci = (py - 100) / 100
  for px = 0, 199 do
    local cr = (px - 160) / 80
    local zr, zi, zr2, zi2 = 0.0, 0.0, 0.0, 0.0
    local it = 0
    while it < MAXIT and zr2 + zi2 <= 4 do
      zi = 2 * zr * zi + ci
      zr = zr2 - zi2 + cr
      zr2 = zr * zr
      zi2 = zi * zi
      it = it + 1
    end
    total = total + it
  end
end
print("mandel " .. total)
