#pragma once

#include <QtGlobal>
#include <cmath>

namespace report
{

// Pages are laid out in hundredths of a millimetre: whole numbers, fine enough for print
// (0.01 mm is far below a printer dot) and small enough for 16 bits over any paper size.
constexpr int kUnitsPerMm = 100;
constexpr double kMmPerPoint = 25.4 / 72.0;

inline int toUnits(double mm)
{
    return static_cast<int>(std::lround(mm * kUnitsPerMm));
}
inline double toMm(int units)
{
    return static_cast<double>(units) / kUnitsPerMm;
}
inline double pointsToUnits(double points)
{
    return points * kMmPerPoint * kUnitsPerMm;
}

} // namespace report
