#include <map>

#include "res/templates.h"

namespace tallyroll {

std::string LoadResourceString(int id) {
  static const std::map<int, std::string> kStrings = {
      {100, "OLE の初期化に失敗しました。 OLE ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝが正しいことを確認してください。"},
      {101, "Tallyroll のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
      {123, "これまで作成してきたファイルが削除されます。よろしいですか？"},
      {124, "ファイルの削除が終了しました"},
  };
  auto it = kStrings.find(id);
  return it == kStrings.end() ? std::string() : it->second;
}

}  // namespace tallyroll
