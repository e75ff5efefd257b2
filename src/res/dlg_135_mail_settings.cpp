/*
 * Describes the mail settings window as constant data, one row per control with its identifier,
 * kind, caption, position and size. Most captions sit in a row of their own just before the edit
 * they belong to. The table holds no behaviour: code that fills or reads the window finds its
 * controls through the constants in mail_settings_ids, so a row and its constant must change
 * together.
 */
#include "res/dlg_135_mail_settings.h"
#include "res/templates.h"

namespace tallyroll {

const DialogTemplate& MailSettingsTemplate() {
  // Values are matched by position, so the order inside a row matters. Captions and their edits go
  // down in steps of 34, with the edit 11 below its caption (8 and 19, then 42 and 53). The step
  // after the port row is 50, from 144 to 194, because the last radio ends at 187. The bottom
  // buttons end at 344 of 350, so another row needs a taller window. Rows follow the screen, not
  // the identifiers: kNameEdit (1065) comes before kFromEdit (1063).
  static const DialogTemplate tpl{
      135,
      "メール情報",
      320,
      350,
      0,
      false,
      {
          {-1, ControlKind::kStatic,
           "Outlookなどに登録しているメールサーバー（例：smtp.example.ne.jp）", 10, 8, 300, 9},
          {mail_settings_ids::kServerEdit, ControlKind::kEdit, "", 10, 19, 300, 13},
          {-1, ControlKind::kStatic, "このパソコンに登録されているお名前（例：山田 太郎）", 10, 42,
           300, 9},
          {mail_settings_ids::kNameEdit, ControlKind::kEdit, "", 10, 53, 300, 13},
          {-1, ControlKind::kStatic,
           "Outlookなどに登録されているあなたのメールアドレス（例：taro@example.jp）", 10, 76, 300,
           9},
          {mail_settings_ids::kFromEdit, ControlKind::kEdit, "", 10, 87, 300, 13},
          {-1, ControlKind::kStatic,
           "結果を送信するメールアドレス（例：yamada@example.com、複数はカンマで区切る）", 10, 110,
           300, 9},
          {mail_settings_ids::kToEdit, ControlKind::kEdit, "", 10, 121, 300, 13},
          {-1, ControlKind::kStatic, "ポート（空欄なら方式の既定値）", 10, 144, 120, 9},
          {mail_settings_ids::kPortEdit, ControlKind::kEdit, "", 10, 155, 60, 13, kEditNumber},
          {-1, ControlKind::kStatic, "暗号化の方式", 140, 144, 170, 9},
          {mail_settings_ids::kStartTlsRadio, ControlKind::kRadio, "STARTTLS（ポート587）", 140,
           155, 170, 10},
          {mail_settings_ids::kTlsRadio, ControlKind::kRadio, "SSL/TLS（ポート465）", 140, 166, 170,
           10},
          {mail_settings_ids::kNoSecurityRadio, ControlKind::kRadio,
           "なし（ポート25、ログインしない）", 140, 177, 170, 10},
          {-1, ControlKind::kStatic, "ログイン名（空欄なら差出人メールアドレス）", 10, 194, 300, 9},
          {mail_settings_ids::kUserEdit, ControlKind::kEdit, "", 10, 205, 300, 13},
          {mail_settings_ids::kPasswordLabel, ControlKind::kStatic,
           "パスワード（Secret Service に保管されます。空欄なら保管済みのものを使います）", 10, 228,
           300, 9},
          {mail_settings_ids::kPasswordEdit, ControlKind::kEdit, "", 10, 239, 300, 13,
           kEditPassword},
          {-1, ControlKind::kStatic,
           "証明書ファイル（独自の認証局のサーバー用。空欄ならシステムの認証局）", 10, 262, 300, 9},
          {mail_settings_ids::kCaFileEdit, ControlKind::kEdit, "", 10, 273, 244, 13},
          {mail_settings_ids::kCaFileBrowse, ControlKind::kButton, "参照...", 260, 272, 50, 14},
          // Shown where no Secret Service answers, or when a command is set.
          {mail_settings_ids::kPasswordCommandLabel, ControlKind::kStatic,
           "パスワードコマンド（例：pass show mail/smtp、secret-tool lookup service smtp）", 10,
           296, 300, 9},
          {mail_settings_ids::kPasswordCommandEdit, ControlKind::kEdit, "", 10, 307, 300, 13},
          {mail_settings_ids::kTestButton, ControlKind::kButton, "テスト送信", 10, 330, 60, 14},
          {1, ControlKind::kButton, "OK", 204, 330, 50, 14},
          {2, ControlKind::kButton, "キャンセル", 260, 330, 50, 14},
      }};
  return tpl;
}

}  // namespace tallyroll
