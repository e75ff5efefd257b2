/*
 * Looks up message texts in a map built on the first call and returns each as a copy.
 */
#include <map>

#include "res/templates.h"

namespace tallyroll {

std::string LoadResourceString(int id) {
  // Entries with % fields are printf formats that the caller fills, so their number and order
  // matter: 103 takes two integers, 106 three.
  static const std::map<int, std::string> kStrings = {
      {100, "OLE の初期化に失敗しました。 OLE ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝが正しいことを確認してください。"},
      {101, "Tallyroll のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
      {102, "注意：この結果は、予想です。くれぐれも過剰な購入にはご注意下さい。"},
      {103, "%d回前に当選した実績がなかったので、%d回前に当選した検索に変更しました"},
      {104, "%02d.一等分析処理実行を開始...."},
      {105, "%02d.一等分析処理実行を終了...."},
      {106, "過去%d回中、%d回、%d口出現しています。"},
      {108, "%d回Loto6予想"},
      {110, "%d予,"},
      {111, " 結,"},
      {115, "\"選択\"の数字を選んでください"},
      {116, "過去%d回の抽選があり、当選回数は、”計算”ボタンを押してください。"},
      {123, "これまで作成してきたファイルが削除されます。よろしいですか？"},
      {124, "ファイルの削除が終了しました"},
  };
  auto it = kStrings.find(id);
  return it == kStrings.end() ? std::string() : it->second;
}

}  // namespace tallyroll
