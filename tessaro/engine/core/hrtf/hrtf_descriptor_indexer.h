// hrtf::HrtfDescriptorIndexer: per-mixer selection state over one loaded HRTF set. It picks the
// HOA filter set for an order and rate (per-channel filter pointer tables for the binaural
// decoder) and, for binaural-direct sources, the measured speaker nearest to a direction in the
// two containers that bracket a source's distance.
//
// Ownership: the descriptor is borrowed and must stay loaded for the indexer's life; every filter
// pointer handed out points into the descriptor's image. The indexer owns its tables and grids.
//
// Threads: no locks; one mixer's caller serialises all calls. Several indexers may share one
// descriptor.
//
// Cost: the direction grids are built once by Create; a speaker search then looks at no more than
// nine cells of each of two grids.
#ifndef TESSARO_ENGINE_HRTF_HRTF_DESCRIPTOR_INDEXER_H
#define TESSARO_ENGINE_HRTF_HRTF_DESCRIPTOR_INDEXER_H

#include <cstdint>

#include "engine_result.h"
#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_records.h"

namespace tessaro::hrtf {

class HrtfDescriptorIndexer {
 public:
  static constexpr int kMaxSearchCells = 9;

  // Returns 0, or 1 when memory runs out. On 1 the object is still handed out with its tables
  // released, and the caller destroys it. `indexer` is null only when the object itself could not
  // be allocated.
  static int Create(HrtfDescriptorIndexer*& indexer, const HrtfReadOnlyDescriptor* descriptor);
  // Deletes and nulls the pointer; null does nothing.
  static void Destroy(HrtfDescriptorIndexer*& indexer);

  explicit HrtfDescriptorIndexer(const HrtfReadOnlyDescriptor* descriptor);
  virtual ~HrtfDescriptorIndexer();
  HrtfDescriptorIndexer(const HrtfDescriptorIndexer&) = delete;
  HrtfDescriptorIndexer& operator=(const HrtfDescriptorIndexer&) = delete;

  // 0 when a filter set was found (pointer tables filled for (order + 1)^2 channels of the found
  // tag, SID order), 2 when none; the previous selection then stays.
  int SelectHoaFilter(uint32_t container, uint32_t order, float rate);
  // Angles in radians, renderer frame. 0 when both containers' grids hold a speaker near the
  // direction (selection filled), 2 otherwise (no grid, no speaker, or a non-finite direction),
  // leaving the previous selection untouched.
  int SelectBinauralDirectSpeaker(uint32_t containerA, uint32_t containerB, float azimuth,
                                  float elevation, float rate);

  // The first grid matching the container and rate (wildcards on both sides), or null and false.
  bool SelectLookupTable(uint32_t container, float rate,
                         BINAURAL_DIRECT_LOOKUP_TABLE*& table) const;
  // Cells to search for a direction: up to kMaxSearchCells entries, wrapped around both axes.
  // `count` is 0 for a non-finite direction or a grid without cells.
  void GetNeighboursCellIndex(const BINAURAL_DIRECT_LOOKUP_TABLE& table, float azimuth,
                              float elevation, int* cells, int& count) const;
  // Walks the listed cells; `best` becomes a speaker's tag position, or stays -1.
  void SearchSpeakerInCells(const BINAURAL_DIRECT_LOOKUP_TABLE& table, float azimuth,
                            float elevation, const int* cells, int count, int& best) const;
  // ia + na * ie after wrapping each index into its range.
  static int CellIndex(int azimuthCells, int64_t azimuthIndex, int elevationCells,
                       int64_t elevationIndex);
  // Radians per grid cell for grids built later; positive finite values only.
  void SetBinauralDirectLookupTableResolution(float radians);
  void SetNeighbourSearch(bool enabled) { neighbourSearch_ = enabled; }

  // Results of the last successful SelectHoaFilter: per-channel filter pointers (null for an ear
  // the set has no block for), their count and the taps of each filter.
  const float* const* LeftHoaFilters() const { return hoaLeft_; }
  const float* const* RightHoaFilters() const { return hoaRight_; }
  int SelectedChannelCount() const { return selectedChannelCount_; }
  int SelectedFilterLength() const { return selectedFilterLength_; }

  // Results of the last successful SelectBinauralDirectSpeaker. Speaker B may be shorter than
  // speaker A's direct filter length; SpeakerBLength bounds reads of its responses.
  int DirectFilterLength() const { return directFilterLength_; }
  int SpeakerA() const { return speakerA_; }
  int SpeakerB() const { return speakerB_; }
  const float* SpeakerALeft() const { return speakerALeft_; }
  const float* SpeakerARight() const { return speakerARight_; }
  const float* SpeakerBLeft() const { return speakerBLeft_; }
  const float* SpeakerBRight() const { return speakerBRight_; }
  int SpeakerBLength() const { return speakerBLength_; }

  int LookupTableCount() const { return tableCount_; }
  const BINAURAL_DIRECT_LOOKUP_TABLE& LookupTable(int index) const { return tables_[index]; }

 private:
  int AllocateInternalTables();
  int AllocateHoaFilters();
  void FreeHoaFilters();
  int AllocateBinauralDirectLookupTables();
  void FreeBinauralDirectLookupTables();
  int AllocateLookupTableArray(const uint32_t* containers, int containerCount, const float* rates,
                               int rateCount);
  int AllocateLookupTableCells(BINAURAL_DIRECT_LOOKUP_TABLE& table);
  void FillEmptyCells(BINAURAL_DIRECT_LOOKUP_TABLE& table);
  int NearestSpeakerInTable(const BINAURAL_DIRECT_LOOKUP_TABLE& table, float azimuth,
                            float elevation) const;
  void FreeInternalTables();
  bool TableMatches(const BINAURAL_DIRECT_LOOKUP_TABLE* table, uint32_t container,
                    float rate) const;
  bool SearchTable(const BINAURAL_DIRECT_LOOKUP_TABLE& table, float azimuth, float elevation,
                   int& best) const;

  const HrtfReadOnlyDescriptor* descriptor_;
  float resolution_;
  const float** hoaLeft_;
  const float** hoaRight_;
  int hoaChannelCapacity_;
  int selectedChannelCount_;
  int selectedFilterLength_;
  BINAURAL_DIRECT_LOOKUP_TABLE* tables_;
  int tableCount_;
  BINAURAL_DIRECT_LOOKUP_TABLE* cachedA_;
  BINAURAL_DIRECT_LOOKUP_TABLE* cachedB_;
  bool neighbourSearch_;
  int directFilterLength_;
  int speakerA_;
  const float* speakerALeft_;
  const float* speakerARight_;
  int speakerB_;
  const float* speakerBLeft_;
  const float* speakerBRight_;
  int speakerBLength_;
};

}  // namespace tessaro::hrtf

#endif
