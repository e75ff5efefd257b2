// How a template grows when its window is larger than the template: bands of dialog units
// that take a share of the extra pixels (and give some up when it is smaller). A control that spans
// a band grows with it, a control beyond it moves by its share, so the controls keep their order
// and never overlap. Only lists, tab controls, frames and multi-line edits grow; buttons, edits and
// labels keep their size and move with the point they start at. Plain values only, so that every
// front end lays its windows out with the same arithmetic.
#pragma once

#include <climits>
#include <vector>

#include "platform/dialog_template.h"

namespace tallyroll {

struct PlanSize {
  int width = 0, height = 0;
  bool operator==(const PlanSize&) const = default;
};

struct PlanRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PlanRect&) const = default;
};

// Dialog units to pixels: a horizontal unit is a quarter of the dialog font's average character
// width, a vertical unit an eighth of its height.
struct DialogScale {
  int base_x = 1, base_y = 1;
  int X(int units) const;
  int Y(int units) const;
  // Converts the edges, not the extent, so that controls which touch in units touch on screen.
  PlanRect Rect(int x, int y, int width, int height) const;
  PlanSize Size(int width, int height) const;
};

struct StretchBand {
  int from = 0, to = 0;  // dialog units along the axis
  int weight = 1;        // share of the extra pixels, relative to the other bands of the axis
  // Horizontal bands apply only to controls whose top is at or below this (the tool rows at
  // the top of the main window keep their places).
  int from_top = INT_MIN;
  // The first this many dialog units of extra room go to this band alone, before the bands
  // share the rest by weight.
  int first_units = 0;
  // Dialog units the band gives up when the dialog is smaller than its template (its lists
  // then show fewer rows), shared out among the bands by these amounts.
  int shrink_units = 0;
};

struct StretchPlan {
  std::vector<StretchBand> horizontal;
  std::vector<StretchBand> vertical;
  bool empty() const { return horizontal.empty() && vertical.empty(); }
};

// The plan of a template: the main window and the pages with seven lists grow, other dialogs
// keep their size.
StretchPlan PlanFor(int template_id);

// Lists of a template that scroll together, so that one row stays on one line across them.
std::vector<std::vector<int>> ScrollGroupsFor(int template_id);

// Pixels the plan lets a dialog be smaller than its template, along each axis.
PlanSize ShrinkableSize(const StretchPlan& plan, const DialogScale& scale);

// Where a control of `tpl` lies when its dialog has `extra` pixels more than the template
// (fewer, down to ShrinkableSize, where `extra` is negative).
PlanRect StretchedRect(const StretchPlan& plan, const DialogScale& scale,
                       const ControlTemplate& tpl, PlanSize extra);

}  // namespace tallyroll
