// One draw as a result page states it.
#pragma once

#include <array>
#include <string>

#include "platform/oledate.h"
#include "store/draw_record.h"

namespace tallyroll {

struct GradePayout {
  int units = 0;        // winning units (口)
  double amount = 0.0;  // prize in yen as the page states it
};

class DrawResult {
 public:
  virtual ~DrawResult() = default;

  int draw_number = 0;
  OleDateTime draw_date{0.0};         // 19:00:00 of the draw day
  std::array<int, 6> main_numbers{};  // page order
  int bonus_number = 0;
  std::array<GradePayout, 5> grades{};  // 1等 .. 5等
  double carryover = 0.0;
  // Empty when every number cell of the draw read as a number; else which one did not (such a
  // draw is never merged).
  std::string unreadable;

  // The record the archive merge takes.
  DrawRecord ToRecord() const;
};

}  // namespace tallyroll
