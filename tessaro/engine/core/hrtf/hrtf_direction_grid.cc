// The descriptor's side of the direction grids: it counts and places its speaker tags into the
// grids that HrtfDescriptorIndexer allocates, and measures angular distances to them.
#include <cmath>
#include <cstring>

#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_tag_fields.h"
#include "hrtf/hrtf_u32_set.h"
#include "hx_memory.h"

namespace tessaro::hrtf {
namespace {

// Bounds a cell coordinate before it becomes an integer, so that directions far outside a grid
// neither overflow nor leave the table after the modulo.
constexpr float kCoordinateBound = 1.0e9f;

// False means the value has no cell: a NaN or infinite angle, the NaN minimum of a grid that has
// met no speaker, or a zero width makes the quotient non-finite. `index` is then left as it was,
// so the result must be tested first.
bool CellCoordinate(float value, float minimum, float width, int64_t& index) {
  const float coordinate = (value - minimum) / width;
  if (!std::isfinite(coordinate)) return false;
  index =
      static_cast<int64_t>(std::fmax(-kCoordinateBound, std::fmin(kCoordinateBound, coordinate)));
  return true;
}

// The C++ remainder takes the sign of the dividend, so a negative index needs `count` added back:
// with 8 cells, -1 % 8 is -1 and becomes 7. `count` must be positive, which CellIndex checks
// before calling.
int64_t Wrap(int64_t index, int count) {
  const int64_t wrapped = index % count;
  return wrapped < 0 ? wrapped + count : wrapped;
}

template <typename T>
int IndexOf(const T* values, int count, T value) {
  for (int i = 0; i < count; ++i) {
    if (values[i] == value) return i;
  }
  return -1;
}

// Rates compare as values, except that every NaN is one rate.
int IndexOfRate(const float* rates, int count, float rate) {
  for (int i = 0; i < count; ++i) {
    if (rates[i] == rate || (std::isnan(rates[i]) && std::isnan(rate))) return i;
  }
  return -1;
}

}  // namespace

int HrtfReadOnlyDescriptor::CellIndex(int azimuthCells, int64_t azimuthIndex, int elevationCells,
                                      int64_t elevationIndex) {
  if (azimuthCells <= 0 || elevationCells <= 0) return -1;
  // With 8 azimuth and 4 elevation cells, indices -1 and 5 wrap to 7 and 1 and give 7 + 8 * 1 =
  // 15. The product is taken in 64 bits, but the grid's cell total must still fit an int.
  return static_cast<int>(Wrap(azimuthIndex, azimuthCells) +
                          static_cast<int64_t>(azimuthCells) *
                              Wrap(elevationIndex, elevationCells));
}

// Counting and assigning both place a speaker through this mapping, so a tag lands in the same
// cell in both passes as long as the table's minima, widths and cell counts stay unchanged in
// between. Returns -1 when either angle has no coordinate.
int HrtfReadOnlyDescriptor::CellIndex(const BINAURAL_DIRECT_LOOKUP_TABLE& table, float azimuth,
                                      float elevation) {
  int64_t ia = 0, ie = 0;
  if (!CellCoordinate(azimuth, table.azimuthMinimum, table.azimuthWidth, ia) ||
      !CellCoordinate(elevation, table.elevationMinimum, table.elevationWidth, ie)) {
    return -1;
  }
  return CellIndex(table.azimuthCells, ia, table.elevationCells, ie);
}

// Distinctness goes through hash sets, so that a set with many ids or rates costs one pass and not
// a search per speaker; without memory for them, the arrays are searched instead.
void HrtfReadOnlyDescriptor::CountBinauralDirectContainersAndSamplingRates(
    uint32_t* containers, int containerCapacity, int& containerCount, float* rates,
    int rateCapacity, int& rateCount, bool& containersOverflow, bool& ratesOverflow) const {
  containerCount = rateCount = 0;
  containersOverflow = ratesOverflow = false;
  U32Set seenContainers, seenRates;
  bool useSets = true;
  for (int i = 0; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (TagId(tag) != TAG_ID_BINAURAL_DIRECT_SPEAKER) continue;
    const uint32_t container = TagContainerId(tag);
    const float rate = tag_fields::Read<float>(tag, tag_fields::kSpeakerRate);
    bool newContainer = false, newRate = false;
    if (useSets) {
      // The rate is keyed by its bit pattern. NaNs can differ in their bits, so they are first
      // replaced by one NaN; otherwise two patterns would count as two rates.
      uint32_t rateBits = 0;
      const float canonical = std::isnan(rate) ? std::nanf("") : rate;
      std::memcpy(&rateBits, &canonical, sizeof(rateBits));
      useSets =
          seenContainers.Insert(container, newContainer) && seenRates.Insert(rateBits, newRate);
    }
    // After a failed insertion useSets stays false for the remaining tags. Both flags are
    // recomputed here, because the container's insertion may have succeeded before the rate's
    // failed.
    if (!useSets) {
      newContainer = IndexOf(containers, containerCount, container) < 0;
      newRate = IndexOfRate(rates, rateCount, rate) < 0;
    }
    if (newContainer) {
      if (containerCount < containerCapacity) {
        containers[containerCount++] = container;
      } else {
        // A value that does not fit is dropped and flagged, so the lists are incomplete and the
        // caller must retry with larger arrays.
        containersOverflow = true;
      }
    }
    if (newRate) {
      if (rateCount < rateCapacity) {
        rates[rateCount++] = rate;
      } else {
        ratesOverflow = true;
      }
    }
  }
}

// Capacities double on overflow (rather than growing by one), so that a set with many distinct
// ids or rates costs a logarithmic number of passes.
int HrtfReadOnlyDescriptor::CountBinauralDirectContainersAndSamplingRates(uint32_t*& containers,
                                                                          int& containerCount,
                                                                          float*& rates,
                                                                          int& rateCount) const {
  containers = nullptr;
  rates = nullptr;
  containerCount = rateCount = 0;
  // A set without speakers is a success with null arrays and zero counts, so callers must not take
  // null for a failure.
  if (speakerCount_ == 0 && !HasTagId(TAG_ID_BINAURAL_DIRECT_SPEAKER)) return HRTF_RESULT_OK;
  int containerCapacity = 1, rateCapacity = 1;
  for (;;) {
    uint32_t* c = static_cast<uint32_t*>(hx_malloc(sizeof(uint32_t) * containerCapacity));
    float* r = static_cast<float*>(hx_malloc(sizeof(float) * rateCapacity));
    if (!c || !r) {
      hx_free(c);
      hx_free(r);
      return HRTF_RESULT_OUT_OF_MEMORY;
    }
    bool containersOverflow = false, ratesOverflow = false;
    CountBinauralDirectContainersAndSamplingRates(c, containerCapacity, containerCount, r,
                                                  rateCapacity, rateCount, containersOverflow,
                                                  ratesOverflow);
    // The caller now owns both arrays and releases them with hx_free. Three containers at one rate
    // take three passes: container capacities 1 and 2 overflow, 4 holds them, and the rate
    // capacity stays 1.
    if (!containersOverflow && !ratesOverflow) {
      containers = c;
      rates = r;
      return HRTF_RESULT_OK;
    }
    hx_free(c);
    hx_free(r);
    if (containersOverflow) containerCapacity *= 2;
    if (ratesOverflow) rateCapacity *= 2;
  }
}

// One pass over the tags serves all the grids, and a wildcard container or rate lets one speaker
// count in several. Results are added to what the tables already hold, so they must arrive with
// speakerCount at 0 and the four bounds at NaN.
void HrtfReadOnlyDescriptor::CountLookupTableSpeakers(BINAURAL_DIRECT_LOOKUP_TABLE* tables,
                                                      int count) const {
  for (int i = 0; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (TagId(tag) != TAG_ID_BINAURAL_DIRECT_SPEAKER) continue;
    float azimuth, elevation;
    SpeakerDirection(tag, azimuth, elevation);
    for (int t = 0; t < count; ++t) {
      BINAURAL_DIRECT_LOOKUP_TABLE& table = tables[t];
      if (!SpeakerMatches(tag, table.containerId, table.samplingRate)) continue;
      ++table.speakerCount;
      // NaN marks a bound without a value yet. It needs its own test because a comparison with NaN
      // is false, so the first speaker would otherwise not set the bound.
      if (std::isnan(table.azimuthMinimum) || azimuth < table.azimuthMinimum) {
        table.azimuthMinimum = azimuth;
      }
      if (std::isnan(table.azimuthMaximum) || azimuth > table.azimuthMaximum) {
        table.azimuthMaximum = azimuth;
      }
      if (std::isnan(table.elevationMinimum) || elevation < table.elevationMinimum) {
        table.elevationMinimum = elevation;
      }
      if (std::isnan(table.elevationMaximum) || elevation > table.elevationMaximum) {
        table.elevationMaximum = elevation;
      }
    }
  }
}

// `cells` must hold azimuthCells * elevationCells entries. The member lists are not touched, so
// this can run before they are allocated and supply their sizes. A speaker with a non-finite
// direction has no cell and is not counted.
void HrtfReadOnlyDescriptor::CountSpeakersInCell(const BINAURAL_DIRECT_LOOKUP_TABLE& table,
                                                 SPEAKER_CELL* cells, int& minimum,
                                                 int& maximum) const {
  const int cellCount = table.azimuthCells * table.elevationCells;
  for (int c = 0; c < cellCount; ++c) cells[c].count = 0;
  for (int i = 0; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (!SpeakerMatches(tag, table.containerId, table.samplingRate)) continue;
    float azimuth, elevation;
    SpeakerDirection(tag, azimuth, elevation);
    const int cell = CellIndex(table, azimuth, elevation);
    if (cell >= 0) ++cells[cell].count;
  }
  minimum = maximum = cellCount > 0 ? cells[0].count : 0;
  for (int c = 1; c < cellCount; ++c) {
    if (cells[c].count < minimum) minimum = cells[c].count;
    if (cells[c].count > maximum) maximum = cells[c].count;
  }
}

// Runs after CountSpeakersInCell, once each member list has room for its cell's count. The value
// stored is the tag's position in tags_, which is what the index overload of UpdateSpeakerDistance
// takes.
void HrtfReadOnlyDescriptor::AssignSpeakersToCells(const BINAURAL_DIRECT_LOOKUP_TABLE& table,
                                                   SPEAKER_CELL* cells, int* fillCounters,
                                                   int count) const {
  for (int c = 0; c < count; ++c) fillCounters[c] = 0;
  for (int i = 0; i < tagCount_; ++i) {
    const HRTF_TAG* tag = tags_[i];
    if (!SpeakerMatches(tag, table.containerId, table.samplingRate)) continue;
    float azimuth, elevation;
    SpeakerDirection(tag, azimuth, elevation);
    const int cell = CellIndex(table, azimuth, elevation);
    // The count bounds the writes, so a count that is too low drops speakers instead of running
    // past the member list.
    if (cell < 0 || cell >= count || fillCounters[cell] >= cells[cell].count) continue;
    cells[cell].members[fillCounters[cell]++] = i;
  }
}

// Searches the matching speakers without a grid. `best` and `bestMeasure` carry over from earlier
// calls; with `best` at -1 the measure needs no starting value.
void HrtfReadOnlyDescriptor::UpdateSpeakerDistances(uint32_t container, float rate, int& best,
                                                    float& bestMeasure, float azimuth,
                                                    float elevation) const {
  for (int i = 0; i < tagCount_; ++i) {
    if (!SpeakerMatches(tags_[i], container, rate)) continue;
    UpdateSpeakerDistance(tags_[i], i, best, bestMeasure, azimuth, elevation);
  }
}

void HrtfReadOnlyDescriptor::UpdateSpeakerDistance(int tagIndex, int& best, float& bestMeasure,
                                                   float azimuth, float elevation) const {
  if (tagIndex < 0 || tagIndex >= tagCount_) return;
  UpdateSpeakerDistance(tags_[tagIndex], tagIndex, best, bestMeasure, azimuth, elevation);
}

void HrtfReadOnlyDescriptor::UpdateSpeakerDistance(const HRTF_TAG* tag, int tagIndex, int& best,
                                                   float& bestMeasure, float azimuth,
                                                   float elevation) const {
  float speakerAzimuth, speakerElevation;
  SpeakerDirection(tag, speakerAzimuth, speakerElevation);
  const float da = AbsDiffMod2PI(azimuth, speakerAzimuth);
  const float de = AbsDiffMod2PI(elevation, speakerElevation);
  // The square root is left out because only the order of measures matters. Azimuths 0.1 and 6.2
  // differ by about 0.183 after wrapping, which at equal elevation gives about 0.034.
  const float measure = da * da + de * de;
  // The strict comparison keeps the earlier speaker on a tie, so the visiting order decides
  // between equal distances.
  if (best < 0 || measure < bestMeasure) {
    best = tagIndex;
    bestMeasure = measure;
  }
}

void HrtfReadOnlyDescriptor::SetBinauralDirectLookupTableResolution(float radians) {
  if (radians > 0 && std::isfinite(radians)) lookupResolution_ = radians;
}

}  // namespace tessaro::hrtf
