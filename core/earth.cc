/*
 * Holds the table of metres per degree of longitude and the sphere helpers declared in the header.
 * The interpolation reads two neighbouring table entries, the haversine works in radians on
 * kEarthRadiusKm, and the two longitude helpers move a value by whole turns of 360 degrees.
 */
#include "core/earth.h"

#include <algorithm>

namespace tracks {

// Entry i is the scale at latitude i. Entry 90 is 0, so the interpolation at 89.x can read i + 1
// without leaving the table.
const double longitude_scale[91] = {
    111195.48514992,
    111178.54953894,
    111127.74786477,
    111043.09560207,
    110924.61853676,
    110772.35275809,
    110586.34464769,
    110366.65086544,
    110113.33833219,
    109826.48420940,
    109506.17587559,
    109152.51089981,
    108765.59701183,
    108345.55206935,
    107892.50402215,
    107406.59087305,
    106887.96063590,
    106336.77129048,
    105753.19073443,
    105137.39673203,
    104489.57686009,
    103809.92845082,
    103098.65853173,
    102355.98376250,
    101582.13036907,
    100777.33407469,
    99941.84002809,
    99075.90272887,
    98179.78594990,
    97253.76265705,
    96298.11492597,
    95313.13385622,
    94299.11948258,
    93256.38068365,
    92185.23508777,
    91086.00897626,
    89959.03718405,
    88804.66299766,
    87623.23805065,
    86415.12221651,
    85180.68349901,
    83920.29792016,
    82634.34940561,
    81323.22966773,
    79987.33808630,
    78627.08158684,
    77242.87451664,
    75835.13851860,
    74404.30240273,
    72950.80201558,
    71475.08010745,
    69977.58619752,
    68458.77643695,
    66919.11346990,
    65359.06629263,
    63779.11011062,
    62179.72619382,
    60561.40173008,
    58924.62967670,
    57269.90861030,
    55597.74257496,
    53908.64092864,
    52203.11818807,
    50481.69387199,
    48744.89234294,
    46993.24264747,
    45227.27835506,
    43447.53739554,
    41654.56189524,
    39848.89801187,
    38031.09576814,
    36201.70888423,
    34361.29460909,
    32510.41355075,
    30649.62950551,
    28779.50928621,
    26900.62254959,
    25013.54162275,
    23118.84132882,
    21217.09881186,
    19308.89336107,
    17394.80623432,
    15475.42048107,
    13551.32076484,
    11623.09318502,
    9691.32509843,
    7756.60494033,
    5819.52204522,
    3880.66646732,
    1940.62880083,
    0.0,
};

double metres_per_degree_longitude(double latitude) {
  double a = std::fabs(latitude);
  // Turning away 90 and above keeps i + 1 within the 91 entries.
  if (!(a < 90.0)) return 0.0;  // also a latitude that is not a number
  // Linear interpolation: at 30.5, i is 30 and f is 0.5, so the result lies halfway between
  // entries 30 and 31.
  int i = static_cast<int>(a);
  double f = a - i;
  return longitude_scale[i] + (longitude_scale[i + 1] - longitude_scale[i]) * f;
}

double distance_km(double lat1, double lon1, double lat2, double lon2) {
  double phi1 = radians(lat1);
  double phi2 = radians(lat2);
  double half_dphi = (phi2 - phi1) / 2.0;
  double half_dlambda = radians(lon2 - lon1) / 2.0;
  double a = std::sin(half_dphi) * std::sin(half_dphi) +
             std::cos(phi1) * std::cos(phi2) * std::sin(half_dlambda) *
                 std::sin(half_dlambda);
  // Rounding can push a slightly outside 0..1, for example for nearly antipodal points, where sqrt
  // or asin would give NaN.
  a = std::min(1.0, std::max(0.0, a));
  return 2.0 * kEarthRadiusKm * std::asin(std::sqrt(a));
}

double normal_longitude(double longitude) {
  // fmod keeps the sign of its first argument, so a negative remainder is lifted by 360. For
  // example, -190 gives fmod(-10, 360) = -10, then 350, then 170. An input of 180 becomes -180.
  double l = std::fmod(longitude + 180.0, 360.0);
  if (l < 0) l += 360.0;
  return l - 180.0;
}

double unwound_longitude(double previous, double longitude) {
  // round picks the nearest whole number of turns. With previous 179 and longitude -179, round(358
  // / 360) is 1, so the result is 181.
  return longitude + 360.0 * std::round((previous - longitude) / 360.0);
}

}  // namespace tracks
