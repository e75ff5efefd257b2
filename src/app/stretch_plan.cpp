#include "app/stretch_plan.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "views/control_ids.h"

namespace tallyroll {
namespace {

// Rounded a * b / c, the way dialog layouts have always been mapped.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

bool Grows(const ControlTemplate& tpl) {
  switch (tpl.kind) {
    case ControlKind::kListBox:
    case ControlKind::kTab:
    case ControlKind::kGroupBox:
      return true;
    case ControlKind::kEdit:
      return (tpl.style & kEditMultiline) != 0;
    default:
      return false;
  }
}

// Pixels a point at `at` (dialog units) moves along one axis; `unit` converts dialog units of
// the axis to pixels.
int Shrink(const std::vector<StretchBand>& bands, int missing, int at, int top,
           const std::function<int(int)>& unit) {
  int total_units = 0;
  for (const StretchBand& band : bands) total_units += band.shrink_units;
  if (total_units <= 0) return 0;
  const long long taken = std::min(missing, unit(total_units));
  long long shift = 0;
  for (const StretchBand& band : bands) {
    if (top < band.from_top || band.to <= band.from || band.shrink_units <= 0) continue;
    const long long share = taken * band.shrink_units / total_units;
    const int inside = std::clamp(at, band.from, band.to) - band.from;
    shift -= share * inside / (band.to - band.from);
  }
  return static_cast<int>(shift);
}

int Shift(const std::vector<StretchBand>& bands, int extra, int at, int top,
          const std::function<int(int)>& unit) {
  if (extra < 0) return Shrink(bands, -extra, at, top, unit);
  if (extra == 0) return 0;
  int total_weight = 0;
  for (const StretchBand& band : bands) total_weight += band.weight;
  if (total_weight <= 0) return 0;
  // What the bands reserved comes first, in band order; the rest is shared by weight.
  int left = extra;
  std::vector<long long> shares;
  for (const StretchBand& band : bands) {
    const int first = std::min(left, unit(band.first_units));
    left -= first;
    shares.push_back(first);
  }
  long long shift = 0;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const StretchBand& band = bands[i];
    if (top < band.from_top || band.to <= band.from) continue;
    const long long share = shares[i] + static_cast<long long>(left) * band.weight / total_weight;
    const int inside = std::clamp(at, band.from, band.to) - band.from;
    shift += share * inside / (band.to - band.from);
  }
  return static_cast<int>(shift);
}

}  // namespace

int DialogScale::X(int units) const {
  return MulDiv(units, base_x, 4);
}

int DialogScale::Y(int units) const {
  return MulDiv(units, base_y, 8);
}

PlanRect DialogScale::Rect(int x, int y, int width, int height) const {
  const int left = X(x), top = Y(y);
  return PlanRect{left, top, X(x + width) - left, Y(y + height) - top};
}

PlanSize DialogScale::Size(int width, int height) const {
  return PlanSize{X(width), Y(height)};
}

StretchPlan PlanFor(int template_id) {
  StretchPlan plan;
  switch (template_id) {
    case 102:
      // The tab with its pages and the lower lists on the left, the panels on the right; the
      // tool rows above y 30 stay put. The upper part takes the first height, until the seven
      // sequence lists have room for all 43 ranks, then most of the rest.
      plan.horizontal = {{4, 442, 3, 30}, {484, 628, 1, 30}};
      // On a screen lower than the template the lower lists give up rows, down to four or
      // five; the pages of the tab have a fixed height and keep theirs.
      plan.vertical = {{48, 268, 3, INT_MIN, 160}, {288, 388, 1, INT_MIN, 0, 60}};
      break;
    case 129:
      plan.vertical = {{14, 206, 1}};
      break;
    case 136:
      plan.vertical = {{16, 190, 1}};
      break;
    default:
      break;
  }
  return plan;
}

std::vector<std::vector<int>> ScrollGroupsFor(int template_id) {
  // The seven sequences and the row summary of the sequence page: one line per rank.
  if (template_id == 129) {
    std::vector<int> group(std::begin(ids::kSequenceLists), std::end(ids::kSequenceLists));
    group.push_back(ids::kRowSummaryList);
    return {group};
  }
  return {};
}

PlanSize ShrinkableSize(const StretchPlan& plan, const DialogScale& units) {
  auto total = [](const std::vector<StretchBand>& bands) {
    int sum = 0;
    for (const StretchBand& band : bands) sum += band.shrink_units;
    return sum;
  };
  return PlanSize{units.X(total(plan.horizontal)), units.Y(total(plan.vertical))};
}

PlanRect StretchedRect(const StretchPlan& plan, const DialogScale& units,
                       const ControlTemplate& tpl, PlanSize extra) {
  PlanRect rect = units.Rect(tpl.x, tpl.y, tpl.width, tpl.height);
  if (plan.empty()) return rect;
  const auto x = [&units](int u) { return units.X(u); };
  const auto y = [&units](int u) { return units.Y(u); };
  const int left = Shift(plan.horizontal, extra.width, tpl.x, tpl.y, x);
  const int top = Shift(plan.vertical, extra.height, tpl.y, tpl.y, y);
  rect.x += left;
  rect.y += top;
  if (Grows(tpl)) {
    rect.width += Shift(plan.horizontal, extra.width, tpl.x + tpl.width, tpl.y, x) - left;
    rect.height += Shift(plan.vertical, extra.height, tpl.y + tpl.height, tpl.y, y) - top;
  }
  return rect;
}

}  // namespace tallyroll
