// Process-wide tables of the ambisonic conventions, filled once by InitEncode and only read
// afterwards (from any thread). Every use of the harmonics or of these tables needs InitEncode
// to have run; the low interface calls it when it creates a mixer.
//
// Per-order tables are indexed by order n = 0 .. 12; per-channel tables by channel index
// 0 .. 168. ACN and SID both keep order n at indexes n^2 .. n^2 + 2n.
#ifndef TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_TABLES_H_
#define TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_TABLES_H_

namespace tessaro {

constexpr int kMaxAmbisonicOrder = 12;
constexpr int kMaxAmbisonicChannels = (kMaxAmbisonicOrder + 1) * (kMaxAmbisonicOrder + 1);
constexpr int kFuMaChannelCount = 16;
constexpr int kMaxRE3DTableSize = 30;
// Order n uses n entries from index n (n - 1) / 2, for n = 1 .. 12.
constexpr int kNearFieldRootCount = kMaxAmbisonicOrder * (kMaxAmbisonicOrder + 1) / 2;

// sqrt(n!) for n = 0 .. 24.
extern double sqrt_facto[2 * kMaxAmbisonicOrder + 1];
// Factor per order from SN3D to each convention.
extern double gSN3D_to_SN3D[kMaxAmbisonicOrder + 1];
extern double gSN3D_to_N3D[kMaxAmbisonicOrder + 1];
extern double gSN3D_to_N2D[kMaxAmbisonicOrder + 1];
extern double gSN3D_to_SN2D[kMaxAmbisonicOrder + 1];
// Order of channel index i.
extern int gChannelIndex[kMaxAmbisonicChannels];
// SID index of the component with ACN index i.
extern int gACNIndexToSID[kMaxAmbisonicChannels];
// For FuMa channel f < 16 (W X Y Z R S T U V K L M N O P Q) its SID index; 0 from 16 on.
extern int gFuMaIndexToSID[kMaxAmbisonicChannels];
// For FuMa channel f < 16 the factor that turns it into N3D; 1 from 16 on. A FuMa stream enters
// the internal stream as internal[gFuMaIndexToSID[f]] += gFuMa_to_N3D[f] * fuma[f]; the output
// side divides by the same factor.
extern float gFuMa_to_N3D[kMaxAmbisonicChannels];
// Entry k: the largest root of the Legendre polynomial of degree k + 2. Order N's max-rE weights
// use entry N - 1.
extern double tab_maxrE3D[kMaxRE3DTableSize];
// Roots q of the reverse Bessel polynomial of each order n = 1 .. 12, from index n (n - 1) / 2:
// floor(n / 2) pairs (2 Re q, 2 |q|) of complex roots, then for odd n the real root as 2 q.
extern double tab_NFroots_ReAbs[kNearFieldRootCount];

// Fills the tables once per process; later and concurrent calls wait for the first and change
// nothing.
void InitEncode();

// The per-order factor table of an EncodingConventionSpec value; values above 3 (and below 0)
// give the SN3D table (all 1).
const double* GetConventionFactorTable(int convention);

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_AMBISONICS_AMBISONIC_TABLES_H_
