// The 削除数字 page's keys in the settings file (section "delete"): the struck-out numbers, the
// appearance ranks struck out, the radio choices and the condition.
#pragma once

#include <array>
#include <string>

namespace tallyroll {

struct DeletionSettings {
  std::array<int, 44> numbers{};  // "Number1".."Number43": 1 for a struck-out number
  std::array<int, 44> ranks{};    // "NumberIndex1".."NumberIndex43": by appearance rank
  int number_preset = 2;          // "Yuukou": 0 even, 1 odd, 2 none
  int rank_preset = 2;            // "YuukouIndex"
  int condition = 1;              // "IfCondition": 0 AND, 1 適応, 2 なし
};

// Missing keys keep their defaults.
DeletionSettings LoadDeletionSettings(const std::string& ini_path);
void SaveDeletionSettings(const std::string& ini_path, const DeletionSettings& settings);

}  // namespace tallyroll
