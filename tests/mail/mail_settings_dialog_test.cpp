#include "mail/mail_settings_dialog.h"

#include <gtest/gtest.h>

#include "mail/send_mail.h"
#include "res/templates.h"
#include "support/recording_prompter.h"

namespace tallyroll {
namespace {

const MailSettings kStored{"smtp.example.jp", "taro@example.jp", "hanako@example.jp", "山田太郎"};

TEST(MailSettingsDialog, TemplateHasTheFourEditsInOrderAndTheTwoButtons) {
  const DialogTemplate& tpl = FindDialogTemplate(135);
  EXPECT_EQ(tpl.caption, "メール情報");
  std::vector<int> edits_top_to_bottom;
  std::vector<std::string> buttons;
  for (const ControlTemplate& c : tpl.controls) {
    if (c.kind == ControlKind::kEdit) edits_top_to_bottom.push_back(c.id);
    if (c.kind == ControlKind::kButton) buttons.push_back(std::to_string(c.id) + " " + c.caption);
  }
  EXPECT_EQ(edits_top_to_bottom, (std::vector<int>{1062, 1065, 1063, 1064}));
  EXPECT_EQ(buttons, (std::vector<std::string>{"1 OK", "2 キャンセル"}));
}

TEST(MailSettingsDialog, OkCopiesTheEditsBackCancelKeepsTheOldValues) {
  RecordingPrompter prompter;
  MailSettings shown;
  auto edit_all = [&](Dialog& d) {
    shown = {d.Edit(1062).text(), d.Edit(1063).text(), d.Edit(1064).text(), d.Edit(1065).text()};
    d.UserSetText(1062, "127.0.0.1:2525");
    d.UserSetText(1063, "jiro@example.jp");
    d.UserSetText(1064, "saburo@example.jp");
    d.UserSetText(1065, "鈴木次郎");
  };

  MailSettings settings = kStored;
  prompter.modal_actions.push_back([&](Dialog& d) {
    edit_all(d);
    d.PressCancel();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_EQ(shown, kStored);
  EXPECT_EQ(settings, kStored);

  prompter.modal_actions.push_back([&](Dialog& d) {
    edit_all(d);
    d.PressOk();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_EQ(settings,
            (MailSettings{"127.0.0.1:2525", "jiro@example.jp", "saburo@example.jp", "鈴木次郎"}));
  EXPECT_EQ(prompter.modal_templates, (std::vector<int>{135, 135}));
  EXPECT_TRUE(prompter.messages.empty());
}

TEST(MailSettingsDialog, NoFieldTakesA256thCharacter) {
  RecordingPrompter prompter;
  MailSettings settings;
  std::string kanji;
  for (int i = 0; i < 300; ++i) kanji += "字";
  prompter.modal_actions.push_back([&](Dialog& d) {
    d.UserSetText(1062, std::string(300, 's'));
    d.UserSetText(1063, std::string(256, 'f'));
    d.UserSetText(1064, std::string(255, 't'));
    d.UserSetText(1065, kanji);
    d.PressOk();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_EQ(settings.server, std::string(255, 's'));
  EXPECT_EQ(settings.from_address, std::string(255, 'f'));
  EXPECT_EQ(settings.to_address, std::string(255, 't'));
  EXPECT_EQ(settings.sender_name, kanji.substr(0, 255 * 3));
}

TEST(MailSettingsDialog, OverlongStoredTextMustBeShortenedBeforeOk) {
  RecordingPrompter prompter;
  MailSettings settings = kStored;
  settings.sender_name = std::string(300, 'n');  // as a hand-edited settings file may hold
  bool still_open = false;
  prompter.modal_actions.push_back([&](Dialog& d) {
    d.PressOk();
    still_open = !d.ended();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"255 文字以内で入力してください。"});
  EXPECT_EQ(settings.sender_name, std::string(300, 'n'));
}

TEST(MailSettingsDialog, EmptyServerIsStoredAndStopsTheNextMail) {
  RecordingPrompter prompter;
  MailSettings settings = kStored;
  prompter.modal_actions.push_back([](Dialog& d) {
    d.UserSetText(1062, "");
    d.PressOk();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_EQ(settings.server, "");
  EXPECT_TRUE(prompter.messages.empty());

  EXPECT_FALSE(SendMail(settings, "件名", {"本文"}, prompter));
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"サーバーアドレスを入力してください。"});
}

}  // namespace
}  // namespace tallyroll
