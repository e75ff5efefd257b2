#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& MailSettingsTemplate() {
  static const DialogTemplate tpl{
      135,
      "メール情報",
      320,
      182,
      0,
      false,
      {
          {-1, ControlKind::kStatic,
           "Outlookなどに登録しているメールサーバー（例：smtp.example.ne.jp）", 10, 8, 300, 9},
          {1062, ControlKind::kEdit, "", 10, 19, 300, 13},
          {-1, ControlKind::kStatic, "このパソコンに登録されているお名前（例：山田 太郎）", 10, 42,
           300, 9},
          {1065, ControlKind::kEdit, "", 10, 53, 300, 13},
          {-1, ControlKind::kStatic,
           "Outlookなどに登録されているあなたのメールアドレス（例：taro@example.jp）", 10, 76, 300,
           9},
          {1063, ControlKind::kEdit, "", 10, 87, 300, 13},
          {-1, ControlKind::kStatic, "結果を送信するメールアドレス（例：yamada@example.com）", 10,
           110, 300, 9},
          {1064, ControlKind::kEdit, "", 10, 121, 300, 13},
          {1, ControlKind::kButton, "OK", 204, 158, 50, 14},
          {2, ControlKind::kButton, "キャンセル", 260, 158, 50, 14},
      }};
  return tpl;
}

}  // namespace tallyroll
