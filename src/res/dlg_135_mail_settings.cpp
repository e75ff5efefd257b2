#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& MailSettingsTemplate() {
  static const DialogTemplate tpl{
      135,
      "メール情報",
      300,
      182,
      0,
      false,
      {
          {-1, ControlKind::kStatic,
           "Outlookなどに登録しているメールサーバー（例：smtp.example.ne.jp）", 10, 8, 280, 9},
          {1062, ControlKind::kEdit, "", 10, 19, 280, 13},
          {-1, ControlKind::kStatic, "このパソコンに登録されているお名前（例：山田 太郎）", 10, 42,
           280, 9},
          {1065, ControlKind::kEdit, "", 10, 53, 280, 13},
          {-1, ControlKind::kStatic,
           "Outlookなどに登録されているあなたのメールアドレス（例：taro@example.ne.jp）", 10, 76,
           280, 9},
          {1063, ControlKind::kEdit, "", 10, 87, 280, 13},
          {-1, ControlKind::kStatic, "結果を送信するメールアドレス（例：yamada@example.com）", 10,
           110, 280, 9},
          {1064, ControlKind::kEdit, "", 10, 121, 280, 13},
          {1, ControlKind::kButton, "OK", 184, 158, 50, 14},
          {2, ControlKind::kButton, "キャンセル", 240, 158, 50, 14},
      }};
  return tpl;
}

}  // namespace tallyroll
