// The program folder is never a shared one: without HOME the password database names the home,
// and a folder or a settings file that another user controls is refused with its reason.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/fileio.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // Takes a copy of the old value before changing the variable, because setenv may invalidate the
  // pointer getenv returned. A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was unset before is unset again, not set to an empty string.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProgramFolder, WithoutHomeTheUsersHomeComesFromThePasswordDatabase) {
  ScopedEnv no_home("HOME", nullptr);
  // Cleared as well, so that the expected path depends on the password database alone.
  ScopedEnv no_data("XDG_DATA_HOME", nullptr);
  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(UserDataFolder(), std::string(user->pw_dir) + "/.local/share/tallyroll/");
}

TEST(ProgramFolder, AFolderOrSettingsFileOthersControlIsRefusedWithItsReason) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t settings_mode;  // 0: no settings file
    uid_t owner;           // of the folder; the settings file belongs to this user
    std::string reason;    // empty: accepted
  };
  const uid_t me = ::geteuid();
  // Any uid but our own will do: 65534, or 65533 when the test itself runs as 65534.
  const uid_t other = me == 65534 ? 65533 : 65534;
  // Read access for others is accepted; a write bit for group or others is not. 01777 is refused
  // despite its sticky bit, and 0646 fails on the settings file although its folder is 0700.
  const std::vector<Case> cases = {
      {"private", 0700, 0600, me, ""},
      {"readable by all", 0755, 0644, me, ""},
      {"group may write the folder", 0770, 0, me, "グループや他のユーザーも書き込める"},
      {"anyone may write the folder", 01777, 0, me, "グループや他のユーザーも書き込める"},
      {"others may write the settings", 0700, 0646, me, "グループや他のユーザーも書き込める"},
      {"another user's folder", 0755, 0, other, "他のユーザー (uid " + std::to_string(other) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.owner != me && !root) continue;  // only root can give a folder away
    TempHome base;
    const std::string folder = base.File("home");
    ASSERT_TRUE(MakeDirectories(folder));
    const std::string settings = folder + "/Tallyroll.ini";
    if (c.settings_mode != 0) {
      ASSERT_TRUE(WriteFileAtomically(settings, "[mail]\r\npassword-command=true\r\n"));
      ASSERT_EQ(::chmod(settings.c_str(), c.settings_mode), 0);
    }
    // Set explicitly, since the mode a new folder gets depends on the umask, and only after the
    // settings file has been written into it.
    ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
    if (c.owner != me) {
      ASSERT_EQ(::chown(folder.c_str(), c.owner, 0), 0);
    }
    std::string problem;
    const std::string chosen = ResolveProgramFolder(folder, &problem);
    // Acceptance means the path with a trailing slash and no problem text; a refusal gives an
    // empty path and a reason.
    if (c.reason.empty()) {
      EXPECT_EQ(chosen, folder + "/") << problem;
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_EQ(chosen, "");
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    // The message must name what is at fault: for 0646 the settings file, in the other refused
    // cases the folder.
    const std::string named = c.settings_mode != 0 ? settings : folder + "/";
    EXPECT_NE(problem.find(named), std::string::npos) << problem;
  }
}

TEST(ProgramFolder, AFolderThatCannotBeCreatedIsNamedAsSuch) {
  TempHome base;
  ASSERT_TRUE(WriteFileAtomically(base.File("file"), "x"));
  std::string problem;
  // A regular file stands where a parent folder is needed, so creation fails even for root, which
  // a permission bit would not ensure.
  EXPECT_EQ(ResolveProgramFolder(base.File("file/home"), &problem), "");
  // The failure must be reported as one of creating the folder, not as trouble with a lock file
  // inside it.
  EXPECT_EQ(problem.find(kLockFileName), std::string::npos) << problem;
  EXPECT_NE(problem.find("プログラムフォルダ " + base.File("file/home/") + " を作成できません"),
            std::string::npos)
      << problem;
}

}  // namespace
}  // namespace tallyroll
