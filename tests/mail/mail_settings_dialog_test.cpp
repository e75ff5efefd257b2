/*
 * Opens the mail settings dialog, template 135, through RunMailSettingsCommand and checks what
 * comes back in the MailSettings passed in. A test queues a lambda in the prompter's
 * modal_actions; the lambda plays the user on the open dialog, typing by control id and pressing
 * buttons, and copies what it sees into locals. The checks on those locals, on the settings and on
 * the collected messages follow once the command has returned. The test button case also needs a
 * loopback SMTP server, and the password case changes the process environment first.
 */
#include "mail/mail_settings_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "mail/send_mail.h"
#include "res/templates.h"
#include "support/recording_prompter.h"
#include "support/smtp_server.h"

namespace tallyroll {
namespace {

// In order: server, sender address, recipient address, sender name, which are edits 1062, 1063,
// 1064 and 1065. The members after these four are not given and keep their defaults.
const MailSettings kStored{"smtp.example.jp", "taro@example.jp", "hanako@example.jp", "山田太郎"};

// The ids are compared in the order in which the template lists its controls. That is why 1065,
// the sender name, stands between 1062 and 1063 in the expected list.
TEST(MailSettingsDialog, TemplateHasTheEditsInOrderTheSecurityChoicesAndTheButtons) {
  const DialogTemplate& tpl = FindDialogTemplate(135);
  EXPECT_EQ(tpl.caption, "メール情報");
  std::vector<int> edits_top_to_bottom;
  std::vector<std::string> buttons;
  std::vector<int> radios;
  for (const ControlTemplate& c : tpl.controls) {
    if (c.kind == ControlKind::kEdit) edits_top_to_bottom.push_back(c.id);
    // Id and caption are joined into one text, so a caption that moves to another button fails
    // just like a wrong order.
    if (c.kind == ControlKind::kButton) buttons.push_back(std::to_string(c.id) + " " + c.caption);
    if (c.kind == ControlKind::kRadio) radios.push_back(c.id);
    // The password is never shown as typed.
    if (c.id == 1068) {
      // This runs only if the template has a control 1068; that it exists is settled by the list
      // of edits compared below.
      EXPECT_TRUE(c.style & kEditPassword);
    }
  }
  EXPECT_EQ(edits_top_to_bottom,
            (std::vector<int>{1062, 1065, 1063, 1064, 1066, 1067, 1068, 1073, 1075}));
  EXPECT_EQ(radios, (std::vector<int>{1069, 1070, 1071}));
  EXPECT_EQ(buttons,
            (std::vector<std::string>{"1074 参照...", "1072 テスト送信", "1 OK", "2 キャンセル"}));
}

TEST(MailSettingsDialog, OkCopiesTheEditsBackCancelKeepsTheOldValues) {
  RecordingPrompter prompter;
  MailSettings shown;
  // Shared by both rounds. The texts are read before the typing, so shown holds what the dialog
  // loaded from the settings and not what was entered here.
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
  // Proves the loading direction: the four edits opened with the stored values, each in its own
  // field.
  EXPECT_EQ(shown, kStored);
  EXPECT_EQ(settings, kStored);

  // The cancelled round left settings equal to kStored, so the same edits now start from the same
  // state and only the closing button differs.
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

TEST(MailSettingsDialog, PortSecurityAndUserAreShownAndTakenBack) {
  RecordingPrompter prompter;
  MailSettings settings = kStored;
  settings.port = 465;
  settings.security = MailSecurity::kTls;
  settings.user = "taro-login";
  settings.password_command = "pass show mail";
  settings.ca_file = "/etc/ssl/private-ca.pem";
  std::vector<std::string> shown;
  prompter.modal_actions.push_back([&](Dialog& d) {
    // The last entry puts the states of the three radios side by side, 1069 for STARTTLS, 1070 for
    // TLS, 1071 for none, so stored TLS reads "010". The password box opens empty even though a
    // password command is stored.
    shown = {d.Edit(1066).text(), d.Edit(1067).text(), d.Edit(1068).text(),
             std::to_string(d.Check(1069).check()) + std::to_string(d.Check(1070).check()) +
                 std::to_string(d.Check(1071).check())};
    // An emptied port box is accepted, unlike a typed "0", and comes back as port 0, meaning that
    // no port is set.
    d.UserSetText(1066, "");
    d.UserClick(1071);
    d.UserSetText(1067, "");
    d.PressOk();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_EQ(shown, (std::vector<std::string>{"465", "taro-login", "", "010"}));
  EXPECT_EQ(settings.port, 0);
  EXPECT_EQ(settings.security, MailSecurity::kNone);
  EXPECT_EQ(settings.user, "");
  // What the dialog does not show stays as it was.
  EXPECT_EQ(settings.password_command, "pass show mail");
  EXPECT_EQ(settings.ca_file, "/etc/ssl/private-ca.pem");
  EXPECT_TRUE(prompter.messages.empty());
}

// 0 and 65536 are the nearest values outside the range 1 to 65535 at either end. A refused OK must
// do three things: give one message, leave the dialog open and leave the settings untouched.
TEST(MailSettingsDialog, PortOutsideItsRangeKeepsTheDialogOpen) {
  for (const char* port : {"0", "65536", "99999"}) {
    RecordingPrompter prompter;
    MailSettings settings = kStored;
    bool still_open = false;
    prompter.modal_actions.push_back([&](Dialog& d) {
      d.UserSetText(1066, port);
      d.PressOk();
      // Read inside the action, straight after the refused OK, because the test has no dialog to
      // ask once the command has returned.
      still_open = !d.ended();
    });
    RunMailSettingsCommand(settings, prompter);
    EXPECT_TRUE(still_open) << port;
    EXPECT_EQ(prompter.messages,
              std::vector<std::string>{"ポートは 1 から 65535 の数字で入力してください。"})
        << port;
    EXPECT_EQ(settings, kStored) << port;
  }
}

// The button 1072 mails with what stands in the fields at that moment. The server address exists
// only on screen here, so a mail that arrives cannot have used the stored smtp.example.jp.
TEST(MailSettingsDialog, TestButtonSendsWithTheValuesAsTheyStand) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  MailSettings settings = kStored;
  prompter.modal_actions.push_back([&](Dialog& d) {
    d.UserSetText(1062, server.address());
    // The server started here offers no STARTTLS, so no encryption has to be chosen before the
    // click on 1072.
    d.UserClick(1071);
    d.UserClick(1072);
    d.PressCancel();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"テストメールを送信しました。"});
  ASSERT_EQ(server.Messages().size(), 1u);
  // The recipient was not edited, so it comes from the stored value shown in 1064. The line breaks
  // around the text make it match a whole header line.
  EXPECT_NE(server.Messages()[0].find("\r\nTo: hanako@example.jp\r\n"), std::string::npos);
  EXPECT_EQ(settings, kStored);  // キャンセル: the values tried are not kept

  // A refused test mail says why and nothing else.
  SmtpTestServer refusing(SmtpTestServer::Mode::kRefuseRcpt);
  ASSERT_TRUE(refusing.running()) << refusing.error();
  RecordingPrompter refused;
  refused.modal_actions.push_back([&](Dialog& d) {
    d.UserSetText(1062, refusing.address());
    d.UserClick(1071);
    d.UserClick(1072);
    d.PressCancel();
  });
  RunMailSettingsCommand(settings, refused);
  ASSERT_EQ(refused.messages.size(), 1u);
  // A position of 0 means the message begins with this sentence; what follows it is left open
  // here.
  EXPECT_EQ(
      refused.messages[0].rfind("メールサーバーが送信先メールアドレスを受け付けませんでした。", 0),
      0u);
#endif
}

// With no password store to reach, the password box 1068 is disabled and the command box 1075
// takes over. The second half makes sure that a password set past the disabled state is refused
// with a reason and not dropped silently.
TEST(MailSettingsDialog, WithoutSecretServiceThePasswordCommandTakesThePasswordsPlace) {
#ifdef _WIN32
  GTEST_SKIP() << "the Secret Service is the Linux password store; Windows keeps it in the "
                  "Credential Manager";
#else
  // The session bus is found through its address or, failing that, under the runtime folder, so
  // both are put out of reach; otherwise a running desktop would change the result. The changes
  // hold for the rest of the process.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  RecordingPrompter prompter;
  // The answer to the file chooser that 1074 opens. It must be queued before the command runs, as
  // the click asks for it at once.
  prompter.open_answers.push_back({"/home/taro/private-ca.pem"});
  MailSettings settings = kStored;
  // The starting values are the opposite of what is expected below, so the test also fails if the
  // action never runs.
  struct {
    bool password_enabled = true, command_shown = false, command_enabled = false;
    std::string password_label, command_label;
  } seen;
  prompter.modal_actions.push_back([&](Dialog& d) {
    seen.password_enabled = d.Edit(1068).enabled();
    seen.password_label = d.Static(1076).text();
    seen.command_shown = d.Edit(1075).visible() && d.Static(1077).visible();
    seen.command_enabled = d.Edit(1075).enabled();
    seen.command_label = d.Static(1077).text();
    d.UserSetText(1075, "pass show mail/smtp");
    d.UserClick(1074);  // 参照...
    d.PressOk();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_FALSE(seen.password_enabled);
  EXPECT_NE(seen.password_label.find("下のコマンド"), std::string::npos);
  EXPECT_TRUE(seen.command_shown);
  EXPECT_TRUE(seen.command_enabled);
  EXPECT_NE(seen.command_label.find("pass show"), std::string::npos);
  EXPECT_NE(seen.command_label.find("secret-tool lookup"), std::string::npos);
  EXPECT_EQ(settings.password_command, "pass show mail/smtp");
  EXPECT_EQ(settings.ca_file, "/home/taro/private-ca.pem");
  ASSERT_EQ(prompter.open_requests.size(), 1u);
  EXPECT_TRUE(prompter.messages.empty()) << prompter.LastMessage();

  // A password that reaches the disabled field anyway (a script) has nowhere to go.
  RecordingPrompter scripted;
  // Fresh settings, since the first half has already stored a command and a CA file in the other
  // ones.
  MailSettings unchanged = kStored;
  bool still_open = false;
  scripted.modal_actions.push_back([&](Dialog& d) {
    d.Edit(1068).SetText("app-password");
    d.PressOk();
    still_open = !d.ended();
  });
  RunMailSettingsCommand(unchanged, scripted);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(scripted.messages, std::vector<std::string>{kNoSecretServiceMessage});
  EXPECT_EQ(unchanged, kStored);
#endif
}

// The login fields have to follow the security choice both when the dialog opens and after each
// click.
TEST(MailSettingsDialog, LoginFieldsAreDisabledUnderNoSecurity) {
  RecordingPrompter prompter;
  MailSettings settings = kStored;
  settings.security = MailSecurity::kNone;
  std::vector<std::string> seen;
  // Two digits: the user name field 1067, then the password command field 1075, with 1 for
  // enabled.
  auto login_fields = [](Dialog& d) {
    return std::to_string(d.Edit(1067).enabled()) + std::to_string(d.Edit(1075).enabled());
  };
  prompter.modal_actions.push_back([&](Dialog& d) {
    // Taken before the first click, so this shows the state derived from the stored kNone.
    seen.push_back(login_fields(d));
    d.UserClick(1069);
    seen.push_back(login_fields(d));
    d.UserClick(1071);
    seen.push_back(login_fields(d));
    d.UserClick(1070);
    seen.push_back(login_fields(d));
    d.PressCancel();
  });
  RunMailSettingsCommand(settings, prompter);
  EXPECT_EQ(seen, (std::vector<std::string>{"00", "11", "00", "11"}));
}

// The limit is 255 characters, not bytes. 字 takes three bytes in UTF-8, so of 300 typed (900
// bytes) the first 255 stay, which are 765 bytes. Sizes 255 and 256 test the edge: the first stays
// whole, the second loses one character.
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

// The typing limit does not cut a text loaded from the settings. OK refuses it instead, so a long
// name is neither shortened without notice nor lost.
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

// The dialog accepts an empty server; the complaint comes from SendMail when a mail is due. The
// check for no messages stands between the two steps, so the final list can hold only what
// SendMail said.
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
