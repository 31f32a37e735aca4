/*
 * Speeds up the choice of HRTF filters from a loaded descriptor: one set of HOA channel pointers,
 * and a pair of nearest direct speakers for a direction. Create builds everything up front:
 * pointer arrays sized for the highest HOA order, and one direction grid for each pairing of a
 * speaker container with a sampling rate. Later selections only read the grids and store pointers
 * into the descriptor's image, so descriptor and image must outlive the indexer's use. Selections
 * write shared members, including the cached pair of grids, so they must not overlap on one
 * indexer.
 */
#include "hrtf/hrtf_descriptor_indexer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "hrtf/hrtf_tag_fields.h"
#include "hx_memory.h"

namespace tessaro::hrtf {
namespace {

constexpr float kQuarterPi = 0.7853982f;

// Cells along one axis and their width: whole resolution steps while they are fewer than the
// speakers, else one cell per speaker over the span.
void AxisCells(float minimum, float maximum, int speakers, float resolution, int& cells,
               float& width) {
  // The speaker count caps the cells on an axis, so a fine resolution can't inflate the grid. With
  // a span of 2.0, a resolution of 0.7853982 and 10 speakers, steps is 2 and the axis gets 3 cells
  // of 0.7853982, which cover 2.356. A single speaker has a span of 0 and gets one cell.
  const float span = maximum - minimum;
  const float steps = std::trunc(span / resolution);
  if (steps < static_cast<float>(speakers)) {
    cells = static_cast<int>(steps) + 1;
    width = resolution;
  } else {
    cells = speakers;
    width = span / static_cast<float>(speakers + 1);
  }
}

bool CellCoordinate(float value, float minimum, float width, int64_t& index) {
  const float coordinate = (value - minimum) / width;
  if (!std::isfinite(coordinate)) return false;
  // Clamping before the cast keeps a huge but finite coordinate inside the range of int64_t, where
  // the conversion is defined, and leaves room for the one-cell steps added later. The cast
  // truncates towards zero, so -0.4 gives index 0, not -1.
  index = static_cast<int64_t>(std::fmax(-1.0e9f, std::fmin(1.0e9f, coordinate)));
  return true;
}

}  // namespace

// If the object itself can't be allocated, the pointer comes back null. If only its tables fail,
// the error is returned with a live indexer whose tables are freed, so the caller still has to
// pass it to Destroy.
int HrtfDescriptorIndexer::Create(HrtfDescriptorIndexer*& indexer,
                                  const HrtfReadOnlyDescriptor* descriptor) {
  void* memory = hx_malloc(sizeof(HrtfDescriptorIndexer));
  if (!memory) {
    indexer = nullptr;
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  indexer = new (memory) HrtfDescriptorIndexer(descriptor);
  const int result = indexer->AllocateInternalTables();
  if (result != HRTF_RESULT_OK) indexer->FreeInternalTables();
  return result;
}

void HrtfDescriptorIndexer::Destroy(HrtfDescriptorIndexer*& indexer) {
  if (!indexer) return;
  // The object was built by placement new in hx_malloc memory, so it needs an explicit destructor
  // call followed by hx_free; delete would not match the allocation.
  indexer->~HrtfDescriptorIndexer();
  hx_free(indexer);
  indexer = nullptr;
}

// Starts with null pointers and zero counts, so FreeInternalTables has a defined state to work on
// even when allocation stops early. A null descriptor is accepted: no grids are built and both
// selection methods return kResultInvalid. A speaker index of -1 means none is selected.
HrtfDescriptorIndexer::HrtfDescriptorIndexer(const HrtfReadOnlyDescriptor* descriptor)
    : descriptor_(descriptor),
      resolution_(kQuarterPi),
      hoaLeft_(nullptr),
      hoaRight_(nullptr),
      hoaChannelCapacity_(0),
      selectedChannelCount_(0),
      selectedFilterLength_(0),
      tables_(nullptr),
      tableCount_(0),
      cachedA_(nullptr),
      cachedB_(nullptr),
      neighbourSearch_(true),
      directFilterLength_(0),
      speakerA_(-1),
      speakerALeft_(nullptr),
      speakerARight_(nullptr),
      speakerB_(-1),
      speakerBLeft_(nullptr),
      speakerBRight_(nullptr),
      speakerBLength_(0) {}

HrtfDescriptorIndexer::~HrtfDescriptorIndexer() { FreeInternalTables(); }

// Overwrites the table pointers without freeing them, so the tables must be empty on entry. On
// failure some may remain allocated; Create then calls FreeInternalTables.
int HrtfDescriptorIndexer::AllocateInternalTables() {
  int result = AllocateHoaFilters();
  if (result != HRTF_RESULT_OK) return result;
  return AllocateBinauralDirectLookupTables();
}

void HrtfDescriptorIndexer::FreeInternalTables() {
  FreeHoaFilters();
  FreeBinauralDirectLookupTables();
}

int HrtfDescriptorIndexer::AllocateHoaFilters() {
  const int order = descriptor_ ? static_cast<int>(descriptor_->HighestHoaOrder()) : 0;
  // An order-n set has (n + 1)^2 channels, so order 3 needs 16 entries per ear. Without a
  // descriptor there is still room for the one channel of order 0.
  const int channels = (order + 1) * (order + 1);
  hoaLeft_ = static_cast<const float**>(hx_malloc(sizeof(float*) * channels));
  hoaRight_ = static_cast<const float**>(hx_malloc(sizeof(float*) * channels));
  if (!hoaLeft_ || !hoaRight_) {
    FreeHoaFilters();
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  hx_memset(hoaLeft_, 0, sizeof(float*) * channels);
  hx_memset(hoaRight_, 0, sizeof(float*) * channels);
  hoaChannelCapacity_ = channels;
  return HRTF_RESULT_OK;
}

void HrtfDescriptorIndexer::FreeHoaFilters() {
  hx_free(hoaLeft_);
  hx_free(hoaRight_);
  hoaLeft_ = nullptr;
  hoaRight_ = nullptr;
  hoaChannelCapacity_ = 0;
  selectedChannelCount_ = 0;
  selectedFilterLength_ = 0;
}

int HrtfDescriptorIndexer::AllocateBinauralDirectLookupTables() {
  if (!descriptor_) return HRTF_RESULT_OK;
  uint32_t* containers = nullptr;
  float* rates = nullptr;
  int containerCount = 0, rateCount = 0;
  int result = descriptor_->CountBinauralDirectContainersAndSamplingRates(
      containers, containerCount, rates, rateCount);
  // Every grid is filled by a pass over all tags; a set that would need more than this many tag
  // visits is refused as if memory ran out, rather than stalling the mixer's creation. It is
  // judged before the grids are allocated: a small set of many containers and rates would
  // otherwise reserve gigabytes of grids only to be refused.
  constexpr int64_t kMaximumGridWork = int64_t{1} << 26;
  const int64_t tableCount = static_cast<int64_t>(containerCount) * rateCount;
  const int64_t tags = std::max(1, descriptor_->TagCount());
  // Dividing the limit avoids overflow in a product of tables and tags, and the floor of 1 on tags
  // avoids a division by zero. With 10000 tags the limit is 67108864 / 10000 = 6710 tables: 100
  // containers at 67 rates pass with 6700, while 68 rates make 6800 and are refused.
  if (result == HRTF_RESULT_OK && tableCount > kMaximumGridWork / tags) {
    result = HRTF_RESULT_OUT_OF_MEMORY;
  }
  if (result == HRTF_RESULT_OK && tableCount > 0) {
    result = AllocateLookupTableArray(containers, containerCount, rates, rateCount);
  }
  // Both arrays belong to this method once the descriptor has returned them, so they are released
  // before the result is tested.
  hx_free(containers);
  hx_free(rates);
  if (result != HRTF_RESULT_OK) return result;
  // This has to run before the cells are allocated: AxisCells needs the speaker counts and angular
  // limits, which start as 0 and NaN.
  descriptor_->CountLookupTableSpeakers(tables_, tableCount_);
  for (int t = 0; t < tableCount_; ++t) {
    // Containers and rates are combined freely, so a pairing may have no speaker at all. Its table
    // keeps null cells, and a search in it finds nothing.
    if (tables_[t].speakerCount == 0) continue;
    result = AllocateLookupTableCells(tables_[t]);
    if (result != HRTF_RESULT_OK) return result;
    FillEmptyCells(tables_[t]);
  }
  return HRTF_RESULT_OK;
}

int HrtfDescriptorIndexer::AllocateLookupTableArray(const uint32_t* containers, int containerCount,
                                                    const float* rates, int rateCount) {
  const int64_t count = static_cast<int64_t>(containerCount) * rateCount;
  if (count > std::numeric_limits<int>::max() / static_cast<int64_t>(sizeof(*tables_))) {
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  tables_ = static_cast<BINAURAL_DIRECT_LOOKUP_TABLE*>(
      hx_malloc(sizeof(BINAURAL_DIRECT_LOOKUP_TABLE) * static_cast<size_t>(count)));
  if (!tables_) return HRTF_RESULT_OUT_OF_MEMORY;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Set only once the array exists, so the freeing loop never walks a null array. The loop below
  // then gives each table a null cells pointer before a later step can fail.
  tableCount_ = static_cast<int>(count);
  for (int t = 0; t < tableCount_; ++t) {
    // Containers vary fastest.
    tables_[t] = BINAURAL_DIRECT_LOOKUP_TABLE{containers[t % containerCount],
                                              rates[t / containerCount],
                                              0,
                                              nan,
                                              nan,
                                              nan,
                                              nan,
                                              0.0f,
                                              0.0f,
                                              0,
                                              0,
                                              nullptr};
  }
  return HRTF_RESULT_OK;
}

int HrtfDescriptorIndexer::AllocateLookupTableCells(BINAURAL_DIRECT_LOOKUP_TABLE& table) {
  AxisCells(table.azimuthMinimum, table.azimuthMaximum, table.speakerCount, resolution_,
            table.azimuthCells, table.azimuthWidth);
  AxisCells(table.elevationMinimum, table.elevationMaximum, table.speakerCount, resolution_,
            table.elevationCells, table.elevationWidth);
  const int64_t cellCount = static_cast<int64_t>(table.azimuthCells) * table.elevationCells;
  // Bounds the byte size of the cell array by the int range, which also lets other methods
  // multiply the two cell counts as plain int. The counts are zeroed on failure so that they never
  // describe cells that don't exist.
  if (cellCount > std::numeric_limits<int>::max() / static_cast<int64_t>(sizeof(SPEAKER_CELL))) {
    table.azimuthCells = table.elevationCells = 0;
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  const size_t cells = static_cast<size_t>(cellCount);
  table.cells = static_cast<SPEAKER_CELL*>(hx_malloc(sizeof(SPEAKER_CELL) * cells));
  int* fillCounters = static_cast<int*>(hx_malloc(sizeof(int) * cells));
  if (!table.cells || !fillCounters) {
    hx_free(table.cells);
    hx_free(fillCounters);
    table.cells = nullptr;
    table.azimuthCells = table.elevationCells = 0;
    return HRTF_RESULT_OUT_OF_MEMORY;
  }
  // Each members pointer is nulled before the allocations below, because a failure part-way leaves
  // the table to FreeBinauralDirectLookupTables, which visits every cell.
  for (size_t c = 0; c < cells; ++c) table.cells[c] = SPEAKER_CELL{0, nullptr};
  int minimum = 0, maximum = 0;
  descriptor_->CountSpeakersInCell(table, table.cells, minimum, maximum);
  for (size_t c = 0; c < cells; ++c) {
    // An empty cell still gets room for one index, since FillEmptyCells later writes members[0]
    // there.
    const int room = table.cells[c].count > 0 ? table.cells[c].count : 1;
    table.cells[c].members = static_cast<int32_t*>(hx_malloc(sizeof(int32_t) * room));
    if (!table.cells[c].members) {
      hx_free(fillCounters);
      return HRTF_RESULT_OUT_OF_MEMORY;
    }
  }
  descriptor_->AssignSpeakersToCells(table, table.cells, fillCounters, static_cast<int>(cells));
  hx_free(fillCounters);
  return HRTF_RESULT_OK;
}

// The nearest speaker of the table to a direction; of equal measures the first in tag-list order,
// as a scan of all the table's speakers in that order would find. Only the table's own cells are
// searched: a scan of every tag per empty cell lets a crafted set with thousands of small grids
// stall creation for seconds.
int HrtfDescriptorIndexer::NearestSpeakerInTable(const BINAURAL_DIRECT_LOOKUP_TABLE& table,
                                                 float azimuth, float elevation) const {
  // Stays -1 when the table holds no speakers; until a first candidate is taken, bestMeasure has
  // no meaning.
  int best = -1;
  float bestMeasure = 0;
  const int cellCount = table.azimuthCells * table.elevationCells;
  for (int c = 0; c < cellCount; ++c) {
    const SPEAKER_CELL& cell = table.cells[c];
    for (int m = 0; m < cell.count; ++m) {
      const int candidate = cell.members[m];
      float speakerAzimuth, speakerElevation;
      HrtfReadOnlyDescriptor::SpeakerDirection(descriptor_->Tag(candidate), speakerAzimuth,
                                               speakerElevation);
      // Differences wrap at a full turn: azimuths 3.1 and -3.1 are about 0.083 apart, not 6.2. The
      // squared sum is compared without a root, which would not change the order.
      const float da = AbsDiffMod2PI(azimuth, speakerAzimuth);
      const float de = AbsDiffMod2PI(elevation, speakerElevation);
      const float measure = da * da + de * de;
      // Cells are not visited in tag order, so equal measures are settled by the lower tag index.
      // Without that test the winner would depend on the grid's layout.
      if (best < 0 || measure < bestMeasure || (measure == bestMeasure && candidate < best)) {
        best = candidate;
        bestMeasure = measure;
      }
    }
  }
  return best;
}

// Gives each empty cell the speaker nearest to its centre, so a search that reaches the cell has a
// candidate. It relies on the cells being counted and assigned already.
void HrtfDescriptorIndexer::FillEmptyCells(BINAURAL_DIRECT_LOOKUP_TABLE& table) {
  for (int ie = 0; ie < table.elevationCells; ++ie) {
    for (int ia = 0; ia < table.azimuthCells; ++ia) {
      SPEAKER_CELL& cell = table.cells[ia + table.azimuthCells * ie];
      if (cell.count > 0) continue;
      // The half step moves from the cell's edge to its centre: with a minimum of -1.0 and a width
      // of 0.5, cell 2 is represented by -1.0 + 2.5 * 0.5 = 0.25.
      const float azimuth = table.azimuthMinimum + (ia + 0.5f) * table.azimuthWidth;
      const float elevation = table.elevationMinimum + (ie + 0.5f) * table.elevationWidth;
      // Cells filled earlier in this pass hold one of the table's speakers again, which leaves
      // the nearest one unchanged.
      const int best = NearestSpeakerInTable(table, azimuth, elevation);
      if (best < 0) continue;
      cell.members[0] = best;
      cell.count = 1;
    }
  }
}

void HrtfDescriptorIndexer::FreeBinauralDirectLookupTables() {
  for (int t = 0; t < tableCount_; ++t) {
    BINAURAL_DIRECT_LOOKUP_TABLE& table = tables_[t];
    if (!table.cells) continue;
    const int cells = table.azimuthCells * table.elevationCells;
    for (int c = 0; c < cells; ++c) hx_free(table.cells[c].members);
    hx_free(table.cells);
  }
  hx_free(tables_);
  tables_ = nullptr;
  tableCount_ = 0;
  // The cached tables point into the array just freed, so they must be cleared with it; otherwise
  // the next selection could match a dangling table.
  cachedA_ = cachedB_ = nullptr;
  speakerA_ = speakerB_ = -1;
  speakerALeft_ = speakerARight_ = speakerBLeft_ = speakerBRight_ = nullptr;
  directFilterLength_ = 0;
  speakerBLength_ = 0;
}

// Every check comes before the first write, so a failed request leaves the previous selection in
// place.
int HrtfDescriptorIndexer::SelectHoaFilter(uint32_t container, uint32_t order, float rate) {
  if (!descriptor_ || !hoaLeft_ || !hoaRight_) return kResultInvalid;
  const HRTF_TAG* tag = descriptor_->FindHoaFilter(container, order, rate);
  if (!tag) return kResultInvalid;
  HOA_FILTER_SEARCH filter{};
  descriptor_->DescribeHoaFilter(tag, filter);
  const uint32_t stride = descriptor_->HoaFilterChannelStride(tag);
  // The tag's own order, not the request's: a wildcard order must not size the tables.
  const int channels = static_cast<int>((filter.order + 1) * (filter.order + 1));
  // The arrays were sized when the indexer was created and are not grown here, so a tag of a
  // higher order is refused.
  if (channels > hoaChannelCapacity_) return kResultInvalid;
  for (int c = 0; c < channels; ++c) {
    // Channels are spaced by the stride, which can differ from the filter length. With a stride of
    // 256, channel 3 starts 768 floats into the block. A block that is absent gives null channel
    // pointers.
    const size_t offset = static_cast<size_t>(c) * stride;
    hoaLeft_[c] = filter.left ? filter.left + offset : nullptr;
    hoaRight_[c] = filter.right ? filter.right + offset : nullptr;
  }
  // Entries past this count may still hold pointers from an earlier, larger selection: after order
  // 3 and then order 1, only the first 4 of 16 are current.
  selectedChannelCount_ = channels;
  selectedFilterLength_ = static_cast<int>(filter.length);
  return 0;
}

// A null table never matches, which is how an empty cache forces a new look-up.
bool HrtfDescriptorIndexer::TableMatches(const BINAURAL_DIRECT_LOOKUP_TABLE* table,
                                         uint32_t container, float rate) const {
  return table && tag_fields::ContainerMatches(table->containerId, container) &&
         tag_fields::RateMatches(table->samplingRate, rate);
}

// The first match wins, so the table order decides wildcard requests: with a wildcard container
// and a given rate, the earliest container paired with a matching rate is taken.
bool HrtfDescriptorIndexer::SelectLookupTable(uint32_t container, float rate,
                                              BINAURAL_DIRECT_LOOKUP_TABLE*& table) const {
  for (int t = 0; t < tableCount_; ++t) {
    if (TableMatches(&tables_[t], container, rate)) {
      table = &tables_[t];
      return true;
    }
  }
  table = nullptr;
  return false;
}

int HrtfDescriptorIndexer::CellIndex(int azimuthCells, int64_t azimuthIndex, int elevationCells,
                                     int64_t elevationIndex) {
  return HrtfReadOnlyDescriptor::CellIndex(azimuthCells, azimuthIndex, elevationCells,
                                           elevationIndex);
}

// The caller's array needs room for nine indices. The count stays 0 when the table has no cells or
// a coordinate is not finite.
void HrtfDescriptorIndexer::GetNeighboursCellIndex(const BINAURAL_DIRECT_LOOKUP_TABLE& table,
                                                   float azimuth, float elevation, int* cells,
                                                   int& count) const {
  count = 0;
  if (!table.cells) return;
  int64_t ia = 0, ie = 0;
  if (!CellCoordinate(azimuth, table.azimuthMinimum, table.azimuthWidth, ia) ||
      !CellCoordinate(elevation, table.elevationMinimum, table.elevationWidth, ie)) {
    return;
  }
  if (!neighbourSearch_) {
    cells[count++] = CellIndex(table.azimuthCells, ia, table.elevationCells, ie);
    return;
  }
  // The nearest speaker may sit just across a cell border: with a minimum of 0 and a width of 0.5,
  // azimuth 0.49 is in cell 0 but a speaker at 0.51 is in cell 1. Searching the block of 3 by 3
  // cells covers that case.
  for (int64_t de = -1; de <= 1; ++de) {
    for (int64_t da = -1; da <= 1; ++da) {
      cells[count++] = CellIndex(table.azimuthCells, ia + da, table.elevationCells, ie + de);
    }
  }
}

void HrtfDescriptorIndexer::SearchSpeakerInCells(const BINAURAL_DIRECT_LOOKUP_TABLE& table,
                                                 float azimuth, float elevation, const int* cells,
                                                 int count, int& best) const {
  best = -1;
  float bestMeasure = 0;
  const int cellCount = table.azimuthCells * table.elevationCells;
  for (int i = 0; i < count; ++i) {
    // Neighbour coordinates are passed to CellIndex without a range check, and CellIndex may
    // return -1, so results outside the grid are dropped here before they are used as a subscript.
    if (cells[i] < 0 || cells[i] >= cellCount) continue;
    const SPEAKER_CELL& cell = table.cells[cells[i]];
    for (int m = 0; m < cell.count; ++m) {
      // best and bestMeasure carry over from cell to cell, so the result is the best over all the
      // listed cells. A cell listed twice only repeats work.
      descriptor_->UpdateSpeakerDistance(cell.members[m], best, bestMeasure, azimuth, elevation);
    }
  }
}

bool HrtfDescriptorIndexer::SearchTable(const BINAURAL_DIRECT_LOOKUP_TABLE& table, float azimuth,
                                        float elevation, int& best) const {
  int cells[kMaxSearchCells];
  int count = 0;
  GetNeighboursCellIndex(table, azimuth, elevation, cells, count);
  SearchSpeakerInCells(table, azimuth, elevation, cells, count, best);
  return best >= 0;
}

int HrtfDescriptorIndexer::SelectBinauralDirectSpeaker(uint32_t containerA, uint32_t containerB,
                                                       float azimuth, float elevation, float rate) {
  if (!descriptor_ || !std::isfinite(azimuth) || !std::isfinite(elevation)) return kResultInvalid;
  // Reuses the last pair of tables when both still match, which skips the linear scan as a
  // direction changes. Wildcards match too, so a request for any container stays with the cached
  // table rather than going back to the first.
  if (!(TableMatches(cachedA_, containerA, rate) && TableMatches(cachedB_, containerB, rate))) {
    // Clearing cachedA_ alone is enough to invalidate the pair, since the test above needs both to
    // match. It stays null if either look-up fails.
    cachedA_ = nullptr;
    BINAURAL_DIRECT_LOOKUP_TABLE* tableA = nullptr;
    BINAURAL_DIRECT_LOOKUP_TABLE* tableB = nullptr;
    if (!SelectLookupTable(containerA, rate, tableA) ||
        !SelectLookupTable(containerB, rate, tableB)) {
      return kResultInvalid;
    }
    cachedA_ = tableA;
    cachedB_ = tableB;
  }
  int bestA = -1, bestB = -1;
  // Both searches finish before a speaker member is written, so a failure on either side keeps the
  // previous pair of speakers whole.
  if (!SearchTable(*cachedA_, azimuth, elevation, bestA) ||
      !SearchTable(*cachedB_, azimuth, elevation, bestB)) {
    return kResultInvalid;
  }
  uint32_t lengthA = 0, lengthB = 0;
  descriptor_->GetBinauralDirectSpeakerPointers(bestA, speakerALeft_, speakerARight_, lengthA);
  descriptor_->GetBinauralDirectSpeakerPointers(bestB, speakerBLeft_, speakerBRight_, lengthB);
  speakerA_ = bestA;
  speakerB_ = bestB;
  directFilterLength_ = static_cast<int>(lengthA);
  speakerBLength_ = static_cast<int>(lengthB);
  return 0;
}

// Zero, negative, infinite and NaN values are ignored and keep the current resolution. The value
// is read while cells are allocated, so grids that already exist keep their widths.
void HrtfDescriptorIndexer::SetBinauralDirectLookupTableResolution(float radians) {
  if (radians > 0 && std::isfinite(radians)) resolution_ = radians;
}

}  // namespace tessaro::hrtf
