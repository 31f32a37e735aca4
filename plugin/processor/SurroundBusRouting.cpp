/*
 * Turns a channel set and a speaker layout into a routing permutation by solving a least-cost
 * matching. Channel types and speaker positions are both reduced to unit vectors on the same axes,
 * and the angles between them fill a cost matrix from which assignRows picks the pairs. That
 * solver needs at least as many columns as rows, so routeByDirection passes channels as rows when
 * there are enough speakers and the transposed matrix otherwise. Entries the matching leaves open
 * are filled last. Nothing is kept between calls except the constant list of formats.
 */
#include "SurroundBusRouting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "SpeakerChannelTypes.h"

namespace SurroundBusRouting {
namespace {

using Type = juce::AudioChannelSet::ChannelType;
using Set = juce::AudioChannelSet;

struct Direction {
  float x, y, z;  // unit vector: x right, y front, z up
};

Direction fromAngles(float azimuthDegrees, float elevationDegrees) {
  const float az = juce::degreesToRadians(azimuthDegrees);
  const float el = juce::degreesToRadians(elevationDegrees);
  // Azimuth is measured from the front (y) towards the right (x), hence sine for x and cosine for
  // y: (-30, 0) gives about (-0.5, 0.87, 0).
  return {std::sin(az) * std::cos(el), std::cos(az) * std::cos(el), std::sin(el)};
}

// Nominal directions, degrees: azimuth negative to the left, elevation up (ITU-R BS.775 for the
// horizontal channels, the usual immersive figures for the heights).
std::optional<Direction> nominalDirection(Type type) {
  switch (type) {
    case Set::left:
      return fromAngles(-30, 0);
    case Set::right:
      return fromAngles(30, 0);
    case Set::centre:
      return fromAngles(0, 0);
    case Set::leftSurround:
      return fromAngles(-110, 0);
    case Set::rightSurround:
      return fromAngles(110, 0);
    case Set::leftCentre:
      return fromAngles(-15, 0);
    case Set::rightCentre:
      return fromAngles(15, 0);
    case Set::centreSurround:
      return fromAngles(180, 0);
    case Set::leftSurroundSide:
      return fromAngles(-90, 0);
    case Set::rightSurroundSide:
      return fromAngles(90, 0);
    case Set::leftSurroundRear:
      return fromAngles(-150, 0);
    case Set::rightSurroundRear:
      return fromAngles(150, 0);
    case Set::wideLeft:
      return fromAngles(-60, 0);
    case Set::wideRight:
      return fromAngles(60, 0);
    case Set::topMiddle:
      return fromAngles(0, 90);
    case Set::topFrontLeft:
      return fromAngles(-45, 45);
    case Set::topFrontCentre:
      return fromAngles(0, 45);
    case Set::topFrontRight:
      return fromAngles(45, 45);
    case Set::topSideLeft:
      return fromAngles(-90, 45);
    case Set::topSideRight:
      return fromAngles(90, 45);
    case Set::topRearLeft:
      return fromAngles(-135, 45);
    case Set::topRearCentre:
      return fromAngles(180, 45);
    case Set::topRearRight:
      return fromAngles(135, 45);
    default:
      // The LFE ends here, as does every type not listed; routeByDirection then leaves the channel
      // out of the matching.
      return std::nullopt;
  }
}

std::optional<Direction> speakerDirection(const speakerPoint& speaker) {
  // Positions are taken relative to the room's centre at 0.5 on each axis: a speaker at (0.5, 1,
  // 0.5) becomes (0, 1, 0), straight ahead.
  const float x = speaker.x - 0.5f, y = speaker.y - 0.5f, z = speaker.z - 0.5f;
  const float length = std::sqrt(x * x + y * y + z * z);
  // Written as a negated comparison so that a NaN length is refused too, along with the division
  // by almost zero at the centre.
  if (!(length > 1e-6f)) return std::nullopt;
  return Direction{x / length, y / length, z / length};
}

float angleBetween(const Direction& a, const Direction& b) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; a NaN
  // cost fails every comparison in assignRows.
  const float dot = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
  return std::acos(dot);
}

// Minimum-cost assignment of every row to a distinct column (rows <= columns), Hungarian
// method with potentials; cost is rows x columns. Returns the column of each row.
std::vector<int> assignRows(const std::vector<std::vector<double>>& cost) {
  const int rows = static_cast<int>(cost.size());
  const int columns = rows > 0 ? static_cast<int>(cost[0].size()) : 0;
  constexpr double infinity = std::numeric_limits<double>::infinity();
  std::vector<double> u(static_cast<size_t>(rows) + 1), v(static_cast<size_t>(columns) + 1);
  // Rows and columns count from 1 here: row 0 in rowOfColumn means a free column, and column 0 is
  // a virtual one that holds the row being placed.
  std::vector<int> rowOfColumn(static_cast<size_t>(columns) + 1), way(rowOfColumn.size());
  for (int row = 1; row <= rows; ++row) {
    rowOfColumn[0] = row;
    int column0 = 0;
    std::vector<double> minimum(static_cast<size_t>(columns) + 1, infinity);
    std::vector<bool> used(static_cast<size_t>(columns) + 1, false);
    // Grows a tree of tight columns from the new row until it reaches a free one. With more rows
    // than columns there would be no free column to reach and the loop would not end.
    do {
      used[column0] = true;
      const int row0 = rowOfColumn[column0];
      double delta = infinity;
      int column1 = 0;
      for (int j = 1; j <= columns; ++j) {
        if (used[j]) continue;
        const double reduced = cost[row0 - 1][j - 1] - u[row0] - v[j];
        if (reduced < minimum[j]) {
          minimum[j] = reduced;
          way[j] = column0;
        }
        // Tested for every unused column, not just those improved in this pass, since the nearest
        // one may have got its minimum from an earlier row.
        if (minimum[j] < delta) {
          delta = minimum[j];
          column1 = j;
        }
      }
      // Shifting the potentials by delta keeps matched pairs at reduced cost 0 and makes column1
      // tight, without turning any other reduced cost negative.
      for (int j = 0; j <= columns; ++j) {
        if (used[j]) {
          u[rowOfColumn[j]] += delta;
          v[j] -= delta;
        } else {
          minimum[j] -= delta;
        }
      }
      column0 = column1;
    } while (rowOfColumn[column0] != 0);
    // Walks back along way, moving each row on the path one column over. With costs {0.1, 0.2} and
    // {0.1, 0.9}, row 1 first holds column 1; placing row 2 moves it to column 2, for a total of
    // 0.3 instead of 1.0.
    do {
      const int column1 = way[column0];
      rowOfColumn[column0] = rowOfColumn[column1];
      column0 = column1;
    } while (column0 != 0);
  }
  std::vector<int> columnOfRow(static_cast<size_t>(rows), -1);
  for (int j = 1; j <= columns; ++j)
    if (rowOfColumn[j] > 0) columnOfRow[rowOfColumn[j] - 1] = j - 1;
  return columnOfRow;
}

}  // namespace

bool isStandardSurroundFormat(const juce::AudioChannelSet& set) {
  static const Set formats[] = {
      Set::createLCR(),           Set::createLCRS(),          Set::quadraphonic(),
      Set::create5point0(),       Set::create5point1(),       Set::create6point0(),
      Set::create6point1(),       Set::create6point0Music(),  Set::create6point1Music(),
      Set::create7point0(),       Set::create7point1(),       Set::create5point1point2(),
      Set::create5point1point4(), Set::create7point0point2(), Set::create7point1point2(),
      Set::create7point0point4(), Set::create7point1point4(), Set::create7point1point6(),
      Set::create9point1point6()};
  // Sets compare by their channel types, so a discrete set of six channels does not match 5.1.
  return std::find(std::begin(formats), std::end(formats), set) != std::end(formats);
}

IOConfig::Table routeByDirection(const juce::AudioChannelSet& set, const SpeakerSets& layout) {
  const int speakers = std::clamp(static_cast<int>(layout.count), 0, IOConfig::tableSize);
  const int channels = std::min(set.size(), IOConfig::tableSize);
  const auto speakerTypes = speakerChannelTypes(layout);
  std::vector<int> directional;
  std::vector<Direction> channelDirections;
  for (int c = 0; c < channels; ++c) {
    if (const auto direction = nominalDirection(set.getTypeOfChannel(c))) {
      directional.push_back(c);
      channelDirections.push_back(*direction);
    }
  }
  // cost[i][s]: channel directional[i] on speaker s, in radians; a speaker named for the
  // channel's type is an exact match, one without a direction (at the room's centre) a poor one.
  std::vector<std::vector<double>> cost(directional.size(), std::vector<double>(speakers));
  for (size_t i = 0; i < directional.size(); ++i) {
    for (int s = 0; s < speakers; ++s) {
      const auto direction = speakerDirection(layout.speakers[s]);
      // A speaker at the centre costs as much as one 90 degrees off.
      double angle = direction ? angleBetween(channelDirections[i], *direction)
                               : juce::MathConstants<double>::halfPi;
      // The name outranks the position: a speaker typed left but standing at -45 degrees costs the
      // left channel 0, not the 0.26 radians of the 15 degrees between them.
      if (speakerTypes[s] == set.getTypeOfChannel(directional[i])) angle = 0.0;
      cost[i][static_cast<size_t>(s)] = angle;
    }
  }
  IOConfig::Table table;
  // -1 marks a channel not yet routed; the last loop looks for it.
  table.fill(-1);
  std::vector<bool> taken(IOConfig::tableSize, false);
  const auto route = [&](int channel, int speaker) {
    table[static_cast<size_t>(channel)] = speaker;
    taken[static_cast<size_t>(speaker)] = true;
  };
  if (directional.size() <= static_cast<size_t>(speakers)) {
    const auto columns = assignRows(cost);
    for (size_t i = 0; i < directional.size(); ++i) route(directional[i], columns[i]);
  } else {
    std::vector<std::vector<double>> transposed(static_cast<size_t>(speakers),
                                                std::vector<double>(directional.size()));
    // Too few speakers: the horizontal ring is served before the heights (the bonus outweighs
    // any sum of angles), then the best fits.
    constexpr double horizontalBonus = 100.0;
    for (size_t i = 0; i < directional.size(); ++i) {
      // For 7.1.4 on eight speakers, all seven horizontal channels are served and one of the four
      // heights gets the remaining speaker.
      const double bonus = std::abs(channelDirections[i].z) < 1e-6f ? horizontalBonus : 0.0;
      for (int s = 0; s < speakers; ++s)
        transposed[static_cast<size_t>(s)][i] = cost[i][static_cast<size_t>(s)] - bonus;
    }
    const auto rows = assignRows(transposed);
    // Here the solver's rows are speakers and its result indexes directional, which leads back to
    // the bus channel.
    for (int s = 0; s < speakers; ++s) route(directional[rows[static_cast<size_t>(s)]], s);
  }
  // Channels without a speaker go past the layout first, so that they are not heard; what is
  // left keeps the table a permutation.
  std::vector<int> free;
  for (int s = speakers; s < IOConfig::tableSize; ++s) free.push_back(s);
  for (int s = 0; s < speakers; ++s)
    if (!taken[static_cast<size_t>(s)]) free.push_back(s);
  // Each routed channel takes exactly one speaker, so free holds as many entries as the table has
  // gaps and next cannot overrun. For 5.1 on five speakers the LFE, channel 3, is the first gap
  // and gets entry 5.
  size_t next = 0;
  for (int c = 0; c < IOConfig::tableSize; ++c)
    if (table[static_cast<size_t>(c)] < 0) table[static_cast<size_t>(c)] = free[next++];
  return table;
}

}  // namespace SurroundBusRouting
